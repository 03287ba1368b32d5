// SPDX-License-Identifier: GPL-3.0-or-later
// The turns of the positions; see cyclic_symmetry.h.
#include "systems/cyclic_symmetry.h"

namespace kavro {

std::vector<CyclicSymmetry> symmetriesWorthSearching(int numbers) {
    constexpr int ShortestCycle = 4;
    constexpr int MostFixed = 3;
    std::vector<CyclicSymmetry> found;
    for (int length = numbers; length >= ShortestCycle; --length)
        for (int cycles = 1; cycles * length <= numbers; ++cycles) {
            const int fixed = numbers - cycles * length;
            if (fixed <= MostFixed && fixed < length)
                found.push_back({length, cycles});
        }
    return found;
}

CyclicTurn::CyclicTurn(int numbers, CyclicSymmetry symmetry) : length_(symmetry.length) {
    const int turning = symmetry.length * symmetry.cycles;
    for (int position = 0; position < numbers; ++position) {
        if (position >= turning) {
            fixed_ |= bitOf(position);
            continue;
        }
        const int cycleStart = position - position % length_;
        next_[size_t(position)] = quint8(cycleStart + (position - cycleStart + 1) % length_);
    }
}

} // namespace kavro
