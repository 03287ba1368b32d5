// SPDX-License-Identifier: GPL-3.0-or-later
// Pairs of drawings of a game that have at least K numbers in common.
#pragma once

#include "archive/drawing_masks.h"

#include <vector>

namespace kavro {

// The fewest shared numbers asked for; below it nearly every drawing would pair with hundreds of others.
inline constexpr int LeastSharedNumbers = 4;

struct SharedPair {
    int earlier, later; // indexes into the AnalysisDrawings, earlier < later
    int shared;
    friend bool operator==(const SharedPair&, const SharedPair&) = default;
};

// Every pair of drawings sharing at least `atLeast` numbers (1 or more), ordered by earlier, then later.
std::vector<SharedPair> SharedNumbers(const AnalysisDrawings& drawings, int atLeast);

} // namespace kavro
