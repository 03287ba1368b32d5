// SPDX-License-Identifier: GPL-3.0-or-later
// The year chooser's range and the two reports of one year.
#include "reports/year_view.h"

#include "base/decimal_text.h"
#include "reports/number_counts.h"

namespace kavro {

// Finds the range of years an archive covers and lists one year's drawings or number counts as
// lines of text. Both reports scan the slots in full and pick by year, so records need not be
// sorted, and a year without records still gives the heading. Drawings keep slot order.
YearSpan ArchiveYearSpan(const GameArchive& archive) {
    // Empty slots have no year; an archive without a record spans the year of slot 0.
    int slot = 0;
    while (slot < archive.RecordCount && !archive.Slots[slot].isOccupied())
        ++slot;
    const quint16 first = slot < archive.RecordCount ? archive.Slots[slot].Year : archive.Slots[0].Year;
    // Both ends start from a real year, so no made-up value can remain: 1998, 1995, 2001 give 1995
    // to 2001.
    YearSpan span{first, first};
    for (; slot < archive.RecordCount; ++slot) {
        const quint16 year = archive.Slots[slot].Year;
        if (!archive.Slots[slot].isOccupied())
            continue;
        if (year < span.Lowest)
            span.Lowest = year;
        if (year > span.Highest)
            span.Highest = year;
    }
    return span;
}

QStringList ReportYearDrawings(GameKind game, const GameArchive& archive, quint16 year) {
    const int perDrawing = gameInfo(game).NumbersPerDrawing;
    QStringList lines{QStringLiteral("Преглед на тиражите от ") + gameLabel(game) + QStringLiteral(" от ") +
                          QString::number(year) + QStringLiteral(" година"),
                      QString()};
    for (int slot = 0; slot < archive.RecordCount; ++slot) {
        const DrawRecord& record = archive.Slots[slot];
        // The year alone is not enough, since an empty slot's Year field could match.
        if (record.Year != year || !record.isOccupied())
            continue;
        QString line;
        line.reserve(48);
        appendDecimal(line, record.DrawNo);
        line += QStringLiteral(" тираж ");
        appendDecimal(line, record.DrawingNo);
        line += QStringLiteral(" теглене - ");
        for (int i = 0; i < perDrawing; ++i) {
            if (i > 0)
                line += u',';
            appendDecimal(line, record.Numbers[i]);
        }
        lines << line;
    }
    return lines;
}

QStringList ReportYearFrequencies(GameKind game, const GameArchive& archive, quint16 year) {
    const int highest = gameInfo(game).HighestNumber;
    QStringList lines{QStringLiteral("Статистика на числата ") + gameLabel(game) + QStringLiteral(" за ") +
                          QString::number(year) + QStringLiteral(" година"),
                      QString()};
    const NumberCounts counts = CountNumbersOfYear(game, archive, year);
    lines.reserve(lines.size() + highest);
    // Starting at 1 leaves out counter 0, where zeros gather. HighestNumber must not exceed
    // HighestCountedNumber, because the array index is unchecked.
    for (int number = 1; number <= highest; ++number)
        lines << CountLine(number, counts[number]);
    return lines;
}

} // namespace kavro
