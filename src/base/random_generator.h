// SPDX-License-Identifier: GPL-3.0-or-later
// The pseudo-random generator behind the random trial: seeded from the clock, drawing integers
// uniformly below a bound. The trial reaches it through the interface so that a test can script it.
#pragma once

#include <random>

namespace kavro {

class RandomGenerator {
public:
    virtual ~RandomGenerator() = default;

    virtual void seedFromClock() = 0;
    // An integer drawn uniformly from 0..bound - 1; `bound` is at least 1.
    virtual int below(int bound) = 0;
};

class ClockSeededGenerator final : public RandomGenerator {
public:
    void seedFromClock() override;
    int below(int bound) override;

private:
    std::mt19937 engine_;
};

} // namespace kavro
