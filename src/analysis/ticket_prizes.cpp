// SPDX-License-Identifier: GPL-3.0-or-later
// A drawing with h hits on a system of m numbers gives C(h, j) · C(m − h, K − j) columns of j hits, so
// the tiers follow from the drawings counted by hits alone.
#include "analysis/ticket_prizes.h"

#include "archive/exact_chance.h"

#include <bit>

namespace kavro {

std::array<quint64, NumberFieldCount + 1> prizeColumns(const TicketCheck& check, GameKind game) {
    const GameInfo& info = gameInfo(game);
    const int numbers = std::popcount(check.ticket);
    std::array<quint64, NumberFieldCount + 1> prizes{};
    for (int tier = lowestPrizeHits(info); tier <= info.NumbersPerDrawing; ++tier) {
        for (int hits = tier; hits <= info.NumbersPerDrawing; ++hits)
            prizes[size_t(tier)] +=
                quint64(check.drawingsByHits[size_t(hits)]) * systemColumns(info, numbers, hits, tier);
    }
    return prizes;
}

quint64 ticketColumns(int numbers, GameKind game) {
    return binomial(numbers, gameInfo(game).NumbersPerDrawing);
}

} // namespace kavro
