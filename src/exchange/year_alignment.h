// SPDX-License-Identifier: GPL-3.0-or-later
// Lining up one year's drawings as the archive holds them with the same year as a source lists them:
// by the order of the year and their numbers, so that drawings held under other draw numbers are known.
#pragma once

#include "archive/draw_record.h"
#include "archive/game_info.h"

#include <array>
#include <span>
#include <vector>

namespace kavro {

// A drawing's year, draw and drawing in one number, ordered as they are.
inline quint64 drawingKey(const DrawRecord& record) {
    return quint64(record.Year) << 32 | quint64(record.DrawNo) << 16 | record.DrawingNo;
}

// The game's numbers of a record, ascending; the fields past the game's count are 0.
std::array<quint16, NumberFieldCount> sortedNumbers(GameKind game, const DrawRecord& record);

// The same numbers in any order; a five-number game's sixth field is not its own.
inline bool sameNumbers(GameKind game, const DrawRecord& a, const DrawRecord& b) {
    return sortedNumbers(game, a) == sortedNumbers(game, b);
}

struct AlignedPair {
    int Held; // index into the held drawings
    int Read; // index into the source's drawings
};

// A year longer than this many held drawings times read drawings is not lined up (memory grows with
// the product); no year of any game comes near it.
inline constexpr qint64 LargestYearAlignment = qint64(1) << 22;

// The longest common subsequence of the two lists, two drawings matching when they hold the same numbers
// in any order; among the longest, the one that pairs the most drawings that also carry the same draw
// and drawing. Both lists are in time order. Empty when the year is too long to line up.
std::vector<AlignedPair> alignYear(GameKind game, std::span<const DrawRecord> held,
                                   std::span<const DrawRecord> read);

} // namespace kavro
