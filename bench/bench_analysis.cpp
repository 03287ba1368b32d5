// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis routines on a full archive of 15001 random "6/49" drawings against straightforward
// references in the same run: 1000 tickets checked, pairs, triplets, drawings sharing 4 numbers, and the
// backtest of the hottest numbers of the last 100 drawings.
// Each pair must give the same results before it is timed.
#include "analysis/analysis_lines.h"
#include "analysis/chance_figures.h"
#include "analysis/combination_counts.h"
#include "analysis/shared_numbers.h"
#include "archive/ticket_check.h"
#include "bench_ratio.h"
#include "full_archive.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <map>
#include <numeric>
#include <random>
#include <tuple>

using namespace kavro;

namespace {

constexpr GameKind Game = GameKind::Game649;
constexpr int TicketCount = 1000;

const AnalysisDrawings& drawings() {
    static const AnalysisDrawings all = collectDrawings(bench::fullArchive(), Game);
    return all;
}

// The drawings' numbers as they stand in the records.
using Numbers = std::array<int, NumberFieldCount>;

const std::vector<Numbers>& drawingNumbers() {
    static const std::vector<Numbers> numbers = [] {
        std::vector<Numbers> made;
        for (int slot : drawings().slotOf) {
            const DrawRecord& record = bench::fullArchive().Slots[size_t(slot)];
            made.push_back({record.Numbers[0], record.Numbers[1], record.Numbers[2], record.Numbers[3],
                            record.Numbers[4], record.Numbers[5]});
        }
        return made;
    }();
    return numbers;
}

const std::vector<Numbers>& tickets() {
    static const std::vector<Numbers> made = [] {
        std::mt19937 random(11);
        std::array<int, 49> pool;
        std::iota(pool.begin(), pool.end(), 1);
        std::vector<Numbers> list;
        for (int t = 0; t < TicketCount; ++t) {
            std::shuffle(pool.begin(), pool.end(), random);
            list.push_back({pool[0], pool[1], pool[2], pool[3], pool[4], pool[5]});
        }
        return list;
    }();
    return made;
}

std::vector<NumberMask> ticketMasks() {
    std::vector<NumberMask> masks;
    for (const Numbers& ticket : tickets()) {
        NumberMask mask = 0;
        for (int number : ticket)
            mask |= NumberMask(1) << number;
        masks.push_back(mask);
    }
    return masks;
}

// Reference: each ticket number looked up among each drawing's numbers.
std::vector<std::vector<TicketHit>> referenceCheck() {
    std::vector<std::vector<TicketHit>> listed(tickets().size());
    for (size_t t = 0; t < tickets().size(); ++t) {
        for (size_t d = 0; d < drawingNumbers().size(); ++d) {
            int hits = 0;
            for (int number : tickets()[t])
                hits += std::find(drawingNumbers()[d].begin(), drawingNumbers()[d].end(), number) !=
                        drawingNumbers()[d].end();
            if (hits >= LeastListedHits)
                listed[t].push_back({int(d), hits});
        }
    }
    return listed;
}

// Reference: every pair counted in an ordered map, then sorted.
std::vector<PairCount> referencePairs() {
    std::map<std::pair<int, int>, int> counts;
    for (int a = 1; a <= 49; ++a)
        for (int b = a + 1; b <= 49; ++b)
            counts[{a, b}] = 0;
    for (Numbers numbers : drawingNumbers()) {
        std::sort(numbers.begin(), numbers.end());
        for (int i = 0; i < 6; ++i)
            for (int j = i + 1; j < 6; ++j)
                ++counts[{numbers[i], numbers[j]}];
    }
    std::vector<PairCount> pairs;
    for (const auto& [pair, count] : counts)
        pairs.push_back({pair.first, pair.second, count});
    std::stable_sort(pairs.begin(), pairs.end(), [](auto& x, auto& y) { return x.count > y.count; });
    return pairs;
}

// Reference: every triplet counted in an ordered map, then the top sorted out.
std::vector<TripletCount> referenceTriplets(int top) {
    std::map<std::tuple<int, int, int>, int> counts;
    for (Numbers numbers : drawingNumbers()) {
        std::sort(numbers.begin(), numbers.end());
        for (int i = 0; i < 6; ++i)
            for (int j = i + 1; j < 6; ++j)
                for (int k = j + 1; k < 6; ++k)
                    ++counts[{numbers[i], numbers[j], numbers[k]}];
    }
    std::vector<TripletCount> triplets;
    for (int a = 1; a <= 49; ++a)
        for (int b = a + 1; b <= 49; ++b)
            for (int c = b + 1; c <= 49; ++c) {
                const auto found = counts.find({a, b, c});
                triplets.push_back({a, b, c, found == counts.end() ? 0 : found->second});
            }
    std::stable_sort(triplets.begin(), triplets.end(), [](auto& x, auto& y) { return x.count > y.count; });
    triplets.resize(size_t(top));
    return triplets;
}

// Reference: every pair of drawings compared, 112 million of them.
std::vector<SharedPair> referenceShared(int atLeast) {
    std::vector<SharedPair> pairs;
    const std::vector<NumberMask>& masks = drawings().masks;
    for (size_t i = 0; i < masks.size(); ++i)
        for (size_t j = i + 1; j < masks.size(); ++j) {
            const int shared = std::popcount(masks[i] & masks[j]);
            if (shared >= atLeast)
                pairs.push_back({int(i), int(j), shared});
        }
    return pairs;
}

bool sameListed(const std::vector<TicketCheck>& checks,
                const std::vector<std::vector<TicketHit>>& reference) {
    for (size_t t = 0; t < checks.size(); ++t) {
        std::vector<TicketHit> listed;
        ListedInSlotOrder(checks[t], listed);
        if (listed.size() != reference[t].size())
            return false;
        for (size_t i = 0; i < reference[t].size(); ++i) {
            if (listed[i].drawing != reference[t][i].drawing || listed[i].hits != reference[t][i].hits)
                return false;
        }
    }
    return true;
}

constexpr int HotWindow = 100;

// The hottest numbers before each drawing, counted afresh over the window and sorted whole.
std::array<int, NumberFieldCount + 1> referenceHotBacktest() {
    const AnalysisDrawings& all = drawings();
    std::array<int, NumberFieldCount + 1> byHits{};
    for (int i = 1; i < all.size(); ++i) {
        std::array<int, 50> counts{};
        for (int j = std::max(0, i - HotWindow); j < i; ++j) {
            for (int number = 1; number <= 49; ++number)
                counts[size_t(number)] += int((all.masks[size_t(j)] >> number) & 1);
        }
        std::array<int, 49> order;
        std::iota(order.begin(), order.end(), 1);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return counts[size_t(a)] > counts[size_t(b)]; });
        NumberMask ticket = 0;
        for (int k = 0; k < 6; ++k)
            ticket |= NumberMask(1) << order[size_t(k)];
        ++byHits[size_t(std::popcount(ticket & all.masks[size_t(i)]))];
    }
    return byHits;
}

// Lines written and let go, as kavro-cli's output does once a chunk is full.
class DiscardedLines final : public LineWriter {
    void lineEnded() override {
        if (bytes().size() >= 64 * 1024)
            clear();
    }
};

void agreeOrStop(bool same, const char* what) {
    if (!same) {
        std::fprintf(stderr, "%s: the routine and its reference disagree\n", what);
        std::exit(1);
    }
    std::printf("%s: same results as the reference\n", what);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<NumberMask> masks = ticketMasks();
    agreeOrStop(sameListed(CheckTickets(drawings(), masks), referenceCheck()), "check");
    agreeOrStop(PairCounts(drawings()) == referencePairs(), "pairs");
    agreeOrStop(TopTriplets(drawings(), 20) == referenceTriplets(20), "triplets");
    const std::vector<SharedPair> shared = SharedNumbers(drawings(), LeastSharedNumbers);
    agreeOrStop(shared == referenceShared(LeastSharedNumbers), "shared 4");
    const BacktestRule hot{BacktestRule::Kind::Hot, 0, HotWindow};
    agreeOrStop(Backtest(drawings(), hot, 0).byHits == referenceHotBacktest(), "backtest hot:100");
    std::printf("%d drawings, %d tickets, %zu pairs of drawings sharing 4 or more\n", drawings().size(),
                TicketCount, shared.size());

    const auto ms = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond); };
    ms(benchmark::RegisterBenchmark("CheckReference", [](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(referenceCheck());
    }));
    ms(benchmark::RegisterBenchmark("Check", [&masks](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(CheckTickets(drawings(), masks));
    }));
    const std::vector<TicketCheck> checks = CheckTickets(drawings(), masks);
    ms(benchmark::RegisterBenchmark("CheckLines", [&checks](benchmark::State& state) {
        for (auto _ : state) {
            DiscardedLines out;
            WriteTicketCheckLines(out, bench::fullArchive(), drawings(), checks);
        }
    }));
    ms(benchmark::RegisterBenchmark("PairsReference", [](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(referencePairs());
    }));
    ms(benchmark::RegisterBenchmark("Pairs", [](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(PairCounts(drawings()));
    }));
    ms(benchmark::RegisterBenchmark("TripletsReference", [](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(referenceTriplets(20));
    }));
    ms(benchmark::RegisterBenchmark("Triplets", [](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(TopTriplets(drawings(), 20));
    }));
    ms(benchmark::RegisterBenchmark("SharedReference", [](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(referenceShared(LeastSharedNumbers));
    }));
    ms(benchmark::RegisterBenchmark("Shared", [](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(SharedNumbers(drawings(), LeastSharedNumbers));
    }));
    ms(benchmark::RegisterBenchmark("SharedLines", [&shared](benchmark::State& state) {
        for (auto _ : state) {
            DiscardedLines out;
            WriteSharedLines(out, bench::fullArchive(), drawings(), LeastSharedNumbers, shared);
        }
    }));
    ms(benchmark::RegisterBenchmark("BacktestHotReference", [](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(referenceHotBacktest());
    }));
    ms(benchmark::RegisterBenchmark("BacktestHot", [&hot](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(Backtest(drawings(), hot, 0));
    }));
    ms(benchmark::RegisterBenchmark("CollectDrawings", [](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(collectDrawings(bench::fullArchive(), Game));
    }));
    return bench::runWithRatios(argc, argv,
                                {{"CheckReference", "Check"},
                                 {"PairsReference", "Pairs"},
                                 {"TripletsReference", "Triplets"},
                                 {"SharedReference", "Shared"},
                                 {"BacktestHotReference", "BacktestHot"}});
}
