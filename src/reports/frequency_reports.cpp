// SPDX-License-Identifier: GPL-3.0-or-later
// The plain and the sorted number frequency reports.
#include "reports/frequency_reports.h"

#include "reports/number_counts.h"

#include <utility>
#include <vector>

namespace kavro {

namespace {

QStringList reportHead(GameKind game, const char* headingEnd) {
    return {QStringLiteral("Статистика на числата от ") + gameLabel(game) + QString::fromUtf8(headingEnd),
            QStringLiteral("кое число колко пъти се е падало")};
}

} // namespace

QStringList ReportFrequencies(GameKind game, const GameArchive& archive) {
    const int highest = gameInfo(game).HighestNumber;
    QStringList lines = reportHead(game, "");
    const NumberCounts counts = CountNumbers(game, archive);
    lines.reserve(lines.size() + 1 + highest);
    lines << QString();
    for (int number = 1; number <= highest; ++number)
        lines << CountLine(number, counts[number]);
    return lines;
}

QStringList ReportSortedFrequencies(GameKind game, const GameArchive& archive) {
    const int highest = gameInfo(game).HighestNumber;
    QStringList lines = reportHead(game, " сортирана");
    const NumberCounts counts = CountNumbers(game, archive);

    // Position p holds (number, count); position 0 is unused so that positions are numbers.
    std::vector<std::pair<quint32, quint32>> sorted(highest + 1);
    for (int number = 1; number <= highest; ++number)
        sorted[number] = {quint32(number), counts[number]};
    // This exact exchange sort decides the order of equal counts, which users compare between runs;
    // a library sort, stable or not, would order ties differently.
    for (int i = 1; i <= highest - 1; ++i) {
        for (int j = i; j <= highest; ++j) {
            if (sorted[i].second > sorted[j].second)
                std::swap(sorted[i], sorted[j]);
        }
    }

    lines.reserve(lines.size() + 1 + highest);
    lines << QString();
    for (int position = 1; position <= highest; ++position)
        lines << CountLine(sorted[position].first, sorted[position].second);
    return lines;
}

} // namespace kavro
