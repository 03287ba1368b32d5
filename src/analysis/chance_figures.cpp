// Fairness, patterns and backtests over a game's drawings. The backtest keeps the counts of its
// window and each number's last drawing as it goes, so each drawing costs a step, not a recount.
#include "analysis/chance_figures.h"

#include "analysis/exact_chance.h"
#include "analysis/number_figures.h"
#include "analysis/ticket_check.h"
#include "analysis/ticket_pattern.h"
#include "archive/decimal_text.h"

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

    PatternFigures figures{drawings.size(), combinationCount(info), {{{"odd", {}}, {"low", {}}, {"consecutive", {}}, {"sum", {}}}}};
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
        reading.error = error;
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
        if (ticket.error.isEmpty() && std::popcount(ticket.ticket) != k)
            return refused(QStringLiteral("фишът трябва да има точно %1 числа").arg(k));
        if (!ticket.error.isEmpty())
            return refused(ticket.error);
        reading.rule = {Kind::Fixed, ticket.ticket, 0};
    } else if ((name == u"hot" || name == u"cold") && valued) {
        const std::optional<qint32> window = TextToInteger(value);
        if (!window || *window < 1)
            return refused(QStringLiteral("W трябва да е цяло число от 1 нагоре"));
        reading.rule = {name == u"hot" ? Kind::Hot : Kind::Cold, 0, *window};
    } else if (name == u"overdue" && !valued) {
        reading.rule = {Kind::Overdue, 0, 0};
    } else if (name == u"repeat" && !valued) {
        reading.rule = {Kind::Repeat, 0, 0};
    } else {
        return refused(QStringLiteral("„%1“ не е правило: fixed:N1,N2,…, hot:W, cold:W, overdue или repeat")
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

    using Kind = BacktestRule::Kind;
    NumberTally inWindow(size_t(info.HighestNumber + 1), 0); // over the last `window` drawings
    std::vector<int> lastSeen(size_t(info.HighestNumber + 1), -1);
    std::vector<int> order(size_t(info.HighestNumber));
    // The first K numbers by `before`, a strict order with ties going to the lower number.
    const auto firstK = [&](auto before) {
        std::iota(order.begin(), order.end(), 1);
        std::partial_sort(order.begin(), order.begin() + k, order.end(), before);
        NumberMask ticket = 0;
        for (int i = 0; i < k; ++i)
            ticket |= NumberMask(1) << order[size_t(i)];
        return ticket;
    };
    for (int i = 0; i < n; ++i) {
        if (i >= start) {
            NumberMask ticket = rule.ticket;
            switch (rule.kind) {
            case Kind::Fixed:
                break;
            case Kind::Hot:
                ticket = firstK([&](int a, int b) {
                    return inWindow[size_t(a)] != inWindow[size_t(b)] ? inWindow[size_t(a)] > inWindow[size_t(b)]
                                                                      : a < b;
                });
                break;
            case Kind::Cold:
                ticket = firstK([&](int a, int b) {
                    return inWindow[size_t(a)] != inWindow[size_t(b)] ? inWindow[size_t(a)] < inWindow[size_t(b)]
                                                                      : a < b;
                });
                break;
            case Kind::Overdue:
                // Longest away is the earliest last drawing; one never drawn counts from the first.
                ticket = firstK([&](int a, int b) {
                    return lastSeen[size_t(a)] != lastSeen[size_t(b)] ? lastSeen[size_t(a)] < lastSeen[size_t(b)]
                                                                      : a < b;
                });
                break;
            case Kind::Repeat:
                ticket = drawings.masks[size_t(i - 1)];
                break;
            }
            ++figures.byHits[size_t(std::popcount(ticket & drawings.masks[size_t(i)]))];
        }
        const NumberMask mask = drawings.masks[size_t(i)];
        tally(inWindow, mask, 1);
        if (rule.window > 0 && i - rule.window >= 0)
            tally(inWindow, drawings.masks[size_t(i - rule.window)], -1);
        for (NumberMask rest = mask; rest; rest &= rest - 1)
            lastSeen[size_t(std::countr_zero(rest))] = i;
    }

    quint64 prizeWays = 0;
    for (int hits = lowestPrizeHits(info); hits <= k; ++hits) {
        figures.prizeDrawings += figures.byHits[size_t(hits)];
        prizeWays += hitWays(info, hits);
    }
    figures.pValue =
        binomialUpperTail(figures.played, figures.prizeDrawings, double(prizeWays) / double(combinationCount(info)));
    return figures;
}

} // namespace kavro
