// SPDX-License-Identifier: GPL-3.0-or-later
// Pairs and triplets are counted in dense tables, one increment per pair or triplet of each drawing;
// triplets are indexed by their colex rank, so the table holds each triplet once and stays small.
#include "analysis/combination_counts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <tuple>

namespace kavro {

namespace {

// The numbers of a drawing; at most six, as a drawing has at most six number fields.
struct DrawingNumbers {
    std::array<int, NumberFieldCount> numbers;
    int size = 0;
};

DrawingNumbers numbersOf(NumberMask mask) {
    DrawingNumbers drawing;
    for (; mask; mask &= mask - 1)
        drawing.numbers[drawing.size++] = std::countr_zero(mask);
    return drawing;
}

// Ranks of triplets 1 <= a < b < c in colex order: C(c-1, 3) + C(b-1, 2) + (a-1).
int choose2(int n) { return n * (n - 1) / 2; }
int choose3(int n) { return n * (n - 1) * (n - 2) / 6; }
int tripletRank(int a, int b, int c) { return choose3(c - 1) + choose2(b - 1) + (a - 1); }

} // namespace

std::vector<PairCount> PairCounts(const AnalysisDrawings& drawings) {
    const int highest = gameInfo(drawings.game).HighestNumber;
    const int stride = highest + 1;
    std::vector<int> table(size_t(stride) * stride, 0);
    for (NumberMask mask : drawings.masks) {
        const DrawingNumbers drawing = numbersOf(mask);
        for (int i = 0; i < drawing.size; ++i) {
            for (int j = i + 1; j < drawing.size; ++j)
                ++table[drawing.numbers[i] * stride + drawing.numbers[j]];
        }
    }
    std::vector<PairCount> pairs;
    pairs.reserve(size_t(choose2(highest)));
    for (int a = 1; a <= highest; ++a) {
        for (int b = a + 1; b <= highest; ++b)
            pairs.push_back({a, b, table[a * stride + b]});
    }
    // Built in (a, b) order, so a stable sort by count leaves ties in that order.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const PairCount& x, const PairCount& y) { return x.count > y.count; });
    return pairs;
}

std::vector<TripletCount> TopTriplets(const AnalysisDrawings& drawings, int top) {
    const int highest = gameInfo(drawings.game).HighestNumber;
    std::vector<int> table(size_t(choose3(highest)), 0);
    for (NumberMask mask : drawings.masks) {
        const DrawingNumbers drawing = numbersOf(mask);
        for (int k = 2; k < drawing.size; ++k) {
            for (int j = 1; j < k; ++j) {
                for (int i = 0; i < j; ++i)
                    ++table[tripletRank(drawing.numbers[i], drawing.numbers[j], drawing.numbers[k])];
            }
        }
    }
    std::vector<TripletCount> triplets;
    triplets.reserve(table.size());
    for (int a = 1; a <= highest; ++a) {
        for (int b = a + 1; b <= highest; ++b) {
            for (int c = b + 1; c <= highest; ++c)
                triplets.push_back({a, b, c, table[tripletRank(a, b, c)]});
        }
    }
    const auto before = [](const TripletCount& x, const TripletCount& y) {
        if (x.count != y.count)
            return x.count > y.count;
        return std::tie(x.a, x.b, x.c) < std::tie(y.a, y.b, y.c);
    };
    const size_t kept = std::min(size_t(std::max(top, 0)), triplets.size());
    std::partial_sort(triplets.begin(), triplets.begin() + kept, triplets.end(), before);
    triplets.resize(kept);
    return triplets;
}

} // namespace kavro
