// SPDX-License-Identifier: GPL-3.0-or-later
// The combination search, one routine for the three games.
#include "search/combination_search.h"

#include "archive/decimal_text.h"

namespace kavro {

namespace {

// "Моля въведете правилно 6 числа от 1 до 49"
QString badEntryMessage(GameKind game) {
    const GameInfo& info = gameInfo(game);
    return QStringLiteral("Моля въведете правилно ") + QString::number(info.NumbersPerDrawing) +
           QStringLiteral(" числа от 1 до ") + QString::number(info.HighestNumber);
}

} // namespace

std::optional<Combination> ReadSearchEntries(GameKind game, const SearchFields& fields) {
    const GameInfo& info = gameInfo(game);
    // Zeroing first leaves the sixth place 0 in a five-number game. ComparedNumbers pads the
    // record the same way, so the two zeros meet and five right numbers still count up to
    // FullMatch.
    Combination entries{};
    for (int i = 0; i < info.NumbersPerDrawing; ++i) {
        const std::optional<qint32> value = TextToInteger(fields[i]);
        // The test for a missing value comes first because the range tests dereference it.
        if (!value || *value < 1 || *value > info.HighestNumber)
            return std::nullopt;
        entries[i] = *value;
    }
    return entries;
}

QStringList SearchCombination(const GameArchive& archive, GameKind game, const SearchFields& fields) {
    const std::optional<Combination> entries = ReadSearchEntries(game, fields);
    if (!entries)
        return {badEntryMessage(game)};

    QStringList lines{QStringLiteral("Търсене ") + gameLabel(game)};
    quint32 found = 0;
    for (int slot = 0; slot < archive.RecordCount; ++slot) {
        const DrawRecord& record = archive.Slots[slot];
        // The typed numbers are the probes, and repeats among them are accepted: 1,1,2,3,4,5
        // scores 6 against a drawing of 1,2,3,4,5,6, although 6 was not typed.
        if (record.isOccupied() && CountMatches(*entries, ComparedNumbers(record, game)) == FullMatch) {
            lines << FormatDrawingLine(record, game);
            ++found;
        }
    }
    // The count line closes the report even when nothing was found.
    lines << QString() << QStringLiteral("намерени ") + QString::number(found) + QStringLiteral(" записа");
    return lines;
}

} // namespace kavro
