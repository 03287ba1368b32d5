// SPDX-License-Identifier: GPL-3.0-or-later
// A turn of the positions 0..v-1: `cycles` cycles of `length` consecutive positions each move one
// place on, the positions after them stay. A wheel made of whole orbits of a turn is described by a
// few base tickets, and the P-subsets it must meet fall into orbits too, so a search over the base
// tickets works on a problem about `length` times smaller; many of the best wheels have such a turn.
#pragma once

#include "systems/subset_masks.h"

#include <vector>

namespace kavro {

struct CyclicSymmetry {
    int length = 0; // of each cycle, at least 2
    int cycles = 0; // at least 1; length · cycles <= v
};

// The turns worth searching on v positions: cycles of 4 or more positions with at most 3 positions
// left fixed, and fewer fixed than each cycle holds. Longer cycles first.
std::vector<CyclicSymmetry> symmetriesWorthSearching(int numbers);

class CyclicTurn {
public:
    CyclicTurn(int numbers, CyclicSymmetry symmetry);

    int length() const { return length_; }
    WheelMask turned(WheelMask mask) const {
        WheelMask image = mask & fixed_;
        for (WheelMask rest = mask & ~fixed_; rest; rest &= rest - 1)
            image |= bitOf(next_[size_t(std::countr_zero(rest))]);
        return image;
    }
    // The distinct images of `ticket` under the powers of the turn, itself first.
    void orbit(WheelMask ticket, std::vector<WheelMask>& images) const {
        images.clear();
        WheelMask image = ticket;
        do {
            images.push_back(image);
            image = turned(image);
        } while (image != ticket);
    }

private:
    int length_;
    WheelMask fixed_ = 0;
    std::array<quint8, 64> next_{};
};

} // namespace kavro
