// SPDX-License-Identifier: GPL-3.0-or-later
// The repeated drawings search through an index of value sets.
//
// CountMatches(p, r) is 6 exactly when every probe value is among the references: the set of p's
// values is a subset of the set of r's values. Repeats inside a combination do not matter, and neither
// does order, but the relation is not symmetric: 1,1,2,3,4,5 matches 1,2,3,4,5,6 and not the other way
// round. So each earlier slot looks up its value set, and each later slot is filed under every subset
// of its value set whose size some earlier set has; a set holds at most six values, so that is at most
// 63 subsets per slot, and for drawings of distinct numbers usually just the set itself.
#include "search/repeated_search.h"

#include "archive/drawing_line.h"

#include <algorithm>
#include <bit>
#include <numeric>
#include <vector>

namespace kavro {

namespace {

// The distinct values of a combination, in ascending order.
struct ValueSet {
    std::array<quint16, NumberFieldCount> values{};
    int size = 0;
};

ValueSet valueSetOf(const Combination& numbers) {
    // Compared numbers come from 16-bit fields, so they fit back into 16 bits.
    ValueSet set;
    for (int i = 0; i < NumberFieldCount; ++i)
        set.values[i] = quint16(numbers[i]);
    std::sort(set.values.begin(), set.values.end());
    set.size = int(std::unique(set.values.begin(), set.values.end()) - set.values.begin());
    return set;
}

// A set of values packed with its size into two words: equal keys are equal sets.
struct SetKey {
    quint64 low = 0;  // the first four values
    quint64 high = 0; // the last two values and the size
    friend bool operator==(const SetKey&, const SetKey&) = default;
};

// The values of `set` that `mask` picks (bit i: the i-th smallest), as a key.
SetKey keyOf(const ValueSet& set, unsigned mask) {
    SetKey key;
    int size = 0;
    for (int bit = 0; bit < set.size; ++bit) {
        if (!(mask & (1u << bit)))
            continue;
        quint64& word = size < 4 ? key.low : key.high;
        word |= quint64(set.values[bit]) << (16 * (size % 4));
        ++size;
    }
    key.high |= quint64(size) << 32;
    return key;
}

// The masks 1..63 ordered by how many values they pick, and where each count begins; computed once
// by the compiler, so the search never counts bits.
struct MasksBySize {
    std::array<quint8, 63> masks{};
    std::array<int, NumberFieldCount + 2> begin{};
};

constexpr MasksBySize masksBySize() {
    MasksBySize table;
    int at = 0;
    for (int size = 0; size <= NumberFieldCount + 1; ++size) {
        table.begin[size] = at;
        for (unsigned mask = 1; mask < 64; ++mask) {
            if (std::popcount(mask) == size)
                table.masks[at++] = quint8(mask);
        }
    }
    return table;
}

constexpr MasksBySize SubsetMasks = masksBySize();

// The value sets of the earlier slots, each a group numbered from 0: open addressing in a table at
// least twice as large as the sets it may hold.
class GroupIndex {
public:
    explicit GroupIndex(int mostSets) : entries_(std::bit_ceil(size_t(2 * mostSets))) {}

    // The group of `key`; a new set gets the next number.
    int insert(const SetKey& key) {
        Entry& entry = entries_[positionOf(key)];
        if (entry.group < 0)
            entry = Entry{key, groups_++};
        return entry.group;
    }

    // The group of `key`, or -1 when no earlier slot has that set.
    int find(const SetKey& key) const { return entries_[positionOf(key)].group; }

    int groups() const { return groups_; }

private:
    struct Entry {
        SetKey key;
        int group = -1;
    };

    // Where `key` stands, or the free place where it would.
    size_t positionOf(const SetKey& key) const {
        const size_t mask = entries_.size() - 1;
        quint64 hash = (key.low ^ (key.high * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
        hash ^= hash >> 31;
        size_t position = size_t(hash) & mask;
        while (entries_[position].group >= 0 && !(entries_[position].key == key))
            position = (position + 1) & mask;
        return position;
    }

    std::vector<Entry> entries_;
    int groups_ = 0;
};

QString repeatedHeading(GameKind game) {
    return QStringLiteral("Търсене на повтарящи се тегления в ") + gameLabel(game);
}

} // namespace

QString RepeatedReportCutLine() {
    return QStringLiteral("... списъкът е прекъснат след %1 реда").arg(RepeatedReportLineLimit);
}

QStringList SearchRepeatedDrawings(const GameArchive& archive, GameKind game) {
    QStringList lines{repeatedHeading(game)};
    // Empty slots are no drawings: the search runs over the records alone, and below a "slot" is a
    // record's place among them.
    std::vector<int> records;
    records.reserve(size_t(archive.RecordCount));
    for (int slot = 0; slot < archive.RecordCount; ++slot) {
        if (archive.Slots[slot].isOccupied())
            records.push_back(slot);
    }
    const int count = int(records.size());
    if (count < 2)
        return lines;

    std::vector<ValueSet> sets(count);
    for (int slot = 0; slot < count; ++slot)
        sets[slot] = valueSetOf(ComparedNumbers(archive.Slots[records[size_t(slot)]], game));

    // Earlier slots with the same value set share one group and so one list of later holders.
    GroupIndex index(count - 1);
    std::vector<int> groupOfSlot(count - 1);
    unsigned earlierSizes = 0; // bit k: some earlier slot's set has k values
    for (int slot = 0; slot + 1 < count; ++slot) {
        const ValueSet& set = sets[slot];
        groupOfSlot[slot] = index.insert(keyOf(set, (1u << set.size) - 1));
        earlierSizes |= 1u << set.size;
    }

    // (group, later slot) in ascending slot order. The subsets of one set are different sets, so a
    // slot is filed under a group at most once.
    std::vector<std::pair<int, int>> filings;
    filings.reserve(size_t(count));
    for (int slot = 1; slot < count; ++slot) {
        const ValueSet& set = sets[slot];
        const unsigned within = 1u << set.size;
        for (int size = 1; size <= set.size; ++size) {
            if (!(earlierSizes & (1u << size)))
                continue;
            for (int at = SubsetMasks.begin[size]; at < SubsetMasks.begin[size + 1]; ++at) {
                const unsigned mask = SubsetMasks.masks[at];
                if (mask >= within)
                    break; // the masks of one size ascend
                const int group = index.find(keyOf(set, mask));
                if (group >= 0)
                    filings.emplace_back(group, slot);
            }
        }
    }

    // The filings sorted by group, keeping slot order: holders[begin[g] .. begin[g + 1]) are the
    // slots that hold every value of group g.
    std::vector<int> begin(size_t(index.groups()) + 1, 0);
    for (const auto& [group, slot] : filings)
        ++begin[group + 1];
    std::partial_sum(begin.begin(), begin.end(), begin.begin());
    std::vector<int> holders(filings.size());
    std::vector<int> next(begin.begin(), begin.end() - 1);
    for (const auto& [group, slot] : filings)
        holders[next[group]++] = slot;

    // A slot may be written in many groups; its line is built once.
    std::vector<QString> lineOfSlot(count);
    const auto line = [&](int slot) -> const QString& {
        if (lineOfSlot[slot].isNull())
            lineOfSlot[slot] = FormatDrawingLine(archive.Slots[records[size_t(slot)]], game);
        return lineOfSlot[slot];
    };
    for (int earlier = 0; earlier + 1 < count; ++earlier) {
        const int group = groupOfSlot[earlier];
        const auto last = holders.begin() + begin[group + 1];
        auto later = std::upper_bound(holders.begin() + begin[group], last, earlier);
        if (later == last)
            continue;
        // A group opens with an empty line and its first drawing, and shows at least one repeat.
        if (lines.size() + 3 > RepeatedReportLineLimit) {
            lines << RepeatedReportCutLine();
            return lines;
        }
        lines << QString() << line(earlier);
        for (; later != last; ++later) {
            if (lines.size() >= RepeatedReportLineLimit) {
                lines << RepeatedReportCutLine();
                return lines;
            }
            lines << line(*later);
        }
    }
    return lines;
}

} // namespace kavro
