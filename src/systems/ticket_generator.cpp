// SPDX-License-Identifier: GPL-3.0-or-later
// Every combination that can pass (the included numbers and K - |include| of the rest that are not
// excluded) is walked once: those that pass are counted and sampled on the way. With no filter the
// walk over the 13 983 816 tickets of 6/49 takes a fraction of a second.
#include "systems/ticket_generator.h"

#include "archive/ticket_pattern.h"
#include "systems/covering_search.h"

#include "systems/next_pick.h"

#include <algorithm>
#include <array>
#include <bit>
#include <random>

namespace kavro {

namespace {

bool passes(NumberMask ticket, const TicketFilters& filters, const GameInfo& info) {
    const TicketPattern pattern = patternOf(ticket, info);
    return (!filters.odd || filters.odd->holds(pattern.odd)) &&
           (!filters.low || filters.low->holds(pattern.low)) &&
           (!filters.sum || filters.sum->holds(pattern.sum)) &&
           (!filters.consecutive || filters.consecutive->holds(pattern.consecutive));
}

struct AllowedNumbers {
    std::array<int, 64> free{}; // the numbers neither included nor excluded
    int freeCount = 0;
    int size = 0; // how many of them a ticket takes
    bool possible() const { return size >= 0 && size <= freeCount; }
};

AllowedNumbers allowedNumbers(const GameInfo& info, const TicketFilters& filters) {
    AllowedNumbers allowed;
    for (int n = 1; n <= info.HighestNumber; ++n)
        if (!((filters.include | filters.exclude) & (NumberMask(1) << n)))
            allowed.free[size_t(allowed.freeCount++)] = n;
    allowed.size = info.NumbersPerDrawing - std::popcount(filters.include);
    return allowed;
}

// Calls f(ticket) for every combination the filters' numbers allow, in the order of their numbers,
// until f returns false.
template <typename F> void forEachAllowed(const AllowedNumbers& allowed, NumberMask include, F&& f) {
    if (!allowed.possible())
        return;
    const int size = allowed.size;
    if (size == 0) {
        f(include);
        return;
    }
    std::array<int, NumberFieldCount> pick{};
    for (int i = 0; i < size; ++i)
        pick[size_t(i)] = i;
    do {
        NumberMask ticket = include;
        for (int i = 0; i < size; ++i)
            ticket |= NumberMask(1) << allowed.free[size_t(pick[size_t(i)])];
        if (!f(ticket))
            return;
    } while (nextPick(std::span(pick.data(), size_t(size)), allowed.freeCount));
}

} // namespace

QString ticketFiltersError(const TicketFilters& filters, GameKind game) {
    const GameInfo& info = gameInfo(game);
    const NumberMask numbers = ((NumberMask(1) << info.HighestNumber) - 1) << 1;
    if ((filters.include | filters.exclude) & ~numbers)
        return QStringLiteral("числата трябва да са от 1 до %1").arg(info.HighestNumber);
    if (filters.include & filters.exclude)
        return QStringLiteral("едно число не може да е и включено, и изключено");
    if (std::popcount(filters.include) > info.NumbersPerDrawing)
        return QStringLiteral("един фиш има само %1 числа").arg(info.NumbersPerDrawing);
    for (const std::optional<FilterRange>& range :
         {filters.odd, filters.low, filters.sum, filters.consecutive})
        if (range && range->lowest > range->highest)
            return QStringLiteral("в интервал ОТ-ДО първото число не може да е по-голямо от второто");
    return {};
}

GeneratedTickets GenerateTickets(GameKind game, const TicketFilters& filters, int count, quint64 seed,
                                 const GenerationProgressCallback& progress) {
    const GameInfo& info = gameInfo(game);
    GeneratedTickets result;
    result.combinations = binomial(info.HighestNumber, info.NumbersPerDrawing);
    const AllowedNumbers allowed = allowedNumbers(info, filters);
    result.toWalk = allowed.possible() ? binomial(allowed.freeCount, allowed.size) : 0;
    const auto goOn = [&] {
        return !progress || progress(GenerationProgress{result.walked, result.toWalk, result.passing});
    };
    result.stopped = !goOn();
    // Reservoir sampling: after the i-th passing ticket the kept ones are a uniform choice of
    // `count` among the first i, so at the end among all that pass.
    std::mt19937_64 random(seed);
    std::vector<NumberMask>& kept = result.tickets;
    const size_t wanted = size_t(std::max(count, 0));
    kept.reserve(wanted);
    if (!result.stopped) {
        forEachAllowed(allowed, filters.include, [&](NumberMask ticket) {
            if (passes(ticket, filters, info)) {
                if (kept.size() < wanted) {
                    kept.push_back(ticket);
                } else if (wanted > 0) {
                    const quint64 place = std::uniform_int_distribution<quint64>(0, result.passing)(random);
                    if (place < wanted)
                        kept[size_t(place)] = ticket;
                }
                ++result.passing;
            }
            if (++result.walked % GenerationReportEvery != 0 || result.walked == result.toWalk)
                return true;
            result.stopped = !goOn();
            return !result.stopped;
        });
    }
    if (result.passing < wanted && !result.stopped)
        kept.clear();
    // In the order of their numbers: the lowest number where two differ decides.
    std::sort(kept.begin(), kept.end(), [](NumberMask a, NumberMask b) {
        const NumberMask differ = a ^ b;
        return (a & differ & (~differ + 1)) != 0;
    });
    return result;
}

} // namespace kavro
