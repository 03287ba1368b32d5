// The P-subsets are walked in increasing order of their masks over the chosen numbers' positions; the
// ticket that met the last subset is tried first, since neighbouring subsets differ in few numbers.
#include "systems/covering_check.h"

#include <bit>
#include <vector>

namespace kavro {

CoveringCheck CheckCovering(std::span<const NumberMask> tickets, NumberMask chosen, int guarantee,
                            int drawn) {
    CoveringCheck check;
    std::vector<int> numbers = maskNumbers(chosen);
    const int v = int(numbers.size());
    if (drawn < 1 || drawn > v)
        return check;
    // The tickets as masks over positions 0..v-1.
    std::vector<quint64> local;
    local.reserve(tickets.size());
    for (NumberMask ticket : tickets) {
        quint64 mask = 0;
        for (int i = 0; i < v; ++i)
            if (ticket & (NumberMask(1) << numbers[size_t(i)]))
                mask |= quint64(1) << i;
        local.push_back(mask);
    }
    const quint64 end = v == 64 ? 0 : quint64(1) << v;
    size_t last = 0;
    quint64 subset = (quint64(1) << drawn) - 1;
    while (true) {
        ++check.subsets;
        bool met = !local.empty() && std::popcount(local[last] & subset) >= guarantee;
        for (size_t i = 0; !met && i < local.size(); ++i) {
            if (std::popcount(local[i] & subset) >= guarantee) {
                met = true;
                last = i;
            }
        }
        if (met) {
            ++check.met;
        } else if (check.unmet == 0) {
            for (quint64 rest = subset; rest; rest &= rest - 1)
                check.unmet |= NumberMask(1) << numbers[size_t(std::countr_zero(rest))];
        }
        // The next mask with as many bits (Gosper).
        const quint64 low = subset & (~subset + 1);
        const quint64 ripple = subset + low;
        if (ripple == 0 || ripple >= end)
            break;
        subset = ripple | (((subset ^ ripple) >> 2) / low);
    }
    return check;
}

} // namespace kavro
