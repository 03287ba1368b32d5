// SPDX-License-Identifier: GPL-3.0-or-later
// The searches' turns; see part_search.h. Every bound is counted in moves and work, never read off
// the clock, so the same moves give the same wheel on any machine; the clock only ends the sequence.
#include "systems/part_search.h"

#include <algorithm>

namespace kavro {

namespace {

// One slice, in table look-ups: some hundredths of a second.
constexpr quint64 SliceWork = quint64(1) << 22;
// What a turned search may spend on one size before it gives up.
constexpr quint64 LevelWork = 64 * SliceWork;
// Turned searches keep a table of their own, about 16 bytes for each P-subset; beyond this many they
// are not made.
constexpr quint64 MostTurnedTable = quint64(1) << 20;

const LocalSearch::Report& noReport() {
    static const LocalSearch::Report none;
    return none;
}

} // namespace

PartSearch::PartSearch(const WheelShape& shape, quint64 seed)
    : shape_(shape), seed_(seed), bound_(coveringLowerBound(shape)), plain_(shape, seed) {}

PartSearch::~PartSearch() = default;

void PartSearch::start() {
    plain_.start();
    if (best_.empty())
        best_ = plain_.best();
}

std::uint64_t PartSearch::moves() const {
    std::uint64_t all = plain_.moves() + retiredMoves_;
    for (const Turned& turned : turned_)
        all += turned.search->moves();
    return all;
}

bool PartSearch::stopped(std::chrono::steady_clock::time_point deadline, std::uint64_t moves) const {
    return halted_ || best_.size() <= bound_ || (moves != 0 && this->moves() >= moves) ||
           std::chrono::steady_clock::now() >= deadline;
}

// A wheel a turned search found: the best if it is smaller, and the turned search aims lower still.
// False when it cannot.
bool PartSearch::takeTurned(Turned& turned) {
    SymmetricSearch& search = *turned.search;
    if (search.solved()) {
        std::vector<WheelMask> tickets = search.tickets();
        if (tickets.size() < best_.size()) {
            best_ = std::move(tickets);
            plain_.restartFrom(best_);
        }
    } else if (search.size() < best_.size()) {
        return search.work() - turned.levelStart < LevelWork;
    }
    turned.levelStart = search.work();
    return search.aimBelow(best_.size());
}

void PartSearch::improve(std::chrono::steady_clock::time_point deadline, std::uint64_t moves,
                         const LocalSearch::Report& report) {
    start();
    halted_ = false;
    if (!turnedMade_) {
        turnedMade_ = true;
        if (binomial(shape_.numbers, shape_.drawn) <= MostTurnedTable) {
            quint64 seed = seed_;
            for (const CyclicSymmetry& symmetry : symmetriesWorthSearching(shape_.numbers)) {
                auto search = std::make_unique<SymmetricSearch>(shape_, symmetry, ++seed);
                if (search->aimBelow(best_.size()))
                    turned_.push_back({std::move(search), 0});
            }
        }
    }
    // The moves left for one search, as a bound on its own moves.
    const auto boundFor = [&](std::uint64_t own) {
        return moves == 0 ? 0 : own + (moves - std::min(moves, this->moves()));
    };
    auto nextReport = std::chrono::steady_clock::now();
    while (!stopped(deadline, moves)) {
        for (size_t i = 0; i < turned_.size() && !stopped(deadline, moves);) {
            Turned& turned = turned_[i];
            turned.search->search(turned.search->work() + SliceWork, boundFor(turned.search->moves()), deadline);
            if (takeTurned(turned)) {
                ++i;
                continue;
            }
            retiredMoves_ += turned.search->moves();
            turned_.erase(turned_.begin() + qsizetype(i));
        }
        if (stopped(deadline, moves))
            break;
        // The local search does as much work in a round as the turned searches together.
        const quint64 plainWork = SliceWork * std::max<quint64>(1, turned_.size());
        plain_.improve(deadline, boundFor(plain_.moves()), noReport(), plain_.work() + plainWork);
        if (plain_.best().size() < best_.size())
            best_ = plain_.best();
        if (report && std::chrono::steady_clock::now() >= nextReport) {
            nextReport = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
            halted_ = !report(best_.size(), this->moves());
        }
    }
}

} // namespace kavro
