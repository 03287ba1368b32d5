// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on the small archive of analysis_fixture.h, for the tests of its "Анализ" menu and
// chart: one window for all of a test class's functions, its file and number dialogs answered.
#pragma once

#include "support/analysis_fixture.h"
#include "support/find_control.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/number_dialog.h"
#include "ui/shell/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace kavro::test {

// A test class takes this beside QObject and calls openWindow from its initTestCase.
class AnalysisWindowFixture {
protected:
    QTemporaryDir folder_;
    std::unique_ptr<ui::TForm1> window_;
    QString fileAnswer_;
    QString saveAnswer_;
    QTemporaryDir configFolder_;

    template <typename T> T* find(const char* name) { return findControl<T>(window_.get(), name); }
    QString output() { return memoText(window_.get()); }
    void trigger(const char* name) { find<QAction>(name)->trigger(); }
    void click(const char* name) { QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton); }

    void openWindow() {
        writeAnalysisArchive(folder_.path());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configFolder_.path()));
        ui::FileDialog::setAnswerer([this](ui::FileDialog::Kind kind, const QString&) {
            const QString& answer = kind == ui::FileDialog::Kind::SaveFile ? saveAnswer_ : fileAnswer_;
            return kind != ui::FileDialog::Kind::OpenFiles && !answer.isEmpty() ? QStringList{answer}
                                                                                : QStringList();
        });
        ui::NumberDialog::setAnswerer([] { return std::optional<int>(2); });
        window_ = std::make_unique<ui::TForm1>(QDir(folder_.path()));
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
};

} // namespace kavro::test
