// SPDX-License-Identifier: GPL-3.0-or-later
// Stepping through the ways to pick some of `count` items, as ascending positions in lexicographic order.
#pragma once

#include <span>

namespace kavro {

// Moves `pick` (ascending positions in 0..count-1) to the next pick; false after the last one.
inline bool nextPick(std::span<int> pick, int count) {
    const int size = int(pick.size());
    int i = size - 1;
    while (i >= 0 && pick[size_t(i)] == count - size + i)
        --i;
    if (i < 0)
        return false;
    ++pick[size_t(i)];
    for (int j = i + 1; j < size; ++j)
        pick[size_t(j)] = pick[size_t(j - 1)] + 1;
    return true;
}

} // namespace kavro
