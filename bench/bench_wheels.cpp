// SPDX-License-Identifier: GPL-3.0-or-later
// The wheel search against the best known sizes for tickets of six numbers, each row run for its
// own time and checked by the exact checker; and the checker against a plain scan of every ticket for
// every subset, and on all 49 numbers.
#include "bench_ratio.h"
#include "systems/covering_check.h"
#include "systems/covering_search.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace kavro;

namespace {

struct Known {
    int numbers;
    int guarantee;
    int drawn;
    int bestKnown;  // the smallest wheel published for this shape with k = 6
    int most;       // the size aimed for
    double seconds; // the time given to the search
};

constexpr Known Targets[] = {
    {19, 3, 3, 60, 63, 60},    {20, 3, 3, 71, 74, 60},   {21, 3, 3, 77, 80, 60}, {22, 3, 3, 77, 80, 60},
    {14, 4, 4, 80, 88, 60},    {15, 4, 4, 112, 123, 60}, {16, 4, 4, 152, 167, 60},
    {27, 3, 4, 86, 95, 60},    {18, 4, 6, 42, 50, 60},   {49, 3, 6, 163, 175, 600},
};

struct Reached {
    const Known* known;
    size_t size;
    bool valid;
    double seconds;
};

std::vector<Reached>& reached() {
    static std::vector<Reached> all;
    return all;
}

std::vector<NumberMask> asNumbers(const std::vector<WheelMask>& tickets) {
    std::vector<NumberMask> masks;
    for (WheelMask ticket : tickets)
        masks.push_back(NumberMask(ticket) << 1); // positions 0..v-1 as numbers 1..v
    return masks;
}

void wheelRow(benchmark::State& state, const Known* known) {
    const WheelShape shape{known->numbers, 6, known->guarantee, known->drawn};
    CoveringResult result;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        result = FindCovering(shape, SearchLimits{known->seconds, 0});
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const NumberMask chosen = ((NumberMask(1) << known->numbers) - 1) << 1;
    const bool valid =
        CheckCovering(asNumbers(result.tickets), chosen, known->guarantee, known->drawn).holds();
    reached().push_back({known, result.tickets.size(), valid, seconds});
    state.counters["size"] = double(result.tickets.size());
    state.counters["ratio"] = double(result.tickets.size()) / known->bestKnown;
}

const int registered = [] {
    for (const Known& known : Targets) {
        const std::string name = "BM_Wheel/" + std::to_string(known.guarantee) + "_if_" +
                                 std::to_string(known.drawn) + "_on_" + std::to_string(known.numbers);
        benchmark::RegisterBenchmark(name.c_str(), wheelRow, &known)->Iterations(1)->Unit(benchmark::kSecond);
    }
    return 0;
}();

// "3 if 6" on 34 numbers: 1 344 904 P-subsets, against 40 tickets that leave some of them unmet.
constexpr int CheckNumbers = 34;
constexpr int CheckDrawn = 6;
constexpr int CheckGuarantee = 3;

const std::vector<NumberMask>& checkTickets() {
    static const std::vector<NumberMask> tickets = [] {
        std::vector<NumberMask> made;
        quint64 state = 7;
        while (made.size() < 40) {
            NumberMask ticket = 0;
            while (std::popcount(ticket) < 6) {
                state = state * 6364136223846793005ull + 1442695040888963407ull;
                ticket |= NumberMask(1) << (1 + (state >> 33) % CheckNumbers);
            }
            made.push_back(ticket);
        }
        return made;
    }();
    return tickets;
}

constexpr NumberMask CheckChosen = ((NumberMask(1) << CheckNumbers) - 1) << 1;

void BM_CheckCovering(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckCovering(checkTickets(), CheckChosen, CheckGuarantee, CheckDrawn));
}
BENCHMARK(BM_CheckCovering)->Unit(benchmark::kMillisecond);

// Nested loops over the numbers, every ticket counted for every subset.
void BM_CheckCoveringReference(benchmark::State& state) {
    for (auto _ : state) {
        quint64 met = 0;
        for (int a = 1; a <= CheckNumbers; ++a)
            for (int b = a + 1; b <= CheckNumbers; ++b)
                for (int c = b + 1; c <= CheckNumbers; ++c)
                    for (int d = c + 1; d <= CheckNumbers; ++d)
                        for (int e = d + 1; e <= CheckNumbers; ++e)
                            for (int f = e + 1; f <= CheckNumbers; ++f) {
                                const NumberMask subset = (NumberMask(1) << a) | (NumberMask(1) << b) |
                                                          (NumberMask(1) << c) | (NumberMask(1) << d) |
                                                          (NumberMask(1) << e) | (NumberMask(1) << f);
                                int best = 0;
                                for (NumberMask ticket : checkTickets())
                                    best = std::max(best, std::popcount(ticket & subset));
                                met += best >= CheckGuarantee;
                            }
        benchmark::DoNotOptimize(met);
    }
}
BENCHMARK(BM_CheckCoveringReference)->Unit(benchmark::kMillisecond);

// "3 if 6" on all 49 numbers, 13 983 816 P-subsets, against 200 tickets.
void BM_CheckCovering49(benchmark::State& state) {
    std::vector<NumberMask> tickets;
    quint64 seed = 11;
    while (tickets.size() < 200) {
        NumberMask ticket = 0;
        while (std::popcount(ticket) < 6) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            ticket |= NumberMask(1) << (1 + (seed >> 33) % 49);
        }
        tickets.push_back(ticket);
    }
    const NumberMask all = ((NumberMask(1) << 49) - 1) << 1;
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckCovering(tickets, all, int(state.range(0)), 6));
}
BENCHMARK(BM_CheckCovering49)->Arg(3)->Arg(4)->Arg(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    int status = bench::runWithRatios(argc, argv, {{"BM_CheckCoveringReference", "BM_CheckCovering"}});
    std::printf("%-16s %7s %10s %6s %7s %8s\n", "wheel", "tickets", "best known", "ratio", "at most", "seconds");
    for (const Reached& r : reached()) {
        const std::string shape = std::to_string(r.known->guarantee) + " if " + std::to_string(r.known->drawn) +
                                  " on " + std::to_string(r.known->numbers);
        std::printf("%-16s %7zu %10d %6.3f %7d %8.1f%s%s\n", shape.c_str(), r.size, r.known->bestKnown,
                    double(r.size) / r.known->bestKnown, r.known->most, r.seconds,
                    int(r.size) <= r.known->most ? "" : " MISSED", r.valid ? "" : " NOT A COVERING");
        // A size missed may be the machine's load; a wheel that breaks its promise is a fault.
        if (!r.valid)
            status = 1;
    }
    return status;
}
