// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a folder of small archives, for the tests of its wiring: controls found by name,
// every message box answered and kept, the settings in a folder of the test's own.
#pragma once

#include "support/archive_fixture.h"
#include "support/find_control.h"
#include "ui/dialogs/message_box.h"
#include "ui/settings/window_settings.h"
#include "ui/shell/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QList>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace kavro::test {

struct ShownBox {
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

// A test class takes this beside QObject and calls its steps from its initTestCase, init and cleanup.
class MainWindowFixture {
protected:
    QTemporaryDir folder_;
    std::unique_ptr<ui::TForm1> window_;
    QList<QUrl> opened_;
    QList<ShownBox> boxes_;
    QMessageBox::StandardButton questionAnswer_ = QMessageBox::Yes;
    QTemporaryDir configFolder_;

    template <typename T> T* find(const char* name) { return findControl<T>(window_.get(), name); }
    QStringList output() { return memoText(window_.get()).split(u'\n'); }
    bool shown(const char* name) { return !find<QWidget>(name)->isHidden(); }
    void click(const char* name) { QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton); }
    void trigger(const char* name) { find<QAction>(name)->trigger(); }
    void showWindow() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void setUpFolder() {
        writeFile(folder_.path(), QStringLiteral("649.dat"), imageOf(occupiedRange(0, 99)));
        writeFile(folder_.path(), QStringLiteral("642.dat"), imageOf(occupiedRange(0, 9)));
        ui::MessageBox::setAnswerer(
            [this](QMessageBox::Icon icon, const QString& title, const QString& text) {
                boxes_.append({icon, title, text});
                return icon == QMessageBox::Question ? questionAnswer_ : QMessageBox::Ok;
            });
        // The window keeps its settings here, not in the user's folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configFolder_.path()));
    }

    void openWindow() {
        window_ = std::make_unique<ui::TForm1>(QDir(folder_.path()));
        window_->setUrlOpener([this](const QUrl& url) { opened_.append(url); });
    }

    void closeWindow() {
        window_.reset();
        opened_.clear();
        boxes_.clear();
        questionAnswer_ = QMessageBox::Yes;
        QFile::remove(ui::windowSettingsFile());
    }
};

} // namespace kavro::test
