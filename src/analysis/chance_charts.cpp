// SPDX-License-Identifier: GPL-3.0-or-later
// Each view comes from the same figures as its report. A category's count over n drawings is
// binomial with the category's share p, so its band is n·p ± 2·√(n·p·(1 − p)).
#include "analysis/chance_charts.h"

#include "archive/exact_chance.h"
#include "archive/ticket_pattern.h"
#include "base/counted_words.h"

#include <algorithm>
#include <cmath>

namespace kavro {

namespace {

void addCategory(ObservedExpected& chart, const QString& label, double observed, int drawings, double share) {
    const double expected = drawings * share;
    const double spread = 2 * std::sqrt(drawings * share * (1 - share));
    chart.categories << label;
    chart.observed.push_back(observed);
    chart.expected.push_back(expected);
    chart.low.push_back(std::max(0.0, expected - spread));
    chart.high.push_back(expected + spread);
}

} // namespace

ObservedExpected chanceChart(ChanceView view, const GameArchive& archive, GameKind game, int window) {
    const GameInfo& info = gameInfo(game);
    const AnalysisDrawings drawings = collectDrawings(archive, game);
    const QString label = gameLabel(game);
    ObservedExpected chart;
    chart.valueAxis = QStringLiteral("Тегления");
    switch (view) {
    case ChanceView::Fairness: {
        const FairnessFigures figures = Fairness(archive, drawings);
        chart.title = QStringLiteral("Излизания на числата от %1 спрямо очакваното (%2)")
                          .arg(label, drawingCount(drawings.size()));
        chart.categoryAxis = QStringLiteral("Число");
        chart.valueAxis = QStringLiteral("Брой излизания");
        // The cast keeps this from being a whole-number division, which would give 0. With 6 of 49
        // numbers and 1000 drawings, 122.4 are expected, in a band from 101.7 to 143.2.
        const double share = double(info.NumbersPerDrawing) / info.HighestNumber;
        for (size_t number = 1; number < figures.numbers.size(); ++number)
            addCategory(chart, QString::number(number), figures.numbers[number].drawn, drawings.size(),
                        share);
        break;
    }
    case ChanceView::Odd:
    case ChanceView::Low:
    case ChanceView::Consecutive:
    case ChanceView::Sum: {
        const PatternFigures figures = Patterns(drawings);
        // Odd to Sum stand in the enum in the order of the tables from Patterns and of the titles
        // below, so Odd gives 0 and Sum 3. Reordering one of the three would show a view with
        // another's figures.
        const size_t table = size_t(view) - size_t(ChanceView::Odd);
        const QString titles[] = {
            QStringLiteral("Нечетни числа в тегленията на %1"),
            QStringLiteral("Малки числа (от 1 до %2) в тегленията на %1"),
            QStringLiteral("Двойки съседни числа в тегленията на %1"),
            QStringLiteral("Сума на числата в тегленията на %1"),
        };
        chart.title = titles[table].arg(label);
        if (view == ChanceView::Low)
            chart.title = chart.title.arg(lowNumberLimit(info));
        // A sum band is labelled by its lower bound: "100" for 100–119.
        chart.categoryAxis = view == ChanceView::Sum ? QStringLiteral("Сума, по групи от %1").arg(SumBand)
                                                     : QStringLiteral("Брой в тегленето");
        for (const PatternRow& row : figures.tables[table].rows) {
            addCategory(chart, QString::number(row.value), row.observed, figures.drawings,
                        double(row.ways) / double(figures.combinations));
        }
        break;
    }
    case ChanceView::Hot: {
        // A last of 0 plays each drawing but the first, so n drawings give n − 1 tickets. The
        // expectations below therefore rest on figures.played, not on the number of drawings.
        const BacktestFigures figures = Backtest(drawings, {BacktestRule::Kind::Hot, 0, window}, 0);
        chart.title = QStringLiteral("Фиш от най-честите числа в %1 на %2 (изиграни: %3)")
                          .arg(previousDrawings(window), label)
                          .arg(figures.played);
        chart.categoryAxis = QStringLiteral("Познати числа");
        const double all = double(combinationCount(info));
        for (int hits = 0; hits <= info.NumbersPerDrawing; ++hits) {
            addCategory(chart, QString::number(hits), figures.byHits[size_t(hits)], figures.played,
                        double(hitWays(info, hits)) / all);
        }
        break;
    }
    }
    return chart;
}

} // namespace kavro
