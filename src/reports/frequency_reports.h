// SPDX-License-Identifier: GPL-3.0-or-later
// How often each number of a game was drawn over its whole archive, in number order or least drawn first.
#pragma once

#include "archive/game_archive.h"
#include "archive/game_info.h"

#include <QStringList>

namespace kavro {

// Heading, "кое число колко пъти се е падало", an empty line and a count line for 1..HighestNumber.
QStringList ReportFrequencies(GameKind game, const GameArchive& archive);

// The same counts in ascending order of count; ties come out in the order the exchange sort leaves them.
QStringList ReportSortedFrequencies(GameKind game, const GameArchive& archive);

} // namespace kavro
