// SPDX-License-Identifier: GPL-3.0-or-later
// A summary of one game's archive in eight lines: draws, extraordinary and New Year draws, drawings,
// the span of years and the number of combinations of the game.
#pragma once

#include "archive/game_archive.h"
#include "archive/game_info.h"

#include <QStringList>

namespace kavro {

QStringList ReportGeneralStatistics(GameKind game, const GameArchive& archive);

} // namespace kavro
