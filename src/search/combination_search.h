// SPDX-License-Identifier: GPL-3.0-or-later
// The combination search: which drawings of a game hold all of the numbers typed into the search panel.
#pragma once

#include "archive/drawing_line.h"
#include "archive/game_archive.h"

#include <QStringList>

namespace kavro {

// The texts of Edit1..Edit6, as typed.
using SearchFields = std::array<QString, NumberFieldCount>;

// The numbers a search looks for: from one up to the game's count, each once.
struct SearchEntries {
    Combination numbers{}; // the first `count` are the entries, the rest 0
    int count = 0;
    QString problem; // the line that refuses the texts; empty when they are taken
};

// Reads the typed texts in order. A text that is no whole number in 1..HighestNumber, a number typed
// twice, no text at all or more texts than the game has numbers is refused with a line naming it.
SearchEntries ReadSearchEntries(GameKind game, const QStringList& texts);

// The fields the game has (five of them for a five-number game) that hold more than blanks, in order.
QStringList FilledSearchFields(GameKind game, const SearchFields& fields);

// The report: the refusing line alone for texts that are refused; else the heading, every slot in the
// occupied range that holds all the entered numbers, an empty line and the count.
QStringList SearchCombination(const GameArchive& archive, GameKind game, const QStringList& texts);
QStringList SearchCombination(const GameArchive& archive, GameKind game, const SearchFields& fields);

} // namespace kavro
