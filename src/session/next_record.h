// SPDX-License-Identifier: GPL-3.0-or-later
// "Следващ": the record editor's way to the slot where the next draw of a game goes.
#pragma once

#include "session/run_state.h"

namespace kavro {

// Draw numbers above this one are extraordinary draws (601, 602, ...) or the New Year draw (999).
inline constexpr quint16 HighestRegularDraw = 600;

// Moves the editor to the first empty slot after the game's last record and proposes the last record's
// year and the next regular draw of that year, drawing 1. Returns false, changing nothing, when the
// last record fills the archive's last slot.
bool ProposeNextRecord(RunState& state, GameKind game);

} // namespace kavro
