// SPDX-License-Identifier: GPL-3.0-or-later
// The search for a wheel made of whole orbits of a turn (see cyclic_symmetry.h): annealing over a
// few base tickets, with the P-subsets counted by orbit, so that one move changes a whole orbit of
// tickets at the cost of changing one.
#pragma once

#include "systems/covering_search.h"
#include "systems/cyclic_symmetry.h"

#include <chrono>
#include <vector>

namespace kavro {

class SymmetricSearch {
public:
    SymmetricSearch(const WheelShape& shape, CyclicSymmetry symmetry, quint64 seed);

    // Takes as many random base tickets as a wheel of fewer than `most` tickets allows, or gives up
    // the base tickets that cost least until the wheel is that small; false when it cannot be.
    bool aimBelow(size_t most);
    // Moves until the base tickets make a wheel, or `work` (table look-ups, in all), `moves` (in all;
    // 0: no bound) or the deadline is reached.
    void search(quint64 work, std::uint64_t moves, std::chrono::steady_clock::time_point deadline);

    bool solved() const { return uncovered_.empty(); }
    // The wheel: every image of every base ticket, once each.
    std::vector<WheelMask> tickets() const;
    size_t size() const { return tickets().size(); }
    std::uint64_t moves() const { return moves_; }
    quint64 work() const { return work_; }

private:
    struct Change {
        quint32 orbit;
        int by;
    };

    template <typename F> void forEachMet(WheelMask ticket, F&& f) const;
    template <typename F> void forEachSwapped(WheelMask ticket, int x, int y, F&& f) const;
    void addCount(quint32 orbit, int by);
    void changeBase(size_t index, WheelMask ticket);
    void gather(quint32 orbit, int by);
    long gatheredCost() const;
    void dropCheapest();
    void move();

    const int v_, k_, t_, p_;
    const WheelMask all_;
    const CyclicTurn turn_;
    const SubsetRanks ranks_;
    const quint64 bound_;
    std::vector<quint32> orbitOf_;   // by the rank of a P-subset
    std::vector<quint32> orbitRank_; // by orbit: the rank of its first P-subset
    std::vector<quint32> orbitSize_; // by orbit
    std::vector<qint32> counts_;     // by orbit: base tickets' P-subsets in it that they meet in T
    std::vector<qint32> places_;     // by orbit: its place in uncovered_, or -1
    std::vector<quint32> uncovered_; // orbits
    std::vector<WheelMask> base_;
    SplitMix random_;
    std::uint64_t moves_ = 0;
    quint64 work_ = 0;
    // What a swap changes, gathered by orbit.
    std::vector<quint32> stamps_;
    quint32 stamp_ = 0;
    std::vector<Change> changes_;
    std::vector<qint32> changeAt_; // by orbit: its place in changes_ under the current stamp
    std::vector<WheelMask> images_;
    std::vector<std::pair<quint32, WheelMask>> candidates_;
};

} // namespace kavro
