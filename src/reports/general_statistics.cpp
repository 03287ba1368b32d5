// SPDX-License-Identifier: GPL-3.0-or-later
// The general statistics report.
#include "reports/general_statistics.h"

#include "reports/year_view.h"

namespace kavro {

namespace {

// "КАВРО  6/49 има 13,983,816 комбинаций": the number of ways to choose the game's numbers, with
// commas between groups of three digits.
QString combinationsLine(GameKind game) {
    const GameInfo& info = gameInfo(game);
    quint64 ways = 1;
    for (int k = 1; k <= info.NumbersPerDrawing; ++k)
        ways = ways * quint64(info.HighestNumber - info.NumbersPerDrawing + k) / quint64(k);
    QString digits = QString::number(ways);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return QStringLiteral("КАВРО  ") + gameLabel(game) + QStringLiteral(" има ") + digits +
           QStringLiteral(" комбинаций");
}

constexpr quint16 NoDrawYet = 9999; // a first slot with this draw number does not start a draw
constexpr quint16 FirstExtraordinaryDraw = 600;
constexpr quint16 LastExtraordinaryDraw = 699;
constexpr quint16 NewYearDraw = 999;

} // namespace

QStringList ReportGeneralStatistics(GameKind game, const GameArchive& archive) {
    // A draw is a run of equal draw numbers in consecutive records; the other two count records. An
    // empty slot is no drawing: it neither counts nor breaks a run.
    quint32 previousDraw = NoDrawYet;
    quint32 draws = 0;
    quint32 extraordinary = 0;
    quint32 newYear = 0;
    quint32 drawings = 0;
    for (int slot = 0; slot < archive.RecordCount; ++slot) {
        if (!archive.Slots[slot].isOccupied())
            continue;
        ++drawings;
        const quint16 draw = archive.Slots[slot].DrawNo;
        if (draw != previousDraw)
            ++draws;
        previousDraw = draw;
        if (draw >= FirstExtraordinaryDraw && draw <= LastExtraordinaryDraw)
            ++extraordinary;
        if (draw == NewYearDraw)
            ++newYear;
    }
    const YearSpan years = ArchiveYearSpan(archive);

    return {
        QStringLiteral("Обща статистика за ") + gameLabel(game),
        QStringLiteral("========================="),
        QString::number(draws) + QStringLiteral(" тиража"),
        QString::number(extraordinary) + QStringLiteral(" Извънредни тиража"),
        QString::number(newYear) + QStringLiteral(" Новогодишни тиража"),
        QString::number(drawings) + QStringLiteral(" тегления"),
        QStringLiteral("от ") + QString::number(years.Lowest) + QStringLiteral(" година до ") +
            QString::number(years.Highest) + QStringLiteral(" година"),
        combinationsLine(game),
    };
}

} // namespace kavro
