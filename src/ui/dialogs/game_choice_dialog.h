// SPDX-License-Identifier: GPL-3.0-or-later
// Which games a command is for: a check box for each game, the games given ticked. Behind a seam so
// that a test can answer it instead of a person.
#pragma once

#include "archive/game_info.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace kavro::ui {

class GameChoiceDialog {
public:
    // Given the games ticked at first; the games chosen, or nullopt for a cancel.
    using Answerer = std::function<std::optional<std::vector<GameKind>>(const std::vector<GameKind>& ticked)>;

    // The ticked games in the order of AllGames, at least one (OK waits for a tick), or nullopt when the
    // user cancels. `text` stands above the boxes; `ticked` are ticked at first.
    static std::optional<std::vector<GameKind>> ask(QWidget* parent, const QString& title,
                                                    const QString& text, const std::vector<GameKind>& ticked);

    // While set, no dialog is shown: the answerer answers.
    static void setAnswerer(Answerer answerer);

private:
    static Answerer answerer_;
};

} // namespace kavro::ui
