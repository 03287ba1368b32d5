// SPDX-License-Identifier: GPL-3.0-or-later
// Exact counts of a game's combinations, and the two tail probabilities that tell a real deviation
// from chance: the χ² upper tail and the binomial upper tail.
#pragma once

#include "archive/game_info.h"

#include <QtGlobal>

namespace kavro {

// C(n, k) exactly; 0 when k < 0 or k > n. Every step of the product is a whole binomial coefficient,
// so nothing is rounded; no step overflows for n up to 60, far beyond any game.
quint64 binomial(int n, int k);

// C(N, K): every ticket of K numbers the game allows.
quint64 combinationCount(const GameInfo& game);

// The tickets of K numbers that share exactly `hits` numbers with a drawing: C(K, h) · C(N − K, K − h).
quint64 hitWays(const GameInfo& game, int hits);

// Every game pays from three hits up to all its numbers, in each of its drawings.
constexpr int lowestPrizeHits(const GameInfo&) { return 3; }

// A system ticket of `numbers` numbers that holds `hits` numbers of a drawing plays every ticket of K of
// its numbers; this many of them hold `columnHits`: C(hits, columnHits) · C(numbers − hits, K − columnHits).
quint64 systemColumns(const GameInfo& game, int numbers, int hits, int columnHits);

// The chance that a χ² variable with `degreesOfFreedom` is at least `statistic`: the regularized upper
// incomplete gamma function Q(df / 2, statistic / 2).
double chiSquareUpperTail(double statistic, int degreesOfFreedom);

// The chance of at least `successes` successes in `trials` independent trials of chance `p` each.
double binomialUpperTail(int trials, int successes, double p);

} // namespace kavro
