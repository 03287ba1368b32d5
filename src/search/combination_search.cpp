// SPDX-License-Identifier: GPL-3.0-or-later
// The combination search, one routine for the three games.
#include "search/combination_search.h"

#include "base/decimal_text.h"

#include <algorithm>

namespace kavro {

namespace {

// "Моля въведете от 1 до 6 различни числа от 1 до 49", and what is wrong after a colon.
QString refusal(GameKind game, const QString& problem = {}) {
    const GameInfo& info = gameInfo(game);
    QString line = QStringLiteral("Моля въведете от 1 до ") + QString::number(info.NumbersPerDrawing) +
                   QStringLiteral(" различни числа от 1 до ") + QString::number(info.HighestNumber);
    if (!problem.isEmpty())
        line += QStringLiteral(": ") + problem;
    return line;
}

// The typed text as the user sees it named, quoted.
QString quoted(const QString& text) { return u'„' + text.trimmed() + u'“'; }

// Whether the slot's numbers hold every entry. The entries are distinct, so with the game's full count
// this is the full match of CountMatches, and a partial count never meets a filler or a stray 0.
bool holdsAll(const DrawRecord& record, GameKind game, const SearchEntries& entries) {
    const Combination numbers = ComparedNumbers(record, game);
    const int compared = gameInfo(game).NumbersPerDrawing;
    for (int i = 0; i < entries.count; ++i) {
        if (std::find(numbers.begin(), numbers.begin() + compared, entries.numbers[i]) ==
            numbers.begin() + compared)
            return false;
    }
    return true;
}

} // namespace

SearchEntries ReadSearchEntries(GameKind game, const QStringList& texts) {
    const GameInfo& info = gameInfo(game);
    SearchEntries entries;
    if (texts.isEmpty()) {
        entries.problem = refusal(game);
        return entries;
    }
    if (texts.size() > info.NumbersPerDrawing) {
        entries.problem = refusal(game, QStringLiteral("дадени са %1 числа").arg(texts.size()));
        return entries;
    }
    for (const QString& text : texts) {
        const std::optional<qint32> value = TextToInteger(text);
        if (!value) {
            entries.problem = refusal(game, quoted(text) + QStringLiteral(" не е цяло число"));
            return entries;
        }
        if (*value < 1 || *value > info.HighestNumber) {
            entries.problem = refusal(game, quoted(text) + QStringLiteral(" не е от 1 до ") +
                                                QString::number(info.HighestNumber));
            return entries;
        }
        const auto entered = entries.numbers.begin() + entries.count;
        if (std::find(entries.numbers.begin(), entered, *value) != entered) {
            entries.problem =
                refusal(game, QString::number(*value) + QStringLiteral(" е въведено повече от веднъж"));
            return entries;
        }
        entries.numbers[entries.count++] = *value;
    }
    return entries;
}

QStringList FilledSearchFields(GameKind game, const SearchFields& fields) {
    QStringList filled;
    for (int i = 0; i < gameInfo(game).NumbersPerDrawing; ++i) {
        if (!fields[i].trimmed().isEmpty())
            filled << fields[i];
    }
    return filled;
}

QStringList SearchCombination(const GameArchive& archive, GameKind game, const QStringList& texts) {
    const SearchEntries entries = ReadSearchEntries(game, texts);
    if (!entries.problem.isEmpty())
        return {entries.problem};

    QStringList lines{QStringLiteral("Търсене ") + gameLabel(game)};
    quint32 found = 0;
    for (int slot = 0; slot < archive.RecordCount; ++slot) {
        const DrawRecord& record = archive.Slots[slot];
        if (record.isOccupied() && holdsAll(record, game, entries)) {
            lines << FormatDrawingLine(record, game);
            ++found;
        }
    }
    lines << QString() << QStringLiteral("намерени ") + QString::number(found) + QStringLiteral(" записа");
    return lines;
}

QStringList SearchCombination(const GameArchive& archive, GameKind game, const SearchFields& fields) {
    return SearchCombination(archive, game, FilledSearchFields(game, fields));
}

} // namespace kavro
