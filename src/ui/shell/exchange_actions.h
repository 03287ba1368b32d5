// SPDX-License-Identifier: GPL-3.0-or-later
// The "Редактор" menu's import of result files and CSV export, for the selected game.
#pragma once

#include "session/run_state.h"

#include <QDir>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class QMenu;
class QWidget;

namespace kavro::ui {

// What the two items need of the main window.
struct ExchangeWindow {
    QWidget* window;
    RunState& state;
    const QDir& folder;
    // Runs a command the way the window runs its own: input taken in, the state shown again after.
    std::function<void(const std::function<void()>&)> command;
    std::function<void(const QStringList&)> showOutput;
};

class ExchangeActions : public QObject {
    Q_OBJECT
public:
    // Adds the items "Импорт на резултати..." and "Експорт в CSV..." to `menu`, which owns them.
    ExchangeActions(QMenu* menu, ExchangeWindow window);

public slots:
    void importResults();
    void exportCsv();

public:
    // Imports `files` into `game` after the same question as the menu's import; `note` leads the
    // question (a file named for another game, say).
    void importFiles(GameKind game, const QStringList& files, const QString& note = {});
    // Imports each of `files` into the game its name says, else into the selected game, game by game;
    // the question for another game than the selected one says so. The menu's import and a drop alike.
    void importNamed(const QStringList& files);
    GameKind selectedGame() const { return window_.state.SelectedGame; }
    QWidget* window() const { return window_.window; }

private:
    ExchangeWindow window_;
};

// The game a file's name says: an operator's file (642_2012.txt) or this program's CSV (642.csv).
std::optional<GameKind> gameNamedBy(const QString& fileName);

} // namespace kavro::ui
