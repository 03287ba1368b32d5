// SPDX-License-Identifier: GPL-3.0-or-later
// A base ticket meets the P-subsets of an orbit as often, counted over its images, as its images
// meet the orbit's first P-subset; so counting, for each orbit, the P-subsets in it that the base
// tickets themselves meet in T numbers tells which orbits the wheel leaves unmet, and a swap in a
// base ticket changes the counts of the orbits of the P-subsets that the swap alone changes.
// A move takes an unmet orbit, a base ticket that meets one of its P-subsets in the most numbers and
// swaps one of the ticket's numbers outside that P-subset for one inside; a swap that leaves more
// unmet is still taken with the chance exp(-more / temperature), the temperature falling from the
// weight of a whole orbit to a twentieth of it over each run of moves, then starting again.
#include "systems/symmetric_search.h"

#include <algorithm>
#include <cmath>

namespace kavro {

namespace {

constexpr std::uint64_t RunMoves = 500000;
constexpr double Cooling = 0.05; // the temperature at the end of a run, against its start

} // namespace

SymmetricSearch::SymmetricSearch(const WheelShape& shape, CyclicSymmetry symmetry, quint64 seed)
    : v_(shape.numbers), k_(shape.ticketSize), t_(shape.guarantee), p_(shape.drawn),
      all_(v_ == 64 ? ~WheelMask(0) : (WheelMask(1) << v_) - 1), turn_(v_, symmetry),
      bound_(coveringLowerBound(shape)), orbitOf_(size_t(binomial(v_, p_)), ~quint32(0)), random_(seed) {
    for (size_t rank = 0; rank < orbitOf_.size(); ++rank) {
        if (orbitOf_[rank] != ~quint32(0))
            continue;
        const quint32 orbit = quint32(orbitRank_.size());
        turn_.orbit(ranks_.unrank(quint32(rank), v_, p_), images_);
        for (WheelMask subset : images_)
            orbitOf_[ranks_.rank(subset)] = orbit;
        orbitRank_.push_back(quint32(rank));
        orbitSize_.push_back(quint32(images_.size()));
    }
    const size_t orbits = orbitRank_.size();
    counts_.assign(orbits, 0);
    places_.resize(orbits);
    uncovered_.resize(orbits);
    for (size_t orbit = 0; orbit < orbits; ++orbit) {
        places_[orbit] = qint32(orbit);
        uncovered_[orbit] = quint32(orbit);
    }
    stamps_.assign(orbits, 0);
    changeAt_.assign(orbits, 0);
}

template <typename F> void SymmetricSearch::forEachMet(WheelMask ticket, F&& f) const {
    for (int j = t_; j <= std::min(k_, p_); ++j)
        forEachSubset(ticket, j, [&](WheelMask inside) {
            forEachSubset(all_ & ~ticket, p_ - j, [&](WheelMask outside) { f(ranks_.rank(inside | outside)); });
        });
}

// The P-subsets `ticket` stops and starts meeting in T numbers when it gives up x for y.
template <typename F> void SymmetricSearch::forEachSwapped(WheelMask ticket, int x, int y, F&& f) const {
    forEachSubset(ticket & ~bitOf(x), t_ - 1, [&](WheelMask part) {
        forEachSubset(all_ & ~ticket & ~bitOf(y), p_ - t_, [&](WheelMask rest) {
            f(ranks_.rank(part | rest | bitOf(x)), ranks_.rank(part | rest | bitOf(y)));
        });
    });
}

void SymmetricSearch::addCount(quint32 orbit, int by) {
    const qint32 before = counts_[orbit];
    counts_[orbit] += by;
    if (before == 0 && counts_[orbit] > 0) {
        const qint32 place = places_[orbit];
        const quint32 last = uncovered_.back();
        uncovered_[size_t(place)] = last;
        places_[last] = place;
        uncovered_.pop_back();
        places_[orbit] = -1;
    } else if (before > 0 && counts_[orbit] == 0) {
        places_[orbit] = qint32(uncovered_.size());
        uncovered_.push_back(orbit);
    }
}

void SymmetricSearch::changeBase(size_t index, WheelMask ticket) {
    if (index < base_.size())
        forEachMet(base_[index], [&](quint32 rank) { addCount(orbitOf_[rank], -1); });
    else
        base_.push_back(0);
    base_[index] = ticket;
    if (ticket)
        forEachMet(ticket, [&](quint32 rank) { addCount(orbitOf_[rank], 1); });
    else
        base_.erase(base_.begin() + qsizetype(index));
}

void SymmetricSearch::gather(quint32 orbit, int by) {
    if (stamps_[orbit] != stamp_) {
        stamps_[orbit] = stamp_;
        changeAt_[orbit] = qint32(changes_.size());
        changes_.push_back({orbit, by});
    } else {
        changes_[size_t(changeAt_[orbit])].by += by;
    }
}

// The P-subsets that the gathered changes leave unmet, less those they meet anew.
long SymmetricSearch::gatheredCost() const {
    long cost = 0;
    for (const Change& change : changes_) {
        const qint32 before = counts_[change.orbit];
        const qint32 after = before + change.by;
        if (before > 0 && after == 0)
            cost += long(orbitSize_[change.orbit]);
        else if (before == 0 && after > 0)
            cost -= long(orbitSize_[change.orbit]);
    }
    return cost;
}

// The base ticket whose orbit alone meets the fewest P-subsets.
void SymmetricSearch::dropCheapest() {
    size_t cheapest = 0;
    long fewest = -1;
    for (size_t i = 0; i < base_.size(); ++i) {
        ++stamp_;
        changes_.clear();
        forEachMet(base_[i], [&](quint32 rank) { gather(orbitOf_[rank], -1); });
        const long cost = gatheredCost();
        if (fewest < 0 || cost < fewest) {
            fewest = cost;
            cheapest = i;
        }
    }
    changeBase(cheapest, 0);
}

bool SymmetricSearch::aimBelow(size_t most) {
    if (most <= bound_)
        return false;
    if (base_.empty()) {
        const size_t count = (most - 1) / size_t(turn_.length());
        if (count * size_t(turn_.length()) < bound_)
            return false;
        while (base_.size() < count) {
            WheelMask ticket = 0;
            while (std::popcount(ticket) < k_)
                ticket |= bitOf(int(random_.below(quint32(v_))));
            changeBase(base_.size(), ticket);
        }
    }
    while (!base_.empty() && size() >= most)
        dropCheapest();
    return !base_.empty();
}

std::vector<WheelMask> SymmetricSearch::tickets() const {
    std::vector<WheelMask> all;
    std::vector<WheelMask> images;
    for (WheelMask ticket : base_) {
        turn_.orbit(ticket, images);
        all.insert(all.end(), images.begin(), images.end());
    }
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

void SymmetricSearch::search(quint64 work, std::uint64_t moves, std::chrono::steady_clock::time_point deadline) {
    for (quint64 checked = work_; !solved() && work_ < work && (moves == 0 || moves_ < moves);) {
        if (work_ - checked > 1000000) {
            checked = work_;
            if (std::chrono::steady_clock::now() >= deadline)
                break;
        }
        move();
    }
}

void SymmetricSearch::move() {
    ++moves_;
    const quint32 target = uncovered_[random_.below(quint32(uncovered_.size()))];
    turn_.orbit(ranks_.unrank(orbitRank_[target], v_, p_), images_);
    candidates_.clear();
    int most = -1;
    for (WheelMask subset : images_)
        for (quint32 i = 0; i < base_.size(); ++i) {
            const int met = std::popcount(base_[i] & subset);
            if (met > most) {
                most = met;
                candidates_.clear();
            }
            if (met == most)
                candidates_.push_back({i, subset});
        }
    work_ += images_.size() * base_.size() / 8 + 1;
    const auto [index, subset] = candidates_[random_.below(quint32(candidates_.size()))];
    const WheelMask ticket = base_[index];
    // The ticket meets the unmet P-subset in fewer than T numbers, so both sets are not empty.
    const WheelMask outs = ticket & ~subset;
    const WheelMask ins = subset & ~ticket;
    const int x = nthBit(outs, random_.below(quint32(std::popcount(outs))));
    const int y = nthBit(ins, random_.below(quint32(std::popcount(ins))));

    ++stamp_;
    changes_.clear();
    forEachSwapped(ticket, x, y, [&](quint32 lost, quint32 gained) {
        gather(orbitOf_[lost], -1);
        gather(orbitOf_[gained], 1);
        work_ += 2;
    });
    const long cost = gatheredCost();
    if (cost > 0) {
        const double phase = double(moves_ % RunMoves) / double(RunMoves);
        const double temperature = double(turn_.length()) * std::pow(Cooling, phase);
        if (random_.unit() >= std::exp(-double(cost) / temperature))
            return;
    }
    for (const Change& change : changes_)
        addCount(change.orbit, change.by);
    base_[index] = (ticket & ~bitOf(x)) | bitOf(y);
}

} // namespace kavro
