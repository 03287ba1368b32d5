// The wheel search against the best known covering sizes for tickets of six numbers, each run for the
// default five seconds and checked by the exact checker; and the checker on over a million P-subsets
// against a plain scan of every ticket for every subset.
#include "bench_ratio.h"
#include "systems/covering_check.h"
#include "systems/covering_search.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdio>
#include <vector>

using namespace kavro;

namespace {

struct Known {
    int numbers;
    int guarantee;
    int bestKnown; // the smallest covering published for v numbers, t = T, k = 6
    double target; // the largest ratio to the best known aimed for
};

// The sizes of the published covering tables for k = 6.
constexpr Known Targets[] = {
    {10, 3, 10, 1.10}, {12, 3, 15, 1.10}, {15, 3, 31, 1.10}, {18, 3, 48, 1.10},  {20, 3, 71, 1.10},
    {10, 4, 20, 1.25}, {12, 4, 41, 1.25}, {14, 4, 80, 1.25}, {16, 4, 152, 1.25},
};

struct Reached {
    const Known* known;
    size_t size;
    bool valid;
};

std::vector<Reached>& reached() {
    static std::vector<Reached> all;
    return all;
}

std::vector<NumberMask> asNumbers(const std::vector<quint32>& tickets) {
    std::vector<NumberMask> masks;
    for (quint32 ticket : tickets)
        masks.push_back(NumberMask(ticket) << 1); // positions 0..v-1 as numbers 1..v
    return masks;
}

void BM_Wheel(benchmark::State& state) {
    const Known& known = Targets[state.range(0)];
    const WheelShape shape{known.numbers, 6, known.guarantee, known.guarantee};
    CoveringResult result;
    for (auto _ : state)
        result = FindCovering(shape, SearchLimits{});
    const NumberMask chosen = ((NumberMask(1) << known.numbers) - 1) << 1;
    const bool valid =
        CheckCovering(asNumbers(result.tickets), chosen, known.guarantee, known.guarantee).holds();
    reached().push_back({&known, result.tickets.size(), valid});
    state.counters["size"] = double(result.tickets.size());
    state.counters["ratio"] = double(result.tickets.size()) / known.bestKnown;
}
BENCHMARK(BM_Wheel)->DenseRange(0, std::size(Targets) - 1)->Iterations(1)->Unit(benchmark::kSecond);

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

} // namespace

int main(int argc, char** argv) {
    const int status = bench::runWithRatios(argc, argv, {{"BM_CheckCoveringReference", "BM_CheckCovering"}});
    for (const Reached& r : reached()) {
        std::printf("C(%d,6,%d): %zu tickets, best known %d, ratio %.3f (target %.2f)%s%s\n",
                    r.known->numbers, r.known->guarantee, r.size, r.known->bestKnown,
                    double(r.size) / r.known->bestKnown, r.known->target,
                    double(r.size) / r.known->bestKnown <= r.known->target ? "" : " MISSED",
                    r.valid ? "" : " NOT A COVERING");
    }
    return status;
}
