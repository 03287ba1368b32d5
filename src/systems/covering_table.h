// SPDX-License-Identifier: GPL-3.0-or-later
// What a set of tickets covers: for each P-subset of the v numbers, by its colex rank, how many
// tickets meet it in T or more numbers; the uncovered ones in a list with their places, so picking
// one at random and updating the count of them are O(1). Tickets are added, removed and changed by
// one swap of a number, and each change updates the counts it touches.
#pragma once

#include "systems/covering_search.h"
#include "systems/subset_masks.h"

#include <vector>

namespace kavro {

// The change a swap makes to what is uncovered.
struct SwapCost {
    long weighted = 0; // in weight
    long plain = 0;    // in P-subsets
};

class CoveringTable {
public:
    explicit CoveringTable(const WheelShape& shape);

    const int v, k, t, p;
    const WheelMask all; // the v positions
    const SubsetRanks ranks;

    std::vector<WheelMask> tickets;
    std::vector<quint32> counts;  // by rank: the tickets that meet the P-subset in T or more
    std::vector<int> places;      // by rank: its place in uncovered, or -1
    std::vector<int> uncovered;   // ranks
    std::vector<quint32> weights; // by rank, when weighted
    bool weighted = false;        // whether swaps are judged by weight

    long weightOf(quint32 rank) const { return weighted ? long(weights[rank]) : 1; }
    WheelMask subsetAt(quint32 rank) const { return ranks.unrank(rank, v, p); }

    // Holds `tickets` in place of the tickets held.
    void reset(const std::vector<WheelMask>& tickets);
    void add(WheelMask ticket);
    // Lists the uncovered P-subsets and their places anew from the counts, where these were set apart
    // from the list.
    void listUncovered();
    void removeAt(size_t index);
    void makeSwap(size_t index, int x, int y);
    // The change in uncovered P-subsets, and in their weight, if `ticket` gives up number x for y.
    SwapCost swapCost(WheelMask ticket, int x, int y) const;
    // The P-subsets a ticket meets in T or more numbers, apart from any other ticket.
    quint64 metPerTicket() const;

    // Every P-subset that `ticket` meets in T or more numbers.
    template <typename F> void forEachMet(WheelMask ticket, F&& f) const {
        for (int j = t; j <= std::min(k, p); ++j)
            forEachSubset(ticket, j, [&](WheelMask inside) {
                forEachSubset(all & ~ticket, p - j,
                              [&](WheelMask outside) { f(ranks.rank(inside | outside)); });
            });
    }

private:
    void cover(quint32 rank) {
        if (counts[rank]++ == 0) {
            const int place = places[rank];
            const int last = uncovered.back();
            uncovered[size_t(place)] = last;
            places[size_t(last)] = place;
            uncovered.pop_back();
            places[rank] = -1;
        }
    }
    void uncover(quint32 rank) {
        if (--counts[rank] == 0) {
            places[rank] = int(uncovered.size());
            uncovered.push_back(int(rank));
        }
    }

    // The P-subsets `ticket` stops and starts meeting in T numbers when it gives up x for y: those
    // made of x or y, a (T-1)-subset of the ticket without x, and a (P-T)-subset of the rest.
    template <typename F> void forEachSwapped(WheelMask ticket, int x, int y, F&& f) const {
        const WheelMask xBit = bitOf(x);
        const WheelMask yBit = bitOf(y);
        forEachSubset(ticket & ~xBit, t - 1, [&](WheelMask part) {
            forEachSubset(all & ~ticket & ~yBit, p - t, [&](WheelMask rest) {
                f(ranks.rank(part | rest | xBit), ranks.rank(part | rest | yBit));
            });
        });
    }
};

} // namespace kavro
