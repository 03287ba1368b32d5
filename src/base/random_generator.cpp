// SPDX-License-Identifier: GPL-3.0-or-later
// The clock-seeded generator.
#include "base/random_generator.h"

#include <chrono>
#include <cstdint>

namespace kavro {

void ClockSeededGenerator::seedFromClock() {
    // Nanoseconds, so that two trials in quick succession still start from different seeds.
    const auto ticks = std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    std::seed_seq seed{std::uint32_t(ticks), std::uint32_t(ticks >> 32)};
    engine_.seed(seed);
}

int ClockSeededGenerator::below(int bound) {
    return std::uniform_int_distribution<int>(0, bound - 1)(engine_);
}

} // namespace kavro
