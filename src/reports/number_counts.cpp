// SPDX-License-Identifier: GPL-3.0-or-later
// The counting step shared by the frequency reports and the year view.
#include "reports/number_counts.h"

#include "base/decimal_text.h"

namespace kavro {

namespace {

// Both counts run through one loop over the slots, and the predicate they pass decides which
// records are taken. Only the game's first NumbersPerDrawing entries of a record are read, so
// whatever lies after them has no effect.
template <typename TakesSlot>
NumberCounts countSlots(GameKind game, const GameArchive& archive, TakesSlot takes) {
    const int perDrawing = gameInfo(game).NumbersPerDrawing;
    NumberCounts counts{};
    for (int slot = 0; slot < archive.RecordCount; ++slot) {
        const DrawRecord& record = archive.Slots[slot];
        if (!takes(record))
            continue;
        for (int i = 0; i < perDrawing; ++i) {
            const quint16 number = record.Numbers[i];
            // Guards the array index: 50 is the last counter, and a 51 is skipped without dropping
            // the record's other numbers.
            if (number <= HighestCountedNumber)
                ++counts[number];
        }
    }
    return counts;
}

} // namespace

NumberCounts CountNumbers(GameKind game, const GameArchive& archive) {
    return countSlots(game, archive, [](const DrawRecord&) { return true; });
}

NumberCounts CountNumbersOfYear(GameKind game, const GameArchive& archive, quint16 year) {
    return countSlots(game, archive, [year](const DrawRecord& record) { return record.Year == year; });
}

QString CountLine(quint32 number, quint32 count) {
    QString line;
    line.reserve(16);
    appendDecimal(line, number);
    line += QLatin1String(" - ");
    appendDecimal(line, count);
    return line;
}

} // namespace kavro
