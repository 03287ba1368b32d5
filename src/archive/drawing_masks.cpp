// SPDX-License-Identifier: GPL-3.0-or-later
// Turning slotOf into the masks every analysis routine reads.
#include "archive/drawing_masks.h"

#include <algorithm>
#include <bit>

namespace kavro {

// Reduces occupied slots to 64-bit sets of their numbers and turns such a set back into a list.
// collectDrawings appends to slotOf and masks in the same step, so one index serves both. The
// assertion matters because shifting a 64-bit value by 64 or more is undefined.
static_assert(std::all_of(GameTable.begin(), GameTable.end(),
                          [](const GameInfo& info) { return info.HighestNumber < 64; }),
              "every number of a game needs its bit in a NumberMask");

NumberMask drawingMask(const DrawRecord& record, GameKind game) {
    const GameInfo& info = gameInfo(game);
    NumberMask mask = 0;
    for (int i = 0; i < info.NumbersPerDrawing; ++i) {
        const int number = record.Numbers[i];
        // Also keeps the shift in range, since a field can hold up to 65535. A repeated number
        // sets the same bit again, so a mask can have fewer bits than NumbersPerDrawing.
        if (number >= 1 && number <= info.HighestNumber)
            mask |= NumberMask(1) << number;
    }
    return mask;
}

AnalysisDrawings collectDrawings(const GameArchive& archive, GameKind game) {
    AnalysisDrawings drawings;
    drawings.game = game;
    drawings.slotOf.reserve(archive.RecordCount);
    drawings.masks.reserve(archive.RecordCount);
    for (int slot = 0; slot < archive.RecordCount; ++slot) {
        const DrawRecord& record = archive.Slots[slot];
        if (!record.isOccupied())
            continue;
        drawings.slotOf.push_back(slot);
        drawings.masks.push_back(drawingMask(record, game));
    }
    return drawings;
}

std::vector<int> maskNumbers(NumberMask mask) {
    std::vector<int> numbers;
    numbers.reserve(size_t(std::popcount(mask)));
    // Each round clears the lowest set bit: 0b10100 yields 2, becomes 0b10000, yields 4, then ends
    // at 0.
    for (; mask; mask &= mask - 1)
        numbers.push_back(std::countr_zero(mask));
    return numbers;
}

} // namespace kavro
