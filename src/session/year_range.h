// SPDX-License-Identifier: GPL-3.0-or-later
// The year chooser follows the span of years of the game it is set for.
#pragma once

#include "session/run_state.h"

namespace kavro {

// Puts the year chooser's bounds on the game's span of years and its position on the highest year. A
// year that a 16-bit spinner cannot hold becomes its nearest bound.
void UpdateYearRange(RunState& state, GameKind game);

} // namespace kavro
