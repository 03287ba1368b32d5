// SPDX-License-Identifier: GPL-3.0-or-later
// Fairness, patterns and backtests over a game's drawings. The backtest keeps the counts of its
// window and each number's last drawing as it goes, so each drawing costs a step, not a recount.
#include "analysis/chance_figures.h"

#include "analysis/number_figures.h"
#include "archive/exact_chance.h"
#include "archive/ticket_check.h"
#include "archive/ticket_pattern.h"
#include "base/decimal_text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <numeric>

namespace kavro {

namespace {

FairnessRow fairnessRow(const GameInfo& info, const NumberTally& counts, int drawings) {
    const int n = info.HighestNumber;
    const int k = info.NumbersPerDrawing;
    FairnessRow row;
    row.drawings = drawings;
    row.degreesOfFreedom = n - 1;
    if (drawings == 0)
        return row;
    const double expected = double(drawings) * k / n;
    double pearson = 0;
    for (int number = 1; number <= n; ++number) {
        const double off = counts[size_t(number)] - expected;
        pearson += off * off / expected;
    }
    row.statistic = pearson * (n - 1) / (n - k);
    row.pValue = chiSquareUpperTail(row.statistic, row.degreesOfFreedom);
    return row;
}

void tally(NumberTally& counts, NumberMask mask, int step) {
    for (; mask; mask &= mask - 1)
        counts[size_t(std::countr_zero(mask))] += step;
}

// The numbers by their count over a running window of drawings, as a mask of the numbers at each
// count: the numbers a hot or a cold ticket takes are read off the highest or the lowest masks, the
// lower number first within a count, and a drawing entering or leaving the window moves its numbers
// by one count each.
class CountBuckets {
public:
    CountBuckets(int highestNumber, int mostCount) : atCount_(size_t(mostCount) + 1, 0) {
        atCount_[0] = ((NumberMask(2) << highestNumber) - 1) & ~NumberMask(1);
    }

    void move(NumberMask drawing, int step) {
        for (; drawing; drawing &= drawing - 1) {
            const int number = std::countr_zero(drawing);
            int& count = counts_[size_t(number)];
            atCount_[size_t(count)] &= ~(NumberMask(1) << number);
            count += step;
            atCount_[size_t(count)] |= NumberMask(1) << number;
            highest_ = std::max(highest_, count);
            lowest_ = std::min(lowest_, count);
        }
        while (atCount_[size_t(highest_)] == 0)
            --highest_;
        while (atCount_[size_t(lowest_)] == 0)
            ++lowest_;
    }

    // The `k` numbers of the highest counts (`fewest`: of the lowest).
    NumberMask pick(int k, bool fewest) const {
        NumberMask ticket = 0;
        for (int count = fewest ? lowest_ : highest_; k > 0; count += fewest ? 1 : -1) {
            for (NumberMask rest = atCount_[size_t(count)]; rest && k > 0; rest &= rest - 1, --k)
                ticket |= rest & (~rest + 1);
        }
        return ticket;
    }

private:
    std::vector<NumberMask> atCount_;
    std::array<int, 64> counts_{};
    int highest_ = 0;
    int lowest_ = 0;
};

} // namespace

FairnessFigures Fairness(const GameArchive& archive, const AnalysisDrawings& drawings) {
    const GameInfo& info = gameInfo(drawings.game);
    const size_t entries = size_t(info.HighestNumber + 1);
    struct Period {
        NumberTally counts;
        int drawings = 0;
        int from = 0;
        int to = 0;
    };
    Period whole{NumberTally(entries, 0)};
    std::map<int, Period> decades;
    const auto add = [](Period& period, NumberMask mask, int year) {
        tally(period.counts, mask, 1);
        period.from = period.drawings == 0 ? year : std::min(period.from, year);
        period.to = period.drawings == 0 ? year : std::max(period.to, year);
        ++period.drawings;
    };
    for (int i = 0; i < drawings.size(); ++i) {
        const int year = archive.Slots[size_t(drawings.slotOf[size_t(i)])].Year;
        const NumberMask mask = drawings.masks[size_t(i)];
        add(whole, mask, year);
        auto [decade, fresh] = decades.try_emplace(year / 10, Period{NumberTally(entries, 0)});
        add(decade->second, mask, year);
    }

    FairnessFigures figures;
    const auto rowOf = [&](const Period& period) {
        FairnessRow row = fairnessRow(info, period.counts, period.drawings);
        row.from = period.from;
        row.to = period.to;
        return row;
    };
    figures.rows.push_back(rowOf(whole));
    for (const auto& [decade, period] : decades)
        figures.rows.push_back(rowOf(period));

    const double share = double(info.NumbersPerDrawing) / info.HighestNumber;
    const double expected = whole.drawings * share;
    const double deviation = std::sqrt(whole.drawings * share * (1 - share));
    figures.numbers.resize(entries);
    for (size_t number = 1; number < entries; ++number) {
        NumberDeviation& figure = figures.numbers[number];
        figure.drawn = whole.counts[number];
        figure.expected = expected;
        figure.deviations = deviation > 0 ? (figure.drawn - expected) / deviation : 0;
    }
    return figures;
}

PatternFigures Patterns(const AnalysisDrawings& drawings) {
    const GameInfo& info = gameInfo(drawings.game);
    const int n = info.HighestNumber;
    const int k = info.NumbersPerDrawing;
    const int odd = (n + 1) / 2;
    const int low = lowNumberLimit(info);
    const int highestSum = k * n;

    // ways[table][value] over all combinations, observed[table][value] over the drawings.
    std::array<std::vector<quint64>, 4> ways;
    for (int j = 0; j <= k; ++j) {
        ways[0].push_back(binomial(odd, j) * binomial(n - odd, k - j));
        ways[1].push_back(binomial(low, j) * binomial(n - low, k - j));
        // j adjacent pairs: the K − j runs of consecutive numbers set into the N − K + 1 gaps.
        ways[2].push_back(binomial(k - 1, j) * binomial(n - k + 1, k - j));
    }
    // The K-subsets of 1..N by their sum, one number at a time.
    std::vector<std::vector<quint64>> bySum(size_t(k + 1), std::vector<quint64>(size_t(highestSum + 1), 0));
    bySum[0][0] = 1;
    for (int number = 1; number <= n; ++number) {
        for (int taken = std::min(number, k); taken >= 1; --taken) {
            for (int sum = highestSum; sum >= number; --sum)
                bySum[size_t(taken)][size_t(sum)] += bySum[size_t(taken - 1)][size_t(sum - number)];
        }
    }
    ways[3].assign(size_t(highestSum / SumBand + 1), 0);
    for (int sum = 0; sum <= highestSum; ++sum)
        ways[3][size_t(sum / SumBand)] += bySum[size_t(k)][size_t(sum)];

    std::array<std::vector<int>, 4> observed;
    for (size_t t = 0; t < observed.size(); ++t)
        observed[t].assign(ways[t].size(), 0);
    for (NumberMask mask : drawings.masks) {
        const TicketPattern pattern = patternOf(mask, info);
        ++observed[0][size_t(pattern.odd)];
        ++observed[1][size_t(pattern.low)];
        ++observed[2][size_t(pattern.consecutive)];
        ++observed[3][size_t(pattern.sum / SumBand)];
    }

    PatternFigures figures{drawings.size(),
                           combinationCount(info),
                           {{{"odd", {}}, {"low", {}}, {"consecutive", {}}, {"sum", {}}}}};
    for (size_t t = 0; t < ways.size(); ++t) {
        const int scale = t == 3 ? SumBand : 1;
        for (size_t value = 0; value < ways[t].size(); ++value) {
            if (ways[t][value] > 0 || observed[t][value] > 0)
                figures.tables[t].rows.push_back({int(value) * scale, observed[t][value], ways[t][value]});
        }
    }
    return figures;
}

BacktestRuleReading ReadBacktestRule(QStringView text, GameKind game) {
    BacktestRuleReading reading;
    const auto refused = [&](const QString& error) {
        reading.Refusal = error;
        return reading;
    };
    const QStringView rule = text.trimmed();
    const qsizetype colon = rule.indexOf(u':');
    const QStringView name = colon < 0 ? rule : rule.first(colon);
    const QStringView value = colon < 0 ? QStringView() : rule.sliced(colon + 1);
    const bool valued = colon >= 0;
    using Kind = BacktestRule::Kind;
    if (name == u"fixed" && valued) {
        const TicketReading ticket = ReadTicket(value, game);
        const int k = gameInfo(game).NumbersPerDrawing;
        if (ticket.Refusal.isEmpty() && std::popcount(ticket.ticket) != k)
            return refused(QStringLiteral("фишът трябва да има точно %1 числа").arg(k));
        if (!ticket.Refusal.isEmpty())
            return refused(ticket.Refusal);
        reading.rule = {Kind::Fixed, ticket.ticket, 0};
    } else if ((name == u"hot" || name == u"cold") && valued) {
        const std::optional<qint32> window = TextToInteger(value);
        if (!window || *window < 1)
            return refused(QStringLiteral("броят на предишните тегления трябва да е цяло число от 1 нагоре"));
        reading.rule = {name == u"hot" ? Kind::Hot : Kind::Cold, 0, *window};
    } else if (name == u"overdue" && !valued) {
        reading.rule = {Kind::Overdue, 0, 0};
    } else if (name == u"repeat" && !valued) {
        reading.rule = {Kind::Repeat, 0, 0};
    } else {
        return refused(
            QStringLiteral("„%1“ не е правило; правилата са fixed:числа (например fixed:1,2,3,4,5,6), "
                           "hot:брой тегления (например hot:100), cold:брой тегления, overdue и repeat")
                .arg(rule));
    }
    return reading;
}

BacktestFigures Backtest(const AnalysisDrawings& drawings, const BacktestRule& rule, int last) {
    const GameInfo& info = gameInfo(drawings.game);
    const int n = drawings.size();
    const int k = info.NumbersPerDrawing;
    const int start = last > 0 ? std::max(1, n - last) : 1;
    BacktestFigures figures;
    figures.played = std::max(0, n - start);
    const auto play = [&](int i, NumberMask ticket) {
        if (i >= start)
            ++figures.byHits[size_t(std::popcount(ticket & drawings.masks[size_t(i)]))];
    };

    using Kind = BacktestRule::Kind;
    switch (rule.kind) {
    case Kind::Fixed:
    case Kind::Repeat:
        for (int i = start; i < n; ++i)
            play(i, rule.kind == Kind::Fixed ? rule.ticket : drawings.masks[size_t(i - 1)]);
        break;
    case Kind::Hot:
    case Kind::Cold: {
        // No window is the whole history before each drawing.
        const int window = rule.window > 0 ? std::min(rule.window, n) : n;
        CountBuckets buckets(info.HighestNumber, window);
        for (int i = 0; i < n; ++i) {
            play(i, buckets.pick(k, rule.kind == Kind::Cold));
            // The drawing that leaves the window first, so that no count runs past the window.
            if (i - window >= 0)
                buckets.move(drawings.masks[size_t(i - window)], -1);
            buckets.move(drawings.masks[size_t(i)], 1);
        }
        break;
    }
    case Kind::Overdue: {
        // The numbers in the order they were last drawn, the longest away first and one never drawn
        // counted from the first drawing; a tie goes to the lower number. A drawing sends its numbers
        // to the end, lowest first, so the row stays in that order without sorting.
        std::vector<int> order(size_t(info.HighestNumber));
        std::iota(order.begin(), order.end(), 1);
        for (int i = 0; i < n; ++i) {
            NumberMask ticket = 0;
            for (int at = 0; at < k; ++at)
                ticket |= NumberMask(1) << order[size_t(at)];
            play(i, ticket);
            const NumberMask drawn = drawings.masks[size_t(i)];
            auto end = std::remove_if(order.begin(), order.end(), [drawn](int number) {
                return (drawn & (NumberMask(1) << number)) != 0;
            });
            for (NumberMask rest = drawn; rest; rest &= rest - 1)
                *end++ = std::countr_zero(rest);
        }
        break;
    }
    }

    quint64 prizeWays = 0;
    for (int hits = lowestPrizeHits(info); hits <= k; ++hits) {
        figures.prizeDrawings += figures.byHits[size_t(hits)];
        prizeWays += hitWays(info, hits);
    }
    figures.pValue = binomialUpperTail(figures.played, figures.prizeDrawings,
                                       double(prizeWays) / double(combinationCount(info)));
    return figures;
}

} // namespace kavro
