// SPDX-License-Identifier: GPL-3.0-or-later
// Per-number figures of a game: how often each number came out lately and over all drawings, and how
// long each has been away.
#pragma once

#include "archive/drawing_masks.h"

#include <vector>

namespace kavro {

// Counts indexed by number; entry 0 is unused, so a game has HighestNumber + 1 entries.
using NumberTally = std::vector<int>;

struct RecentFrequencies {
    int drawings = 0; // all drawings of the game
    int window = 0;   // the last this many of them: N, or all when there are fewer
    NumberTally recent;
    NumberTally allTime;
};

// `last` is at least 1.
RecentFrequencies RecentNumbers(const AnalysisDrawings& drawings, int last);

// How often each number came out in the drawings of one year.
NumberTally YearNumbers(const GameArchive& archive, GameKind game, quint16 year);

struct OverdueFigure {
    int since = 0;   // drawings after its last one; every drawing when it never came out
    int longest = 0; // longest run of drawings without it, the current run included
    int drawn = 0;
};

// Indexed by number, entry 0 unused.
std::vector<OverdueFigure> OverdueNumbers(const AnalysisDrawings& drawings);

} // namespace kavro
