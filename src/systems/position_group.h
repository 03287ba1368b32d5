// SPDX-License-Identifier: GPL-3.0-or-later
// Groups of permutations of the positions 0..v-1 that many of the best wheels are made to keep: the
// turns of cycles of positions, and the positions taken as the points of a small affine space
// GF(q)^d (in copies, with a few positions left fixed) moved by its translations, and by a shear or a
// turn of the copies. A wheel that a group keeps is a union of orbits of tickets, which makes the
// search for it a problem about as many times smaller as the group has elements.
#pragma once

#include "systems/subset_masks.h"

#include <array>
#include <optional>
#include <vector>

namespace kavro {

using Permutation = std::array<quint8, 64>; // position -> position

class PositionGroup {
public:
    // Every element the generators make, or nullopt when there are more than `most`.
    static std::optional<PositionGroup> generated(int numbers, const std::vector<Permutation>& generators,
                                                  size_t most);

    size_t order() const { return elements_.size(); }
    const std::vector<Permutation>& elements() const { return elements_; }
    WheelMask apply(size_t element, WheelMask mask) const {
        const Permutation& moved = elements_[element];
        WheelMask image = 0;
        for (WheelMask rest = mask; rest; rest &= rest - 1)
            image |= bitOf(moved[size_t(std::countr_zero(rest))]);
        return image;
    }

private:
    std::vector<Permutation> elements_; // the identity first
};

// The groups worth searching on v positions, the largest first (the smallest problems); each is
// worth a try since which of them keeps a good wheel depends on the shape.
std::vector<PositionGroup> groupsWorthSearching(int numbers);

} // namespace kavro
