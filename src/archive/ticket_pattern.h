// SPDX-License-Identifier: GPL-3.0-or-later
// The shape of a drawing or ticket that players filter on and that the chance tables count: odd
// numbers, low numbers, adjacent pairs and the sum. One definition for the analyses and the generator.
#pragma once

#include "archive/drawing_masks.h"
#include "archive/game_info.h"

namespace kavro {

struct TicketPattern {
    int odd = 0;         // numbers that are odd
    int low = 0;         // numbers in 1..HighestNumber / 2 (rounded down)
    int consecutive = 0; // pairs n, n + 1 both present
    int sum = 0;         // the numbers added up
};

// The pattern of the numbers of `mask` (bit n for number n) in `game`.
TicketPattern patternOf(NumberMask mask, const GameInfo& game);

// The highest number that counts as low in `game`.
constexpr int lowNumberLimit(const GameInfo& game) { return game.HighestNumber / 2; }

} // namespace kavro
