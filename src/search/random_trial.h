// SPDX-License-Identifier: GPL-3.0-or-later
// The random trial: a random combination of the game, and whether it has ever been drawn.
#pragma once

#include "archive/game_archive.h"
#include "archive/game_info.h"
#include "base/random_generator.h"

#include <QStringList>

namespace kavro {

// Re-seeds `generator` from the clock, draws whole sets of the game's count of numbers until they are
// distinct, and gives three lines: "Опитайте числата", the numbers in drawn order, and the verdict.
QStringList TryRandomCombination(const GameArchive& archive, GameKind game, RandomGenerator& generator);

} // namespace kavro
