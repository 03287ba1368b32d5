// SPDX-License-Identifier: GPL-3.0-or-later
// How often each number was drawn, over the whole archive or one year, and the line that shows a count.
#pragma once

#include "archive/game_archive.h"
#include "archive/game_info.h"

#include <QString>

#include <array>

namespace kavro {

// A counter per number 0..50. Entry 0 collects the zeros of empty slots and is never shown; a value
// above 50, which only a damaged or foreign file holds, has no counter and is not counted.
inline constexpr int HighestCountedNumber = 50;
using NumberCounts = std::array<quint32, HighestCountedNumber + 1>;

// Counts the first NumbersPerDrawing numbers of every slot below RecordCount, empty slots included.
NumberCounts CountNumbers(GameKind game, const GameArchive& archive);

// The same, over the slots whose Year is `year` only.
NumberCounts CountNumbersOfYear(GameKind game, const GameArchive& archive, quint16 year);

// "7 - 312"
QString CountLine(quint32 number, quint32 count);

} // namespace kavro
