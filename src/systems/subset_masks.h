// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers as positions 0..v-1 of a 64-bit mask, subsets of them by their colex rank, and the one
// random sequence the wheel search draws from.
#pragma once

#include "archive/exact_chance.h"

#include <QtGlobal>

#include <array>
#include <bit>
#include <span>

#include "systems/next_pick.h"

namespace kavro {

using WheelMask = quint64;

// The most numbers a wheel is built on: every number of the largest game.
inline constexpr int MostWheelNumbers = 49;
// The most numbers in a P-subset or on a ticket.
inline constexpr int MostPicked = 6;

// A small, fast generator with the same sequence on every machine and library.
class SplitMix {
public:
    explicit SplitMix(quint64 seed) : state_(seed) {}
    quint64 next() {
        quint64 z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform enough below `bound` (at most some millions here).
    quint32 below(quint32 bound) { return quint32((next() >> 32) * bound >> 32); }
    double unit() { return double(next() >> 11) * 0x1.0p-53; }

private:
    quint64 state_;
};

// The i-th set bit of `mask`, counting from 0.
inline int nthBit(WheelMask mask, quint32 i) {
    for (; i > 0; --i)
        mask &= mask - 1;
    return std::countr_zero(mask);
}

inline WheelMask bitOf(int position) { return WheelMask(1) << position; }

// Calls f(subset) for every subset of `pool` with `size` bits.
template <typename F> void forEachSubset(WheelMask pool, int size, F&& f) {
    if (size == 0) {
        f(WheelMask(0));
        return;
    }
    std::array<int, 64> positions; // only the first `count` are read
    int count = 0;
    for (WheelMask rest = pool; rest; rest &= rest - 1)
        positions[size_t(count++)] = std::countr_zero(rest);
    if (size > count)
        return;
    std::array<int, 8> pick{};
    for (int i = 0; i < size; ++i)
        pick[size_t(i)] = i;
    do {
        WheelMask subset = 0;
        for (int i = 0; i < size; ++i)
            subset |= bitOf(positions[size_t(pick[size_t(i)])]);
        f(subset);
    } while (nextPick(std::span(pick.data(), size_t(size)), count));
}

// The colex rank of a subset: sum of C(position, i) over its positions in ascending order, i from 1.
class SubsetRanks {
public:
    SubsetRanks() {
        for (int n = 0; n <= MostWheelNumbers; ++n)
            for (int k = 0; k <= MostPicked; ++k)
                choose_[size_t(n)][size_t(k)] = quint32(binomial(n, k));
    }
    quint32 choose(int n, int k) const { return choose_[size_t(n)][size_t(k)]; }
    quint32 rank(WheelMask subset) const {
        quint32 value = 0;
        int i = 1;
        for (; subset; subset &= subset - 1)
            value += choose_[size_t(std::countr_zero(subset))][size_t(i++)];
        return value;
    }
    // The subset of `size` of the positions 0..v-1 with the rank `value`.
    WheelMask unrank(quint32 value, int v, int size) const {
        WheelMask subset = 0;
        int position = v - 1;
        for (int i = size; i >= 1; --i) {
            while (choose_[size_t(position)][size_t(i)] > value)
                --position;
            value -= choose_[size_t(position)][size_t(i)];
            subset |= bitOf(position);
            --position;
        }
        return subset;
    }

private:
    std::array<std::array<quint32, MostPicked + 1>, MostWheelNumbers + 1> choose_{};
};

} // namespace kavro
