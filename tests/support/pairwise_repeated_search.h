// SPDX-License-Identifier: GPL-3.0-or-later
// The repeated drawings search done the straightforward way, every pair of records through CountMatches
// (an empty slot is no drawing): the reference that the indexed search is held against in the tests and the
// benchmark.
#pragma once

#include "archive/drawing_line.h"
#include "archive/game_archive.h"

#include <QStringList>

#include <vector>

namespace kavro::test {

inline QStringList PairwiseRepeatedDrawings(const GameArchive& archive, GameKind game) {
    QStringList lines{QStringLiteral("Търсене на повтарящи се тегления в ") + gameLabel(game)};
    const int count = archive.RecordCount;
    std::vector<Combination> numbers(count);
    for (int slot = 0; slot < count; ++slot)
        numbers[slot] = ComparedNumbers(archive.Slots[slot], game);
    for (int earlier = 0; earlier + 1 < count; ++earlier) {
        if (!archive.Slots[earlier].isOccupied())
            continue;
        bool written = false;
        for (int later = earlier + 1; later < count; ++later) {
            if (!archive.Slots[later].isOccupied() ||
                CountMatches(numbers[earlier], numbers[later]) != FullMatch)
                continue;
            if (!written) {
                lines << QString() << FormatDrawingLine(archive.Slots[earlier], game);
                written = true;
            }
            lines << FormatDrawingLine(archive.Slots[later], game);
        }
    }
    return lines;
}

} // namespace kavro::test
