// SPDX-License-Identifier: GPL-3.0-or-later
// The sequence that runs once, when the main window is first shown, and the game switch.
#pragma once

#include "session/run_state.h"

#include <QDir>

namespace kavro {

// Loads and counts the archives of `folder` and prepares the editor's slot for every game.
void RunStartUp(RunState& state, const QDir& folder);

// Makes `game` the selected game and brings the state that follows the game along with it.
void SelectGame(RunState& state, GameKind game);

} // namespace kavro
