// SPDX-License-Identifier: GPL-3.0-or-later
// The drawings of a game as the analysis sees them: each occupied slot in slot order, its numbers as
// one 64-bit mask (bit n set when n came out), so that comparing two drawings is an AND and a popcount.
#pragma once

#include "archive/game_archive.h"
#include "archive/game_info.h"

#include <QtGlobal>

#include <vector>

namespace kavro {

using NumberMask = quint64;

struct AnalysisDrawings {
    GameKind game = GameKind::Game649;
    std::vector<int> slotOf;       // the occupied slots, ascending
    std::vector<NumberMask> masks; // masks[i]: the numbers of the drawing in slot slotOf[i]

    int size() const { return int(slotOf.size()); }
};

// The distinct values among the game's number fields that lie in 1..HighestNumber; any other value
// a damaged file holds is left out.
NumberMask drawingMask(const DrawRecord& record, GameKind game);

// Every occupied slot (Year != 0) of 0..RecordCount - 1.
AnalysisDrawings collectDrawings(const GameArchive& archive, GameKind game);

// The numbers of a mask in ascending order.
std::vector<int> maskNumbers(NumberMask mask);

} // namespace kavro
