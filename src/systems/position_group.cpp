// SPDX-License-Identifier: GPL-3.0-or-later
// The groups of positions; see position_group.h.
#include "systems/position_group.h"

#include <algorithm>
#include <set>

namespace kavro {

namespace {

// A group with more elements makes orbits too few to choose among, and costs its order at every orbit.
constexpr size_t MostElements = 5000;
constexpr int MostFixed = 3;

Permutation identity(int numbers) {
    Permutation moved{};
    for (int position = 0; position < numbers; ++position)
        moved[size_t(position)] = quint8(position);
    return moved;
}

// The positions as `copies` copies of GF(q)^d, point i of copy c at c·q^d + i, the coordinates of i
// its digits in base q; the positions after them are left fixed.
class AffineCopies {
public:
    AffineCopies(int numbers, int q, int d, int copies) : numbers_(numbers), q_(q), d_(d), copies_(copies) {
        points_ = 1;
        for (int j = 0; j < d; ++j)
            points_ *= q;
    }

    // The same map of GF(q)^d on every copy.
    template <typename F> Permutation onEveryCopy(F&& map) const {
        Permutation moved = identity(numbers_);
        for (int copy = 0; copy < copies_; ++copy)
            for (int point = 0; point < points_; ++point) {
                std::array<int, 8> x{};
                for (int j = 0, rest = point; j < d_; ++j, rest /= q_)
                    x[size_t(j)] = rest % q_;
                map(x);
                int image = 0;
                for (int j = d_ - 1; j >= 0; --j)
                    image = image * q_ + ((x[size_t(j)] % q_) + q_) % q_;
                moved[size_t(copy * points_ + point)] = quint8(copy * points_ + image);
            }
        return moved;
    }
    std::vector<Permutation> translations() const {
        std::vector<Permutation> all;
        for (int j = 0; j < d_; ++j)
            all.push_back(onEveryCopy([j](std::array<int, 8>& x) { ++x[size_t(j)]; }));
        return all;
    }
    Permutation shear() const {
        return onEveryCopy([](std::array<int, 8>& x) { x[0] += x[1]; });
    }
    Permutation copiesTurned() const {
        Permutation moved = identity(numbers_);
        for (int copy = 0; copy < copies_; ++copy)
            for (int point = 0; point < points_; ++point)
                moved[size_t(copy * points_ + point)] = quint8((copy + 1) % copies_ * points_ + point);
        return moved;
    }

private:
    int numbers_, q_, d_, copies_;
    int points_;
};

std::vector<std::vector<Permutation>> generatorsWorthSearching(int numbers) {
    std::vector<std::vector<Permutation>> all;
    for (const auto& [q, mostD] : {std::pair(2, 5), std::pair(3, 3), std::pair(5, 2), std::pair(7, 2)})
        for (int d = 1, points = q; d <= mostD; ++d, points *= q)
            for (int copies = 1; points >= 4 && copies <= 4; ++copies) {
                const int fixed = numbers - points * copies;
                if (fixed < 0 || fixed > MostFixed)
                    continue;
                const AffineCopies space(numbers, q, d, copies);
                const std::vector<Permutation> moves = space.translations();
                all.push_back(moves);
                if (d >= 2) {
                    all.push_back(moves);
                    all.back().push_back(space.shear());
                }
                if (copies >= 2) {
                    all.push_back(moves);
                    all.back().push_back(space.copiesTurned());
                    if (d >= 2)
                        all.back().push_back(space.shear());
                }
            }
    for (int length = numbers; length >= 4; --length)
        for (int cycles = 1; cycles * length <= numbers; ++cycles) {
            const int fixed = numbers - cycles * length;
            if (fixed > MostFixed || fixed >= length)
                continue;
            Permutation turn = identity(numbers);
            for (int position = 0; position < cycles * length; ++position)
                turn[size_t(position)] =
                    quint8(position - position % length + (position % length + 1) % length);
            all.push_back({turn});
        }
    return all;
}

} // namespace

std::optional<PositionGroup> PositionGroup::generated(int numbers, const std::vector<Permutation>& generators,
                                                      size_t most) {
    PositionGroup group;
    group.elements_.push_back(identity(numbers));
    std::set<Permutation> seen(group.elements_.begin(), group.elements_.end());
    for (size_t i = 0; i < group.elements_.size(); ++i)
        for (const Permutation& generator : generators) {
            Permutation product = identity(numbers);
            for (int position = 0; position < numbers; ++position)
                product[size_t(position)] = generator[group.elements_[i][size_t(position)]];
            if (seen.insert(product).second) {
                if (group.elements_.size() >= most)
                    return std::nullopt;
                group.elements_.push_back(product);
            }
        }
    return group;
}

std::vector<PositionGroup> groupsWorthSearching(int numbers) {
    std::vector<PositionGroup> groups;
    std::set<std::vector<Permutation>> made; // the elements of each, sorted, so that none comes twice
    for (const std::vector<Permutation>& generators : generatorsWorthSearching(numbers)) {
        std::optional<PositionGroup> group = PositionGroup::generated(numbers, generators, MostElements);
        if (!group)
            continue;
        std::vector<Permutation> elements = group->elements();
        std::sort(elements.begin(), elements.end());
        if (made.insert(std::move(elements)).second)
            groups.push_back(std::move(*group));
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const PositionGroup& a, const PositionGroup& b) { return a.order() > b.order(); });
    return groups;
}

} // namespace kavro
