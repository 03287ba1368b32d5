// SPDX-License-Identifier: GPL-3.0-or-later
// The combination search: which drawings of a game hold the numbers typed into the search panel.
#pragma once

#include "archive/game_archive.h"
#include "search/match_count.h"

#include <QStringList>

#include <optional>

namespace kavro {

// The texts of Edit1..Edit6, as typed.
using SearchFields = std::array<QString, NumberFieldCount>;

// The entered numbers, with the filler 0 of a five-number game; nullopt at the first field, from Edit1
// on, that is not a whole number in 1..HighestNumber. Neither the fields after that one nor the sixth
// field of a five-number game are read.
std::optional<Combination> ReadSearchEntries(GameKind game, const SearchFields& fields);

// The report: the game's message alone for a bad field; else the heading, every slot in the occupied
// range that holds all the entered numbers, an empty line and the count.
QStringList SearchCombination(const GameArchive& archive, GameKind game, const SearchFields& fields);

} // namespace kavro
