// SPDX-License-Identifier: GPL-3.0-or-later
// The search for one wheel on its own numbers: the local search over all its tickets, and beside it
// searches for wheels made of whole orbits of turns of the numbers, which find the best wheels of
// many shapes in moments. They take turns in slices of equal work, in a fixed order; a wheel one of
// them finds smaller than the best is where the local search goes on from.
#pragma once

#include "systems/local_search.h"
#include "systems/symmetric_search.h"

#include <memory>

namespace kavro {

class PartSearch {
public:
    PartSearch(const WheelShape& shape, quint64 seed);
    ~PartSearch();

    // The greedy cover, the first valid set.
    void start();
    // As LocalSearch::improve: the moves of all the searches count.
    void improve(std::chrono::steady_clock::time_point deadline, std::uint64_t moves,
                 const LocalSearch::Report& report);

    const std::vector<WheelMask>& best() const { return best_; }
    std::uint64_t moves() const;
    bool smallest() const { return best_.size() <= bound_; }

private:
    struct Turned {
        std::unique_ptr<SymmetricSearch> search;
        quint64 levelStart = 0; // its work when it last aimed lower
    };

    bool takeTurned(Turned& turned);
    bool stopped(std::chrono::steady_clock::time_point deadline, std::uint64_t moves) const;

    const WheelShape shape_;
    const quint64 seed_;
    const quint64 bound_;
    LocalSearch plain_;
    std::vector<Turned> turned_;
    std::uint64_t retiredMoves_ = 0; // of the turned searches given up
    bool turnedMade_ = false;
    bool halted_ = false; // by the report
    std::vector<WheelMask> best_;
};

} // namespace kavro
