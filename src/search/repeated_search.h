// SPDX-License-Identifier: GPL-3.0-or-later
// The repeated drawings search: every drawing of a game whose numbers came out again in a later one.
#pragma once

#include "archive/game_archive.h"
#include "archive/game_info.h"

#include <QStringList>

namespace kavro {

// The heading, then per earlier slot that some later slot matches a group: an empty line, the earlier
// drawing and each matching later drawing in slot order. Slot i matches a later slot j when
// CountMatches of their compared numbers is 6, as for every pair of slots in the occupied range,
// empty slots included; the pairs are found through an index, not by comparing them all.
//
// A "5/35" archive with many deleted slots asks for up to 112 million lines, more than memory holds:
// the report stops after RepeatedReportLineLimit lines and says so in one more line.
inline constexpr qsizetype RepeatedReportLineLimit = 200'000;
QStringList SearchRepeatedDrawings(const GameArchive& archive, GameKind game);

// The line that ends a report cut at RepeatedReportLineLimit lines.
QString RepeatedReportCutLine();

} // namespace kavro
