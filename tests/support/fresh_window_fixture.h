// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a fresh archive folder for each test function, as a user meets it: keys go where
// the focus is, every message box is answered and kept, the settings live in a folder of the test's own.
#pragma once

#include "support/archive_fixture.h"
#include "support/find_control.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_box.h"
#include "ui/settings/window_settings.h"
#include "ui/shell/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace kavro::test {

// A test class takes this beside QObject and calls its steps from its initTestCase, init and cleanup.
class FreshWindowFixture {
protected:
    QTemporaryDir configFolder_;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<ui::TForm1> window_;
    QStringList questions_;
    QStringList errors_;
    QMessageBox::StandardButton answer_ = QMessageBox::Yes;

    template <typename T> T* find(const char* name) { return findControl<T>(window_.get(), name); }
    QLineEdit* field(const char* name) { return find<QLineEdit>(name); }
    QStringList output() { return memoText(window_.get()).split(u'\n'); }
    void click(const char* name) { QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton); }
    void trigger(const char* name) { find<QAction>(name)->trigger(); }
    // Keys go where the focus is, as a user's do.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
    }
    QByteArray file649() { return readFile(folder_->path(), QStringLiteral("649.dat")); }

    // A window on a fresh folder whose 6/49 holds slots 0..`last649`, drawings of 2000, draw = slot.
    void openWindow(int last649 = 99) {
        window_.reset();
        folder_ = std::make_unique<QTemporaryDir>();
        writeFile(folder_->path(), QStringLiteral("649.dat"), imageOf(occupiedRange(0, last649)));
        reopenWindow();
    }
    void reopenWindow() {
        window_ = std::make_unique<ui::TForm1>(QDir(folder_->path()));
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    void answerBoxes() {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configFolder_.path()));
        ui::MessageBox::setAnswerer([this](QMessageBox::Icon icon, const QString&, const QString& text) {
            if (icon != QMessageBox::Question) {
                errors_ << text;
                return QMessageBox::Ok;
            }
            questions_ << text;
            return answer_;
        });
    }

    void closeWindow() {
        window_.reset();
        questions_.clear();
        errors_.clear();
        answer_ = QMessageBox::Yes;
        ui::FileDialog::setAnswerer({});
        QFile::remove(ui::windowSettingsFile());
    }
};

} // namespace kavro::test
