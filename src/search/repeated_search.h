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
QStringList SearchRepeatedDrawings(const GameArchive& archive, GameKind game);

} // namespace kavro
