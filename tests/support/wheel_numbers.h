// SPDX-License-Identifier: GPL-3.0-or-later
// The wheel tests' numbers: a search's positions 0..v-1 as the numbers 1..v.
#pragma once

#include "archive/drawing_masks.h"
#include "systems/subset_masks.h"

#include <vector>

namespace kavro::test {

inline NumberMask firstNumbers(int v) { return ((NumberMask(1) << v) - 1) << 1; }

inline std::vector<NumberMask> asNumbers(const std::vector<WheelMask>& tickets) {
    std::vector<NumberMask> masks;
    for (WheelMask ticket : tickets)
        masks.push_back(NumberMask(ticket) << 1);
    return masks;
}

} // namespace kavro::test
