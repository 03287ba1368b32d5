// SPDX-License-Identifier: GPL-3.0-or-later
// What the window keeps for the player between runs and adds to the seed's window: the game keys, the
// size and place of the last run, and the panels that were open when it closed.
#include "ui/shell/main_window.h"

#include "session/year_range.h"
#include "ui/output/line_view.h"
#include "ui/output/output_area.h"
#include "ui/panels/year_panel.h"
#include "ui/shell/analysis_menu.h"
#include "ui/shell/command_bar.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>

namespace kavro::ui {

namespace {

constexpr int OutputMinimumHeight = 60;

} // namespace

void TForm1::addConveniences() {
    menuBar()->insertMenu(commandBar_->checkMenu()->menuAction(), outputArea_->menu());
    // Nor does the output area shrink to nothing: the window's minimum size follows.
    Memo1->setMinimumHeight(OutputMinimumHeight);
    // Ctrl+1, Ctrl+2, Ctrl+3 switch the game from the keyboard, as its buttons do, in their order.
    for (GameKind game : AllGames) {
        auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + gameIndex(game))), this);
        connect(key, &QShortcut::activated, this, [this, game] {
            findChild<QToolButton*>(QLatin1String(gameInfo(game).SelectorButton))->click();
        });
    }

    lastRun_ = loadWindowSettings();
    const QRect initial = geometry();
    if (!lastRun_.Geometry.isEmpty() && restoreGeometry(lastRun_.Geometry)) {
        QList<QRect> screens;
        for (const QScreen* screen : QGuiApplication::screens())
            screens << screen->availableGeometry();
        if (!geometryFits(geometry(), minimumSizeHint(), screens)) { // damaged, or from a screen now gone
            setWindowState(Qt::WindowNoState);
            setGeometry(initial);
        }
    }
}

void TForm1::restoreLastRun() {
    if (!lastRun_.Unreadable.isEmpty())
        Memo1->appendLine(QStringLiteral("Настройките на прозореца няма да бъдат запазени: ") +
                          lastRun_.Unreadable);
    if (lastRun_.Game && *lastRun_.Game != state_.SelectedGame)
        switchGame(*lastRun_.Game);
    command([&] {
        for (QFrame* panel : originalPanels()) {
            if (lastRun_.OpenPanels.contains(panel->objectName()))
                panel->show();
        }
        // As when the year view is opened: the chooser on the selected game's years.
        if (yearPanel_->isVisible())
            UpdateYearRange(state_, state_.SelectedGame);
        analysisMenu_->reopenPanels(lastRun_.OpenPanels);
    });
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A settings file that could not be read may hold what the player keeps: it is never replaced.
    if (!lastRun_.Unreadable.isEmpty()) {
        QMainWindow::closeEvent(event);
        return;
    }
    WindowSettings settings{saveGeometry(), state_.SelectedGame, {}, {}};
    for (const QFrame* panel : originalPanels()) {
        if (!panel->isHidden())
            settings.OpenPanels << panel->objectName();
    }
    settings.OpenPanels << analysisMenu_->openPanels();
    // Closing is never held up for them; the reason goes where a developer looks.
    if (const QString problem = saveWindowSettings(settings); !problem.isEmpty())
        qWarning("%s", qPrintable(problem));
    QMainWindow::closeEvent(event);
}

} // namespace kavro::ui
