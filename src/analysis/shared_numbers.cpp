// Two drawings share at least K numbers exactly when they share some K-subset. Each drawing files
// itself under every K-subset of its numbers in a hash table (at most 15 for K = 4 of 6), and meets
// there the earlier drawings filed under the same subset. A pair sharing more than K numbers meets
// under several subsets; it is kept only under the lowest K numbers of what it shares.
#include "analysis/shared_numbers.h"

#include <algorithm>
#include <array>
#include <bit>

namespace kavro {

namespace {

// The K-subsets of a mask's numbers, calling `visit` with each as a mask.
template <typename Visit> void forEachSubset(NumberMask mask, int size, Visit&& visit) {
    std::array<NumberMask, 64> bits{};
    int count = 0;
    for (; mask; mask &= mask - 1)
        bits[count++] = mask & -mask;
    if (count < size)
        return;
    // Choice of `size` of the `count` bits as ascending indexes, stepped in lexicographic order.
    std::array<int, 64> pick{};
    for (int i = 0; i < size; ++i)
        pick[i] = i;
    while (true) {
        NumberMask subset = 0;
        for (int i = 0; i < size; ++i)
            subset |= bits[pick[i]];
        visit(subset);
        int i = size - 1;
        while (i >= 0 && pick[i] == count - size + i)
            --i;
        if (i < 0)
            return;
        ++pick[i];
        for (int j = i + 1; j < size; ++j)
            pick[j] = pick[j - 1] + 1;
    }
}

// The lowest `size` numbers of a mask.
NumberMask lowestNumbers(NumberMask mask, int size) {
    NumberMask lowest = 0;
    for (int i = 0; i < size; ++i) {
        lowest |= mask & -mask;
        mask &= mask - 1;
    }
    return lowest;
}

// Subset masks to the list of drawings filed under them: open addressing, the table at least twice as
// large as the subsets it may hold; each list is a chain through `next`, newest first.
class SubsetIndex {
public:
    explicit SubsetIndex(size_t mostFilings)
        : keys_(std::bit_ceil(std::max<size_t>(2 * mostFilings, 16)), 0), heads_(keys_.size(), -1),
          shift_(64 - std::countr_zero(keys_.size())) {
        next_.reserve(mostFilings);
        drawingOf_.reserve(mostFilings);
    }

    // Files `drawing` under `subset`; returns the first filing of the earlier drawings there, or -1.
    int file(NumberMask subset, int drawing) {
        const size_t mask = keys_.size() - 1;
        size_t at = size_t((subset * 0x9E3779B97F4A7C15ull) >> shift_);
        while (keys_[at] != 0 && keys_[at] != subset)
            at = (at + 1) & mask;
        keys_[at] = subset;
        const int previous = heads_[at];
        heads_[at] = int(next_.size());
        next_.push_back(previous);
        drawingOf_.push_back(drawing);
        return previous;
    }

    int next(int filing) const { return next_[size_t(filing)]; }
    int drawing(int filing) const { return drawingOf_[size_t(filing)]; }

private:
    std::vector<NumberMask> keys_; // 0 is free: a subset holds at least one number
    std::vector<int> heads_;
    std::vector<int> next_;
    std::vector<int> drawingOf_;
    int shift_; // the hash's top bits index the table
};

int choose(int n, int k) {
    long long value = 1;
    for (int i = 1; i <= k; ++i)
        value = value * (n - k + i) / i;
    return int(value);
}

} // namespace

std::vector<SharedPair> SharedNumbers(const AnalysisDrawings& drawings, int atLeast) {
    std::vector<SharedPair> pairs;
    if (atLeast < 1)
        return pairs;
    size_t filings = 0;
    for (NumberMask mask : drawings.masks)
        filings += size_t(choose(std::popcount(mask), atLeast));
    SubsetIndex index(filings);
    for (int later = 0; later < drawings.size(); ++later) {
        const NumberMask mask = drawings.masks[later];
        forEachSubset(mask, atLeast, [&](NumberMask subset) {
            for (int filing = index.file(subset, later); filing >= 0; filing = index.next(filing)) {
                const int earlier = index.drawing(filing);
                const NumberMask common = drawings.masks[earlier] & mask;
                if (lowestNumbers(common, atLeast) == subset)
                    pairs.push_back({earlier, later, std::popcount(common)});
            }
        });
    }

    // Found in order of the later drawing: a counting sort by the earlier one, stable, so each
    // earlier drawing's pairs stay in order of the later one.
    std::vector<int> begin(size_t(drawings.size()) + 1, 0);
    for (const SharedPair& pair : pairs)
        ++begin[size_t(pair.earlier) + 1];
    for (size_t i = 1; i < begin.size(); ++i)
        begin[i] += begin[i - 1];
    std::vector<SharedPair> ordered(pairs.size());
    for (const SharedPair& pair : pairs)
        ordered[size_t(begin[size_t(pair.earlier)]++)] = pair;
    return ordered;
}

} // namespace kavro
