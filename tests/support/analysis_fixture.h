// SPDX-License-Identifier: GPL-3.0-or-later
// A small "6/49" archive whose every analysis figure can be checked by eye:
//
//   slot  record           numbers              drawing  its numbers
//   0     2000 / 1 / 1     1 2 3 4 5 6          0        1 2 3 4 5 6
//   1     empty (year 0)   1 2 3 4 5 6          -
//   2     2000 / 2 / 1     1 2 3 4 5 7          1        1 2 3 4 5 7
//   3     2001 / 1 / 1     1 2 3 10 11 12       2        1 2 3 10 11 12
//   4     2001 / 2 / 1     6 5 4 3 2 1          3        1 2 3 4 5 6   (slot 0 again)
//   5     2001 / 3 / 1     1 1 50 0 20 21       4        1 20 21       (damaged: 1 twice, 50 and 0)
#pragma once

#include "archive/drawing_masks.h"
#include "support/archive_fixture.h"

#include <initializer_list>

namespace kavro::test {

// The mask of a drawing or ticket of `numbers`.
inline NumberMask maskOf(std::initializer_list<int> numbers) {
    NumberMask mask = 0;
    for (int number : numbers)
        mask |= NumberMask(1) << number;
    return mask;
}

inline GameArchive analysisArchive() {
    return archiveOf({
        record(2000, 1, 1, {1, 2, 3, 4, 5, 6}),
        record(0, 0, 0, {1, 2, 3, 4, 5, 6}),
        record(2000, 2, 1, {1, 2, 3, 4, 5, 7}),
        record(2001, 1, 1, {1, 2, 3, 10, 11, 12}),
        record(2001, 2, 1, {6, 5, 4, 3, 2, 1}),
        record(2001, 3, 1, {1, 1, 50, 0, 20, 21}),
    });
}

// The archive as the "6/49" file of `folder`.
inline void writeAnalysisArchive(const QDir& folder) {
    std::map<int, DrawRecord> records;
    const GameArchive archive = analysisArchive();
    for (int slot = 0; slot < archive.RecordCount; ++slot)
        records[slot] = archive.Slots[slot];
    writeFile(folder, QStringLiteral("649.dat"), imageOf(records));
}

} // namespace kavro::test
