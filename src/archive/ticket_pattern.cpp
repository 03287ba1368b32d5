// SPDX-License-Identifier: GPL-3.0-or-later
#include "archive/ticket_pattern.h"

#include <bit>

namespace kavro {

// Counts odd, low and adjacent numbers by popcount over the whole mask at once; the sum alone
// walks the set bits.
TicketPattern patternOf(NumberMask mask, const GameInfo& game) {
    constexpr NumberMask oddBits = 0xAAAAAAAAAAAAAAAAull; // bit n set for odd n
    const int lowLimit = lowNumberLimit(game);
    const NumberMask lowBits = ((NumberMask(1) << (lowLimit + 1)) - 1) & ~NumberMask(1);
    TicketPattern pattern;
    pattern.odd = std::popcount(mask & oddBits);
    pattern.low = std::popcount(mask & lowBits);
    // Numbers 4, 5 and 6 leave bits 4 and 5 set, so a run of three counts as two pairs.
    pattern.consecutive = std::popcount(mask & (mask >> 1));
    for (NumberMask rest = mask; rest; rest &= rest - 1)
        pattern.sum += std::countr_zero(rest);
    return pattern;
}

} // namespace kavro
