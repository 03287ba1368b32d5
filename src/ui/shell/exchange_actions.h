// The "Редактор" menu's import of result files and CSV export, for the selected game.
#pragma once

#include "session/run_state.h"

#include <QDir>
#include <QObject>
#include <QStringList>

#include <functional>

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

    void importResults();
    void exportCsv();

    // Imports `files` into `game` after the same question as the menu's import; `note` leads the
    // question (a file named for another game, say).
    void importFiles(GameKind game, const QStringList& files, const QString& note = {});
    GameKind selectedGame() const { return window_.state.SelectedGame; }

private:
    ExchangeWindow window_;
};

} // namespace kavro::ui
