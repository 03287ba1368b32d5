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
        return refused(
            QStringLiteral("„%1“ не е правило: fixed:N1,N2,…, hot:W, cold:W, overdue или repeat").arg(rule));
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
    // Each number's key orders the numbers as the rule ranks them, the first K being its ticket:
    // the count over the window (negated for Hot) or the last drawing that held the number, times 64
    // plus the number, so keys never tie and a tie of counts goes to the lower number. The keys change
    // for the dozen numbers a step touches, so the row stays almost sorted and an insertion sort
    // restores it in one pass and a few moves.
    const int numbers = info.HighestNumber;
    NumberTally inWindow(size_t(numbers + 1), 0); // over the last `window` drawings
    std::vector<int> lastSeen(size_t(numbers + 1), -1);
    std::vector<qint64> key(size_t(numbers + 1), 0);
    std::vector<int> order = std::vector<int>(size_t(numbers));
    std::iota(order.begin(), order.end(), 1);
    const auto rekey = [&](int number) {
        const qint64 slot = 64;
        switch (rule.kind) {
        case Kind::Hot:
            key[size_t(number)] = -qint64(inWindow[size_t(number)]) * slot + number;
            break;
        case Kind::Cold:
            key[size_t(number)] = qint64(inWindow[size_t(number)]) * slot + number;
            break;
        case Kind::Overdue:
            // Longest away is the earliest last drawing; one never drawn counts from the first.
            key[size_t(number)] = qint64(lastSeen[size_t(number)] + 1) * slot + number;
            break;
        case Kind::Fixed:
        case Kind::Repeat:
            break;
        }
    };
    const auto rekeyAll = [&](NumberMask mask) {
        for (; mask; mask &= mask - 1)
            rekey(std::countr_zero(mask));
    };
    for (int number = 1; number <= numbers; ++number)
        rekey(number);
    const bool ranked = rule.kind == Kind::Hot || rule.kind == Kind::Cold || rule.kind == Kind::Overdue;
    for (int i = 0; i < n; ++i) {
        if (i >= start) {
            NumberMask ticket = rule.ticket;
            if (rule.kind == Kind::Repeat) {
                ticket = drawings.masks[size_t(i - 1)];
            } else if (ranked) {
                for (int at = 0; at < k; ++at)
                    ticket |= NumberMask(1) << order[size_t(at)];
            }
            ++figures.byHits[size_t(std::popcount(ticket & drawings.masks[size_t(i)]))];
        }
        if (!ranked)
            continue;
        const NumberMask mask = drawings.masks[size_t(i)];
        tally(inWindow, mask, 1);
        for (NumberMask rest = mask; rest; rest &= rest - 1)
            lastSeen[size_t(std::countr_zero(rest))] = i;
        rekeyAll(mask);
        if (rule.window > 0 && i - rule.window >= 0) {
            tally(inWindow, drawings.masks[size_t(i - rule.window)], -1);
            rekeyAll(drawings.masks[size_t(i - rule.window)]);
        }
        for (size_t at = 1; at < order.size(); ++at) {
            const int number = order[at];
            const qint64 its = key[size_t(number)];
            size_t to = at;
            for (; to > 0 && key[size_t(order[to - 1])] > its; --to)
                order[to] = order[to - 1];
            order[to] = number;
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
