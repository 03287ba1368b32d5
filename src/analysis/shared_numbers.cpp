// SPDX-License-Identifier: GPL-3.0-or-later
// Two drawings share at least K numbers exactly when they share some K-subset. Each drawing files
// itself under the rank of every K-subset of its numbers (at most 15 for K = 4 of 6); the filings are
// sorted by rank with a radix sort, which walks memory in order where a hash table would miss the
// cache at every filing, and each run of equal ranks pairs its drawings. A pair sharing more than K
// numbers meets under several subsets; it is kept only under the lowest K numbers of what it shares.
#include "analysis/shared_numbers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <span>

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

// The ways to pick `size` of `count` numbers, as positions into the ascending numbers, `size` bytes a
// pick; made once per count met, since nearly every drawing has the same count.
class Picks {
public:
    explicit Picks(int size) : size_(size) {}

    const std::vector<quint8>& of(int count) {
        std::vector<quint8>& picks = byCount_[size_t(count)];
        if (picks.empty() && count >= size_) {
            std::array<int, NumberFieldCount> pick{};
            for (int i = 0; i < size_; ++i)
                pick[size_t(i)] = i;
            while (true) {
                for (int i = 0; i < size_; ++i)
                    picks.push_back(quint8(pick[size_t(i)]));
                int i = size_ - 1;
                while (i >= 0 && pick[size_t(i)] == count - size_ + i)
                    --i;
                if (i < 0)
                    break;
                ++pick[size_t(i)];
                for (int j = i + 1; j < size_; ++j)
                    pick[size_t(j)] = pick[size_t(j - 1)] + 1;
            }
        }
        return picks;
    }

private:
    int size_;
    std::array<std::vector<quint8>, 65> byCount_;
};

// Files `drawing` under each `Size`-subset of its numbers, from `out` on. The colex rank of the subset
// of numbers n1 < n2 < ... is the sum of C(n_i, i) with i counted from 1: dense from 0 to C(65, Size).
template <int Size, typename Filing>
Filing* fileSubsets(NumberMask mask, int drawing, int drawingBits, Picks& picks, Filing* out) {
    const int count = std::popcount(mask);
    if (count < Size)
        return out;
    // terms[i][j]: the share of the j-th lowest number when it is the (i + 1)-th of a subset.
    std::array<std::array<quint64, 64>, Size> terms;
    for (int j = 0; mask; ++j, mask &= mask - 1) {
        const int number = std::countr_zero(mask);
        for (int i = 0; i < Size; ++i)
            terms[size_t(i)][size_t(j)] = Choose(number, i + 1);
    }
    const std::vector<quint8>& all = picks.of(count);
    for (const quint8* pick = all.data(); pick != all.data() + all.size(); pick += Size) {
        quint64 rank = 0;
        for (int i = 0; i < Size; ++i)
            rank += terms[size_t(i)][pick[i]];
        *out++ = Filing(rank << drawingBits | quint64(drawing));
    }
    return out;
}

// Sorts the filings by rank, keeping the drawing order of equal ranks: a least-significant-digit
// radix sort over the rank's bits, 11 at a time, between `filings` and `spare` (left uninitialised:
// every slot is written before it is read). Returns where the sorted filings ended up.
template <typename Filing>
Filing* sortByRank(Filing* filings, Filing* spare, size_t count, int drawingBits, int rankBits) {
    constexpr int DigitBits = 11;
    constexpr size_t Digits = size_t(1) << DigitBits;
    for (int shift = drawingBits; shift < drawingBits + rankBits; shift += DigitBits) {
        std::array<size_t, Digits + 1> begin{};
        for (size_t i = 0; i < count; ++i)
            ++begin[((filings[i] >> shift) & (Digits - 1)) + 1];
        for (size_t d = 1; d <= Digits; ++d)
            begin[d] += begin[d - 1];
        for (size_t i = 0; i < count; ++i)
            spare[begin[(filings[i] >> shift) & (Digits - 1)]++] = filings[i];
        std::swap(filings, spare);
    }
    return filings;
}

// What a mask holds beyond its lowest `Size` numbers.
template <int Size> NumberMask beyondLowest(NumberMask mask) {
    for (int i = 0; i < Size; ++i)
        mask &= mask - 1;
    return mask;
}

// The colex rank of the lowest `Size` numbers of a mask.
template <int Size> quint64 lowestSubsetRank(NumberMask mask) {
    quint64 rank = 0;
    for (int i = 1; i <= Size; ++i, mask &= mask - 1)
        rank += Choose(std::countr_zero(mask), i);
    return rank;
}

// Stable counting sort of `count` pairs by one of their drawings, from `pairs` into `sorted`.
void sortPairsBy(const SharedPair* pairs, size_t count, SharedPair* sorted, int drawings,
                 int SharedPair::*key) {
    std::vector<int> begin(size_t(drawings) + 1, 0);
    for (size_t i = 0; i < count; ++i)
        ++begin[size_t(pairs[i].*key) + 1];
    for (size_t i = 1; i < begin.size(); ++i)
        begin[i] += begin[i - 1];
    for (size_t i = 0; i < count; ++i)
        sorted[size_t(begin[size_t(pairs[i].*key)]++)] = pairs[i];
}

// Fills `pairs` in the order they meet.
template <int Size, typename Filing>
void meetPairs(const AnalysisDrawings& drawings, int drawingBits, int rankBits, size_t filingCount,
               std::vector<SharedPair>& pairs) {
    // Both buffers are written in full before being read, so neither is zeroed first. The spare is
    // freed as soon as the sort is done: glibc then serves the later allocations (the pairs, the
    // report) from the heap instead of fresh pages of their own.
    std::unique_ptr<Filing[]> filed(new Filing[filingCount]);
    std::unique_ptr<Filing[]> spare(new Filing[filingCount]);
    Picks picks(Size);
    Filing* next = filed.get();
    for (int drawing = 0; drawing < drawings.size(); ++drawing)
        next = fileSubsets<Size>(drawings.masks[size_t(drawing)], drawing, drawingBits, picks, next);
    const std::span<const Filing> filings(
        sortByRank(filed.get(), spare.get(), filingCount, drawingBits, rankBits), filingCount);
    (filings.data() == filed.get() ? spare : filed).reset();
    const Filing drawingMask = Filing((quint64(1) << drawingBits) - 1);

    for (size_t first = 0; first < filings.size();) {
        size_t end = first + 1;
        while (end < filings.size() && (filings[end] >> drawingBits) == (filings[first] >> drawingBits))
            ++end;
        const quint64 rank = filings[first] >> drawingBits;
        for (size_t i = first; i < end; ++i) {
            const int earlier = int(filings[i] & drawingMask);
            for (size_t j = i + 1; j < end; ++j) {
                const int later = int(filings[j] & drawingMask);
                const NumberMask common = drawings.masks[size_t(earlier)] & drawings.masks[size_t(later)];
                // Most pairs share just `Size` numbers and are kept wherever they meet; one that
                // shares more is kept under the lowest `Size` of them only.
                const NumberMask beyond = beyondLowest<Size>(common);
                if (beyond != 0 && lowestSubsetRank<Size>(common) != rank)
                    continue;
                int shared = Size;
                for (NumberMask more = beyond; more; more &= more - 1)
                    ++shared;
                pairs.push_back({earlier, later, shared});
            }
        }
        first = end;
    }
}

// A filing holds the subset's colex rank above the drawing's `drawingBits` bits: 32 bits where that
// fits (the usual case, half the memory to fill and sort), 64 otherwise.
template <int Size>
void meetPairsOfSize(const AnalysisDrawings& drawings, int drawingBits, int rankBits, size_t filingCount,
                     std::vector<SharedPair>& pairs) {
    if (drawingBits + rankBits <= 32)
        meetPairs<Size, quint32>(drawings, drawingBits, rankBits, filingCount, pairs);
    else
        meetPairs<Size, quint64>(drawings, drawingBits, rankBits, filingCount, pairs);
}

} // namespace

std::vector<SharedPair> SharedNumbers(const AnalysisDrawings& drawings, int atLeast) {
    std::vector<SharedPair> pairs;
    if (atLeast < 1 || atLeast > NumberFieldCount)
        return pairs;
    size_t filingCount = 0;
    for (NumberMask mask : drawings.masks)
        filingCount += size_t(Choose(std::popcount(mask), atLeast));
    const int drawingBits = std::max(1, int(std::bit_width(quint32(drawings.size()))));
    const int rankBits =
        std::max(1, int(std::bit_width(Choose(gameInfo(drawings.game).HighestNumber + 1, atLeast))));
    using Meet = void (*)(const AnalysisDrawings&, int, int, size_t, std::vector<SharedPair>&);
    constexpr Meet BySize[] = {meetPairsOfSize<1>, meetPairsOfSize<2>, meetPairsOfSize<3>,
                               meetPairsOfSize<4>, meetPairsOfSize<5>, meetPairsOfSize<6>};
    static_assert(std::size(BySize) == size_t(NumberFieldCount));
    BySize[atLeast - 1](drawings, drawingBits, rankBits, filingCount, pairs);
    const std::unique_ptr<SharedPair[]> byLater(new SharedPair[pairs.size()]);
    sortPairsBy(pairs.data(), pairs.size(), byLater.get(), drawings.size(), &SharedPair::later);
    sortPairsBy(byLater.get(), pairs.size(), pairs.data(), drawings.size(), &SharedPair::earlier);
    return pairs;
}

} // namespace kavro
