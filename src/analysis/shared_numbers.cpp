// Two drawings share at least K numbers exactly when they share some K-subset. Each drawing files
// itself under the rank of every K-subset of its numbers (at most 15 for K = 4 of 6); the filings are
// sorted by rank with a radix sort, which walks memory in order where a hash table would miss the
// cache at every filing, and each run of equal ranks pairs its drawings. A pair sharing more than K
// numbers meets under several subsets; it is kept only under the lowest K numbers of what it shares.
#include "analysis/shared_numbers.h"

#include <algorithm>
#include <array>
#include <bit>

namespace kavro {

namespace {

// Binomial coefficients C(n, k) for n up to 64 and k up to the six numbers of a drawing.
struct Binomials {
    std::array<std::array<quint64, NumberFieldCount + 1>, 65> values{};
    constexpr Binomials() {
        for (int n = 0; n <= 64; ++n) {
            values[size_t(n)][0] = 1;
            for (int k = 1; k <= NumberFieldCount; ++k)
                values[size_t(n)][size_t(k)] =
                    n == 0 ? 0 : values[size_t(n - 1)][size_t(k - 1)] + values[size_t(n - 1)][size_t(k)];
        }
    }
    quint64 operator()(int n, int k) const { return values[size_t(n)][size_t(k)]; }
};

constexpr Binomials Choose;

// A filing: the subset's colex rank in the high half, the drawing in the low half.
using Filing = quint64;

// Files `drawing` under each `size`-subset of its numbers. The colex rank of the subset of numbers
// n1 < n2 < ... is the sum of C(n_i, i) with i counted from 1: dense from 0 to C(65, size).
void fileSubsets(NumberMask mask, int size, int drawing, std::vector<Filing>& filings) {
    std::array<int, 64> numbers{};
    int count = 0;
    for (; mask; mask &= mask - 1)
        numbers[size_t(count++)] = std::countr_zero(mask);
    if (count < size)
        return;
    std::array<int, NumberFieldCount> pick{};
    for (int i = 0; i < size; ++i)
        pick[size_t(i)] = i;
    while (true) {
        quint64 rank = 0;
        for (int i = 0; i < size; ++i)
            rank += Choose(numbers[size_t(pick[size_t(i)])], i + 1);
        filings.push_back(rank << 32 | quint64(drawing));
        int i = size - 1;
        while (i >= 0 && pick[size_t(i)] == count - size + i)
            --i;
        if (i < 0)
            return;
        ++pick[size_t(i)];
        for (int j = i + 1; j < size; ++j)
            pick[size_t(j)] = pick[size_t(j - 1)] + 1;
    }
}

// Sorts the filings by rank, keeping the drawing order of equal ranks: a least-significant-digit
// radix sort over the rank's bits, 11 at a time.
void sortByRank(std::vector<Filing>& filings, quint64 highestRank) {
    constexpr int DigitBits = 11;
    constexpr size_t Digits = size_t(1) << DigitBits;
    std::vector<Filing> sorted(filings.size());
    for (int shift = 32; shift < 64 && (highestRank >> (shift - 32)) != 0; shift += DigitBits) {
        std::array<size_t, Digits + 1> begin{};
        for (Filing filing : filings)
            ++begin[((filing >> shift) & (Digits - 1)) + 1];
        for (size_t d = 1; d <= Digits; ++d)
            begin[d] += begin[d - 1];
        for (Filing filing : filings)
            sorted[begin[(filing >> shift) & (Digits - 1)]++] = filing;
        filings.swap(sorted);
    }
}

// The colex rank of the lowest `size` numbers of a mask.
quint64 lowestSubsetRank(NumberMask mask, int size) {
    quint64 rank = 0;
    for (int i = 1; i <= size; ++i, mask &= mask - 1)
        rank += Choose(std::countr_zero(mask), i);
    return rank;
}

// Stable counting sort of the pairs by one of their drawings.
void sortPairsBy(std::vector<SharedPair>& pairs, int drawings, int SharedPair::*key) {
    std::vector<int> begin(size_t(drawings) + 1, 0);
    for (const SharedPair& pair : pairs)
        ++begin[size_t(pair.*key) + 1];
    for (size_t i = 1; i < begin.size(); ++i)
        begin[i] += begin[i - 1];
    std::vector<SharedPair> sorted(pairs.size());
    for (const SharedPair& pair : pairs)
        sorted[size_t(begin[size_t(pair.*key)]++)] = pair;
    pairs.swap(sorted);
}

} // namespace

std::vector<SharedPair> SharedNumbers(const AnalysisDrawings& drawings, int atLeast) {
    std::vector<SharedPair> pairs;
    if (atLeast < 1 || atLeast > NumberFieldCount)
        return pairs;
    size_t filingCount = 0;
    for (NumberMask mask : drawings.masks)
        filingCount += size_t(Choose(std::popcount(mask), atLeast));
    std::vector<Filing> filings;
    filings.reserve(filingCount);
    for (int drawing = 0; drawing < drawings.size(); ++drawing)
        fileSubsets(drawings.masks[size_t(drawing)], atLeast, drawing, filings);
    sortByRank(filings, Choose(gameInfo(drawings.game).HighestNumber + 1, atLeast));

    for (size_t first = 0; first < filings.size();) {
        size_t end = first + 1;
        while (end < filings.size() && (filings[end] >> 32) == (filings[first] >> 32))
            ++end;
        const quint64 rank = filings[first] >> 32;
        for (size_t i = first; i < end; ++i) {
            const int earlier = int(quint32(filings[i]));
            for (size_t j = i + 1; j < end; ++j) {
                const int later = int(quint32(filings[j]));
                const NumberMask common = drawings.masks[size_t(earlier)] & drawings.masks[size_t(later)];
                if (lowestSubsetRank(common, atLeast) == rank)
                    pairs.push_back({earlier, later, std::popcount(common)});
            }
        }
        first = end;
    }
    sortPairsBy(pairs, drawings.size(), &SharedPair::later);
    sortPairsBy(pairs, drawings.size(), &SharedPair::earlier);
    return pairs;
}

} // namespace kavro
