// SPDX-License-Identifier: GPL-3.0-or-later
// The incomplete gamma function by its power series below a + 1 and by its continued fraction above,
// where each converges fast; the binomial tail summed term by term in logarithms, so that neither the
// coefficients of thousands of trials nor the powers of a small chance leave the range of a double.
#include "archive/exact_chance.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kavro {

namespace {

constexpr double Precision = 1e-15;
constexpr int MostSteps = 10000;

// log(x^a e^-x / Γ(a)), the factor both forms of the incomplete gamma function share.
double gammaFactorLog(double a, double x) { return a * std::log(x) - x - std::lgamma(a); }

// P(a, x) = 1 - Q(a, x) by its series; for x < a + 1.
double lowerGammaSeries(double a, double x) {
    double term = 1 / a;
    double sum = term;
    for (int n = 1; n < MostSteps; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::fabs(term) < std::fabs(sum) * Precision)
            break;
    }
    return sum * std::exp(gammaFactorLog(a, x));
}

// Q(a, x) by its continued fraction, evaluated by the modified Lentz method; for x >= a + 1.
double upperGammaFraction(double a, double x) {
    constexpr double Tiny = std::numeric_limits<double>::min() / Precision;
    double b = x + 1 - a;
    double c = 1 / Tiny;
    double d = 1 / b;
    double h = d;
    for (int i = 1; i < MostSteps; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < Tiny)
            d = Tiny;
        c = b + an / c;
        if (std::fabs(c) < Tiny)
            c = Tiny;
        d = 1 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1) < Precision)
            break;
    }
    return std::exp(gammaFactorLog(a, x)) * h;
}

} // namespace

quint64 binomial(int n, int k) {
    if (k < 0 || n < 0 || k > n)
        return 0;
    k = std::min(k, n - k);
    quint64 result = 1;
    // After step i the result is C(n - k + i, i).
    for (int i = 1; i <= k; ++i)
        result = result * quint64(n - k + i) / quint64(i);
    return result;
}

quint64 combinationCount(const GameInfo& game) {
    return binomial(game.HighestNumber, game.NumbersPerDrawing);
}

quint64 hitWays(const GameInfo& game, int hits) {
    const int k = game.NumbersPerDrawing;
    return binomial(k, hits) * binomial(game.HighestNumber - k, k - hits);
}

quint64 systemColumns(const GameInfo& game, int numbers, int hits, int columnHits) {
    return binomial(hits, columnHits) * binomial(numbers - hits, game.NumbersPerDrawing - columnHits);
}

double chiSquareUpperTail(double statistic, int degreesOfFreedom) {
    if (degreesOfFreedom <= 0 || !(statistic > 0))
        return 1;
    const double a = degreesOfFreedom / 2.0;
    const double x = statistic / 2;
    const double q = x < a + 1 ? 1 - lowerGammaSeries(a, x) : upperGammaFraction(a, x);
    return std::clamp(q, 0.0, 1.0);
}

double binomialUpperTail(int trials, int successes, double p) {
    if (successes <= 0)
        return 1;
    if (successes > trials || p <= 0)
        return 0;
    if (p >= 1)
        return 1;
    const double logP = std::log(p);
    const double logQ = std::log1p(-p);
    const double logTrials = std::lgamma(trials + 1.0);
    const auto termLog = [&](int k) {
        return logTrials - std::lgamma(k + 1.0) - std::lgamma(trials - k + 1.0) + k * logP +
               (trials - k) * logQ;
    };
    // The terms rise to the mode and fall after it; each is taken relative to the largest.
    const int mode = std::clamp(int(std::floor((trials + 1) * p)), successes, trials);
    const double largest = termLog(mode);
    double sum = 0;
    for (int k = successes; k <= trials; ++k)
        sum += std::exp(termLog(k) - largest);
    return std::min(1.0, std::exp(largest) * sum);
}

} // namespace kavro
