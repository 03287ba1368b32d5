// SPDX-License-Identifier: GPL-3.0-or-later
// How often each pair and each triplet of numbers came out in the same drawing.
#pragma once

#include "archive/drawing_masks.h"

#include <vector>

namespace kavro {

struct PairCount {
    int a, b; // a < b
    int count;
    friend bool operator==(const PairCount&, const PairCount&) = default;
};

struct TripletCount {
    int a, b, c; // a < b < c
    int count;
    friend bool operator==(const TripletCount&, const TripletCount&) = default;
};

// Every pair of 1..HighestNumber, by count descending, then a, then b.
std::vector<PairCount> PairCounts(const AnalysisDrawings& drawings);

// How many triplets are listed where the player names no number: in the window and by kavro-cli.
constexpr int DefaultTopTriplets = 20;

// The `top` most frequent triplets (all of them when there are fewer), by count descending, then a,
// b, c.
std::vector<TripletCount> TopTriplets(const AnalysisDrawings& drawings, int top);

} // namespace kavro
