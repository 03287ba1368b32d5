// SPDX-License-Identifier: GPL-3.0-or-later
// A dynamic programme over the part of the year where the two lists differ: the drawings both agree on
// at the start and the end, numbers and numbering alike, are paired without it.
#include "exchange/year_alignment.h"

#include <algorithm>

namespace kavro {

namespace {

using SortedNumbers = std::array<quint16, NumberFieldCount>;

std::vector<SortedNumbers> sortedNumbers(GameKind game, std::span<const DrawRecord> records) {
    std::vector<SortedNumbers> sorted(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        sorted[i] = sortedNumbers(game, records[i]);
    return sorted;
}

bool sameNumbering(const DrawRecord& a, const DrawRecord& b) {
    return a.Year == b.Year && a.DrawNo == b.DrawNo && a.DrawingNo == b.DrawingNo;
}

} // namespace

std::array<quint16, NumberFieldCount> sortedNumbers(GameKind game, const DrawRecord& record) {
    const int count = std::min<int>(gameInfo(game).NumbersPerDrawing, NumberFieldCount);
    std::array<quint16, NumberFieldCount> numbers{};
    std::copy_n(record.Numbers.begin(), count, numbers.begin());
    // An insertion sort: six numbers at most, and std::sort's long-range path, dead here, drew a false
    // out-of-bounds warning from GCC at -O3.
    for (int i = 1; i < count; ++i) {
        const quint16 number = numbers[size_t(i)];
        int j = i;
        for (; j > 0 && numbers[size_t(j - 1)] > number; --j)
            numbers[size_t(j)] = numbers[size_t(j - 1)];
        numbers[size_t(j)] = number;
    }
    return numbers;
}

std::vector<AlignedPair> alignYear(GameKind game, std::span<const DrawRecord> held,
                                   std::span<const DrawRecord> read) {
    const std::vector<SortedNumbers> heldNumbers = sortedNumbers(game, held);
    const std::vector<SortedNumbers> readNumbers = sortedNumbers(game, read);
    const auto same = [&](std::size_t h, std::size_t r) {
        return heldNumbers[h] == readNumbers[r] && sameNumbering(held[h], read[r]);
    };
    std::size_t start = 0;
    while (start < held.size() && start < read.size() && same(start, start))
        ++start;
    std::size_t heldEnd = held.size();
    std::size_t readEnd = read.size();
    while (heldEnd > start && readEnd > start && same(heldEnd - 1, readEnd - 1)) {
        --heldEnd;
        --readEnd;
    }

    const std::size_t rows = heldEnd - start;
    const std::size_t columns = readEnd - start;
    if (qint64(rows) * qint64(columns) > LargestYearAlignment)
        return {};
    std::vector<AlignedPair> pairs;
    for (std::size_t i = 0; i < start; ++i)
        pairs.push_back({int(i), int(i)});

    // A pair is worth more than all same-numbering bonuses together, so length always comes first.
    const int pairWorth = int(std::min(rows, columns)) + 1;
    const auto worth = [&](std::size_t h, std::size_t r) {
        if (heldNumbers[start + h] != readNumbers[start + r])
            return 0;
        return pairWorth + (sameNumbering(held[start + h], read[start + r]) ? 1 : 0);
    };
    const std::size_t width = columns + 1;
    std::vector<int> score((rows + 1) * width, 0);
    for (std::size_t h = 1; h <= rows; ++h) {
        for (std::size_t r = 1; r <= columns; ++r) {
            int best = std::max(score[(h - 1) * width + r], score[h * width + r - 1]);
            if (const int w = worth(h - 1, r - 1); w > 0)
                best = std::max(best, score[(h - 1) * width + r - 1] + w);
            score[h * width + r] = best;
        }
    }
    // Among pairings of equal worth, each held drawing takes its earliest partner: a drawing the source
    // repeats then pairs with the first listing, and the repeat after it is new and goes after it, so
    // that the next alignment finds the same pairs.
    std::vector<AlignedPair> middle;
    for (std::size_t h = rows, r = columns; h > 0 && r > 0;) {
        const int here = score[h * width + r];
        if (here == score[h * width + r - 1]) {
            --r;
        } else if (const int w = worth(h - 1, r - 1); w > 0 && here == score[(h - 1) * width + r - 1] + w) {
            middle.push_back({int(start + h - 1), int(start + r - 1)});
            --h;
            --r;
        } else {
            --h;
        }
    }
    pairs.insert(pairs.end(), middle.rbegin(), middle.rend());
    for (std::size_t i = 0; heldEnd + i < held.size(); ++i)
        pairs.push_back({int(heldEnd + i), int(readEnd + i)});
    return pairs;
}

} // namespace kavro
