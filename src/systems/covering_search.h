// SPDX-License-Identifier: GPL-3.0-or-later
// The search for a small set of tickets on v chosen numbers such that any P of them that are drawn
// meet some ticket in at least T numbers. Where it is smaller, the numbers are split in two parts so
// that any P drawn hold P1 of the first part or P2 of the second, and a wheel is searched on each
// (each part by a PartSearch: a local search and the wheels that groups of its numbers keep).
#pragma once

#include "archive/exact_chance.h"
#include "systems/subset_masks.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace kavro {

// The most tickets a wheel is made of; a shape whose lower bound is above it is refused.
inline constexpr quint64 MostWheelTickets = 100000;

struct WheelShape {
    int numbers = 0;    // v, the numbers the tickets are made of
    int ticketSize = 0; // K, the numbers on a ticket
    int guarantee = 0;  // T, numbers met on some ticket ...
    int drawn = 0;      // P, ... whenever this many of the v numbers are drawn
};

// Why `shape` cannot be searched, or empty: 2 <= T <= P <= K < v <= MostWheelNumbers, and a
// lower bound of at most MostWheelTickets.
QString wheelShapeError(const WheelShape& shape);

struct SearchLimits {
    double seconds = 5;
    // Moves of all the searches of each part; 0 leaves only the time bound. A test fixes the moves so
    // that the result does not depend on the machine's speed.
    std::uint64_t moves = 0;
    // The start of the one random sequence the search follows.
    quint64 seed = 0x4B4156524F5731ull;
    // A wheel whose first valid set holds more tickets than this is not made.
    size_t mostTickets = MostWheelTickets;
};

struct SearchProgress {
    int bestSize = 0;   // the smallest valid set found so far
    double elapsed = 0; // seconds
    double seconds = 0; // the time bound
    std::uint64_t moves = 0;
    // The smallest valid set itself, in the order FindCovering (or MakeWheel) returns it, when it is
    // new since the last report (so at the first report too); empty otherwise.
    std::vector<WheelMask> tickets;
};

// Called now and then on the thread that runs the search; returning false stops it with the best
// set found so far.
using SearchProgressCallback = std::function<bool(const SearchProgress&)>;

struct CoveringResult {
    std::vector<WheelMask> tickets; // bit i: the i-th of the v numbers; sorted
    // Where the first valid set already holds more than the limits' most tickets the search ends
    // there: its size, and no tickets. 0 otherwise.
    size_t overSize = 0;
    bool smallest = false; // the size meets a lower bound, so no smaller set exists
    std::uint64_t moves = 0;
    // The start of the one random sequence the search follows.
    quint64 seed = 0x4B4156524F5731ull;
};

// The search follows one fixed sequence of moves from a fixed seed and returns the smallest valid
// set met along it; the limits only cut the sequence short. So the same shape gives the same set for
// the same number of moves, and a longer time bound can only give a set of equal or smaller size.
CoveringResult FindCovering(const WheelShape& shape, const SearchLimits& limits,
                            const SearchProgressCallback& progress = {});

// A number no set for `shape` can be smaller than: the Schönheim bound when T = P, otherwise the
// P-subsets divided by the most that one ticket can meet.
quint64 coveringLowerBound(const WheelShape& shape);

} // namespace kavro

namespace kavro {

// A wheel on chosen numbers: the search's tickets with positions turned into the numbers.
struct Wheel {
    std::vector<quint64> tickets; // bit n for number n, in the order the tickets are written
    bool smallest = false;
    size_t overSize = 0; // as CoveringResult's
    // Set where the search's wheel failed the check that every wheel goes through before it is
    // shown: the fault, in words; then it holds no tickets.
    QString failure = {};
};

// Why a wheel whose first valid set held `overSize` tickets is not made.
QString wheelSizeError(size_t overSize);

// `chosen` holds the v numbers (bit n for number n); the shape must pass wheelShapeError. Every wheel
// it returns or reports has been checked to keep its promise; a report's wheel may be left out (the
// size still given) where checking each would cost the search too much of its time.
Wheel MakeWheel(quint64 chosen, int ticketSize, int guarantee, int drawn, const SearchLimits& limits,
                const SearchProgressCallback& progress = {});

} // namespace kavro
