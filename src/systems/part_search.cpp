// SPDX-License-Identifier: GPL-3.0-or-later
// The searches' turns; see part_search.h. Every bound is counted in moves and work, never read off
// the clock.
#include "systems/part_search.h"

#include <algorithm>

namespace kavro {

namespace {

// One slice, in table look-ups: some hundredths of a second. A group's slice also ends after so many
// steps, which on few numbers cost next to nothing, so that a bound on moves is shared out fairly.
constexpr quint64 SliceWork = quint64(1) << 22;
constexpr std::uint64_t SliceSteps = 4096;
// The slices a group's search, and a local search from a group's wheel, may take without finding a
// smaller wheel before they give up.
constexpr int FruitlessSlices = 64;
// The groups' searches only pay where the numbers have no more P-subsets and tickets than this.
constexpr quint64 MostGroupSubsets = 2000000;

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
    std::uint64_t all = plain_.moves() + movesGone_ + (group_ ? group_->moves() : 0);
    for (const auto& polished : polished_)
        all += polished->search->moves();
    return all;
}

bool PartSearch::stopped(std::chrono::steady_clock::time_point deadline, std::uint64_t moves) const {
    return halted_ || best_.size() <= bound_ || (moves != 0 && this->moves() >= moves) ||
           std::chrono::steady_clock::now() >= deadline;
}

// The moves left of `moves` in all, as a bound on the own moves `own` of one search; 0: no bound.
std::uint64_t PartSearch::boundFor(std::uint64_t own, std::uint64_t moves) const {
    return moves == 0 ? 0 : own + (moves - std::min(moves, this->moves()));
}

void PartSearch::offer(const std::vector<WheelMask>& tickets) {
    if (tickets.size() < best_.size())
        best_ = tickets;
}

// One slice of the group searched now, the next group's made when there is none. Each smaller wheel
// it finds is where its local search starts again, unless that one has found a smaller one.
void PartSearch::runGroup(std::chrono::steady_clock::time_point deadline, std::uint64_t moves) {
    while (!group_ && !groups_.empty()) {
        group_ = std::make_unique<OrbitCover>(shape_, groups_.back(), seed_ + groups_.size());
        groups_.pop_back();
        groupSize_ = 0;
        groupFruitless_ = 0;
        groupPolished_ = nullptr;
        if (!group_->usable())
            group_.reset();
    }
    if (!group_)
        return;
    const std::uint64_t bound = boundFor(group_->moves(), moves);
    const std::uint64_t sliceEnd = group_->moves() + SliceSteps;
    group_->search(group_->work() + SliceWork, bound == 0 ? sliceEnd : std::min(bound, sliceEnd), deadline);
    ++groupFruitless_;
    const std::vector<WheelMask>& found = group_->best();
    if (!found.empty() && (groupSize_ == 0 || found.size() < groupSize_)) {
        groupSize_ = found.size();
        groupFruitless_ = 0;
        offer(found);
        if (!groupPolished_) {
            polished_.push_back(std::make_unique<Polished>());
            groupPolished_ = polished_.back().get();
            groupPolished_->search = std::make_unique<LocalSearch>(shape_, seed_ + 1 + groups_.size());
        }
        if (groupPolished_->size == 0 || found.size() < groupPolished_->size) {
            groupPolished_->search->restartFrom(found);
            groupPolished_->size = found.size();
            groupPolished_->fruitless = 0;
        }
    }
    if (groupFruitless_ >= FruitlessSlices) {
        movesGone_ += group_->moves();
        group_.reset();
        groupPolished_ = nullptr;
    }
}

// One slice of a local search from a group's wheel; false when it gives up.
bool PartSearch::runPolished(Polished& polished, std::chrono::steady_clock::time_point deadline,
                             std::uint64_t moves, const LocalSearch::Report& report) {
    LocalSearch& search = *polished.search;
    search.improve(deadline, boundFor(search.moves(), moves), report, search.work() + SliceWork);
    ++polished.fruitless;
    if (search.best().size() < polished.size) {
        polished.size = search.best().size();
        polished.fruitless = 0;
        offer(search.best());
    }
    return !search.smallest() && polished.fruitless < FruitlessSlices;
}

void PartSearch::improve(std::chrono::steady_clock::time_point deadline, std::uint64_t moves,
                         const LocalSearch::Report& report) {
    start();
    halted_ = false;
    if (!groupsMade_) {
        groupsMade_ = true;
        if (binomial(shape_.numbers, shape_.drawn) <= MostGroupSubsets &&
            binomial(shape_.numbers, shape_.ticketSize) <= MostGroupSubsets) {
            groups_ = groupsWorthSearching(shape_.numbers);
            std::reverse(groups_.begin(), groups_.end());
        }
    }
    // The local searches report as they go, as the best of the part.
    const LocalSearch::Report searchReport = [&](size_t, std::uint64_t) {
        halted_ = halted_ || (report && !report(best_.size(), this->moves()));
        return !halted_;
    };
    auto nextReport = std::chrono::steady_clock::now();
    const auto reportNow = [&] {
        if (report && !halted_ && std::chrono::steady_clock::now() >= nextReport) {
            nextReport = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
            halted_ = !report(best_.size(), this->moves());
        }
    };
    while (!stopped(deadline, moves)) {
        quint64 slices = 0;
        if (group_ || !groups_.empty()) {
            ++slices;
            runGroup(deadline, moves);
            reportNow();
        }
        for (size_t i = 0; i < polished_.size() && !stopped(deadline, moves);) {
            ++slices;
            const bool goesOn = runPolished(*polished_[i], deadline, moves, searchReport);
            reportNow();
            if (goesOn) {
                ++i;
                continue;
            }
            if (groupPolished_ == polished_[i].get())
                groupPolished_ = nullptr;
            movesGone_ += polished_[i]->search->moves();
            polished_.erase(polished_.begin() + qsizetype(i));
        }
        if (stopped(deadline, moves))
            break;
        // The local search from the greedy cover does as much work in a round as all the others.
        plain_.improve(deadline, boundFor(plain_.moves(), moves), searchReport,
                       plain_.work() + SliceWork * std::max<quint64>(1, slices));
        offer(plain_.best());
        reportNow();
    }
}

} // namespace kavro
