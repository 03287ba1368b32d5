// SPDX-License-Identifier: GPL-3.0-or-later
// The year view: the year chooser follows the archive's span of years, and two reports show the
// drawings of the chosen year and how often each number came out in it.
#pragma once

#include "archive/game_archive.h"
#include "archive/game_info.h"

#include <QStringList>

namespace kavro {

struct YearSpan {
    quint16 Lowest = 0;
    quint16 Highest = 0;
};

// The lowest and highest Year of the slots below RecordCount, empty slots included (their Year 0 is
// the lowest then); both are the Year of slot 0 when RecordCount is 0.
YearSpan ArchiveYearSpan(const GameArchive& archive);

// The drawings whose Year is `year`, in slot order: "12 тираж 1 теглене - 3,11,17,25,38,44".
QStringList ReportYearDrawings(GameKind game, const GameArchive& archive, quint16 year);

// How often each number came out in the drawings whose Year is `year`.
QStringList ReportYearFrequencies(GameKind game, const GameArchive& archive, quint16 year);

} // namespace kavro
