// Result files dropped on the window: imported after the same question as the menu's import, each
// into the game its name says (642_2012.txt into 6/42), else into the selected game.
#pragma once

#include "archive/game_info.h"

#include <QList>
#include <QObject>
#include <QUrl>

#include <optional>

class QWidget;

namespace kavro::ui {

class ExchangeActions;

class DropImport : public QObject {
    Q_OBJECT
public:
    // Takes the drops of `window` and of every control in it that takes drops of its own, and imports
    // through the window's ExchangeActions.
    explicit DropImport(QWidget* window);

    // Imports the local files among `urls`, game by game.
    void importDropped(const QList<QUrl>& urls);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ExchangeActions* import_;
};

// The game a file's name says: an operator's file (642_2012.txt) or this program's CSV (642.csv).
std::optional<GameKind> gameNamedBy(const QString& fileName);

} // namespace kavro::ui
