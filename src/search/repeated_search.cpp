// The repeated drawings search through an index of number sets.
//
// CountMatches(p, r) is 6 exactly when every probe value is among the references: the set of p's
// values is a subset of the set of r's values. Repeats inside a combination do not matter, and neither
// does order, but the relation is not symmetric: 1,1,2,3,4,5 matches 1,2,3,4,5,6 and not the other way
// round. So each earlier slot looks up its value set, and each later slot is filed under every subset
// of its value set that some earlier slot has; a set holds at most six values, so that is at most 63
// subsets per slot, and usually one or a few.
#include "search/repeated_search.h"

#include "search/match_count.h"

#include <algorithm>
#include <bit>
#include <unordered_map>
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

// A value set packed into two words, the size included, so that equal keys are equal sets.
struct SetKey {
    quint64 low = 0;
    quint64 high = 0;
    friend bool operator==(const SetKey&, const SetKey&) = default;
};

struct SetKeyHash {
    size_t operator()(const SetKey& key) const noexcept {
        return size_t((key.low * 0x9E3779B97F4A7C15ull) ^ (key.high + (key.low >> 29)));
    }
};

SetKey keyOf(const quint16* values, int size) {
    SetKey key;
    for (int i = 0; i < size; ++i) {
        if (i < 4)
            key.low |= quint64(values[i]) << (16 * i);
        else
            key.high |= quint64(values[i]) << (16 * (i - 4));
    }
    key.high |= quint64(size) << 32;
    return key;
}

QString repeatedHeading(GameKind game) {
    return QStringLiteral("Търсене на повтарящи се тегления в ") + gameLabel(game);
}

} // namespace

QStringList SearchRepeatedDrawings(const GameArchive& archive, GameKind game) {
    QStringList lines{repeatedHeading(game)};
    const int count = archive.RecordCount;
    if (count < 2)
        return lines;

    std::vector<ValueSet> sets(count);
    for (int slot = 0; slot < count; ++slot)
        sets[slot] = valueSetOf(ComparedNumbers(archive.Slots[slot], game));

    // Earlier slots with the same value set share one list of later holders.
    std::unordered_map<SetKey, int, SetKeyHash> groupOfSet;
    std::vector<int> groupOfSlot(count - 1);
    unsigned earlierSizes = 0; // bit k: some earlier slot's set has k values
    for (int slot = 0; slot + 1 < count; ++slot) {
        const ValueSet& set = sets[slot];
        const int nextGroup = int(groupOfSet.size());
        groupOfSlot[slot] =
            groupOfSet.try_emplace(keyOf(set.values.data(), set.size), nextGroup).first->second;
        earlierSizes |= 1u << set.size;
    }

    // Every subset of one set is a different set, so a slot joins a group's list at most once, and the
    // lists come out in ascending slot order.
    std::vector<std::vector<int>> holders(groupOfSet.size());
    for (int slot = 1; slot < count; ++slot) {
        const ValueSet& set = sets[slot];
        for (unsigned mask = 1; mask < (1u << set.size); ++mask) {
            if (!(earlierSizes & (1u << std::popcount(mask))))
                continue;
            std::array<quint16, NumberFieldCount> picked{};
            int size = 0;
            for (int bit = 0; bit < set.size; ++bit) {
                if (mask & (1u << bit))
                    picked[size++] = set.values[bit];
            }
            const auto group = groupOfSet.find(keyOf(picked.data(), size));
            if (group != groupOfSet.end())
                holders[group->second].push_back(slot);
        }
    }

    // A slot may be written in many groups; its line is built once.
    std::vector<QString> lineOfSlot(count);
    const auto line = [&](int slot) -> const QString& {
        if (lineOfSlot[slot].isNull())
            lineOfSlot[slot] = FormatDrawingLine(archive.Slots[slot], game);
        return lineOfSlot[slot];
    };
    for (int earlier = 0; earlier + 1 < count; ++earlier) {
        const std::vector<int>& later = holders[groupOfSlot[earlier]];
        auto next = std::upper_bound(later.begin(), later.end(), earlier);
        if (next == later.end())
            continue;
        lines << QString() << line(earlier);
        for (; next != later.end(); ++next)
            lines << line(*next);
    }
    return lines;
}

} // namespace kavro
