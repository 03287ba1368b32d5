// The numbers are positions 0..v-1 and a ticket or a P-subset is a mask over them. Each P-subset has
// its colex rank, and a table holds how many tickets meet it in T or more numbers; the uncovered ones
// are kept in a list with their places, so picking one at random and updating the cost are O(1).
// A move takes an uncovered P-subset M and a ticket that meets it in T - 1 numbers and swaps one of
// the ticket's numbers outside M for one of M's numbers outside the ticket, which covers M. The
// P-subsets the swap loses and gains are exactly {x} ∪ A ∪ R and {y} ∪ A ∪ R for the (T-1)-subsets A
// of the ticket without x and the (P-T)-subsets R of the rest without y, so weighing a swap costs
// C(K-1, T-1) · C(v-K-1, P-T) look-ups, whatever the number of tickets; with T = P the swaps of one
// ticket share their look-ups and cost less still.
#include "systems/covering_search.h"

#include "systems/next_pick.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>

namespace kavro {

namespace {

// A small, fast generator with the same sequence on every machine and library.
class SplitMix {
public:
    explicit SplitMix(quint64 seed) : state_(seed) {}
    quint64 next() {
        quint64 z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform enough below `bound` (at most a few million here).
    quint32 below(quint32 bound) { return quint32((next() >> 32) * bound >> 32); }
    double unit() { return double(next() >> 11) * 0x1.0p-53; }

private:
    quint64 state_;
};

// The i-th set bit of `mask`, counting from 0.
int nthBit(quint32 mask, quint32 i) {
    for (; i > 0; --i)
        mask &= mask - 1;
    return std::countr_zero(mask);
}

// Calls f(subset) for every subset of `pool` with `size` bits.
template <typename F> void forEachSubset(quint32 pool, int size, F&& f) {
    if (size == 0) {
        f(quint32(0));
        return;
    }
    std::array<int, MostWheelNumbers> positions; // only the first `count` are read
    int count = 0;
    for (quint32 rest = pool; rest; rest &= rest - 1)
        positions[size_t(count++)] = std::countr_zero(rest);
    if (size > count)
        return;
    std::array<int, 8> pick{};
    for (int i = 0; i < size; ++i)
        pick[size_t(i)] = i;
    do {
        quint32 subset = 0;
        for (int i = 0; i < size; ++i)
            subset |= quint32(1) << positions[size_t(pick[size_t(i)])];
        f(subset);
    } while (nextPick(std::span(pick.data(), size_t(size)), count));
}

class Search {
public:
    Search(const WheelShape& shape, const SearchLimits& limits, const SearchProgressCallback& progress)
        : v_(shape.numbers), k_(shape.ticketSize), t_(shape.guarantee), p_(shape.drawn),
          all_(v_ == 32 ? ~quint32(0) : (quint32(1) << v_) - 1), limits_(limits), progress_(progress),
          counts_(size_t(binomial(v_, p_)), 0), places_(counts_.size(), -1), random_(0x4B4156524F5731ull),
          start_(std::chrono::steady_clock::now()) {
        for (int n = 0; n <= MostWheelNumbers; ++n)
            for (int k = 0; k <= 6; ++k)
                choose_[size_t(n)][size_t(k)] = quint32(binomial(n, k));
        uncovered_.reserve(counts_.size());
        for (size_t rank = 0; rank < counts_.size(); ++rank) {
            places_[rank] = int(rank);
            uncovered_.push_back(int(rank));
        }
        bound_ = coveringLowerBound(shape);
        whole_ = patterns(k_, t_);
        parts_ = patterns(k_, t_ - 1);
    }

    CoveringResult run() {
        greedy();
        best_ = tickets_;
        result_.moves = 0;
        if (!done())
            search();
        // In the order the tickets are written: by their lowest number where they differ.
        std::sort(best_.begin(), best_.end(), [](quint32 a, quint32 b) {
            const quint32 differ = a ^ b;
            return (a & differ & (~differ + 1)) != 0;
        });
        result_.tickets = best_;
        result_.smallest = best_.size() <= bound_;
        return result_;
    }

private:
    quint32 rank(quint32 subset) const {
        quint32 value = 0;
        int i = 1;
        for (; subset; subset &= subset - 1)
            value += choose_[size_t(std::countr_zero(subset))][size_t(i++)];
        return value;
    }

    quint32 unrank(quint32 value) const {
        quint32 subset = 0;
        int position = v_ - 1;
        for (int i = p_; i >= 1; --i) {
            while (choose_[size_t(position)][size_t(i)] > value)
                --position;
            value -= choose_[size_t(position)][size_t(i)];
            subset |= quint32(1) << position;
            --position;
        }
        return subset;
    }

    void cover(quint32 rank) {
        if (counts_[rank]++ == 0) {
            const int place = places_[rank];
            const int last = uncovered_.back();
            uncovered_[size_t(place)] = last;
            places_[size_t(last)] = place;
            uncovered_.pop_back();
            places_[rank] = -1;
        }
    }

    void uncover(quint32 rank) {
        if (--counts_[rank] == 0) {
            places_[rank] = int(uncovered_.size());
            uncovered_.push_back(int(rank));
        }
    }

    // Every P-subset that `ticket` meets in T or more numbers.
    template <typename F> void forEachMet(quint32 ticket, F&& f) const {
        for (int j = t_; j <= std::min(k_, p_); ++j)
            forEachSubset(ticket, j, [&](quint32 inside) {
                forEachSubset(all_ & ~ticket, p_ - j, [&](quint32 outside) { f(rank(inside | outside)); });
            });
    }

    void add(quint32 ticket) {
        tickets_.push_back(ticket);
        forEachMet(ticket, [&](quint32 r) { cover(r); });
    }

    void removeAt(size_t index) {
        const quint32 ticket = tickets_[index];
        tickets_[index] = tickets_.back();
        tickets_.pop_back();
        forEachMet(ticket, [&](quint32 r) { uncover(r); });
    }

    // Tickets built one at a time round the first uncovered P-subset. With T = P each number added
    // is the one that covers the most uncovered T-subsets; otherwise the least used number, which
    // spreads the numbers evenly. Ties go to the least used, then the lowest.
    void greedy() {
        std::array<int, MostWheelNumbers> used{};
        quint32 next = 0;
        while (!uncovered_.empty()) {
            while (counts_[next] != 0)
                ++next;
            const quint32 target = unrank(next);
            quint32 ticket = 0;
            for (quint32 rest = target; std::popcount(ticket) < t_; rest &= rest - 1)
                ticket |= rest & (~rest + 1);
            while (std::popcount(ticket) < k_) {
                int chosen = -1;
                long chosenGain = -1;
                for (int e = 0; e < v_; ++e) {
                    if (ticket & (quint32(1) << e))
                        continue;
                    long gain = 0;
                    if (t_ == p_)
                        forEachSubset(ticket, t_ - 1, [&](quint32 part) {
                            gain += counts_[rank(part | (quint32(1) << e))] == 0;
                        });
                    if (gain > chosenGain || (gain == chosenGain && used[size_t(e)] < used[size_t(chosen)])) {
                        chosen = e;
                        chosenGain = gain;
                    }
                }
                ticket |= quint32(1) << chosen;
            }
            for (quint32 rest = ticket; rest; rest &= rest - 1)
                ++used[size_t(std::countr_zero(rest))];
            add(ticket);
        }
    }

    bool done() const { return best_.size() <= bound_ || stopped_; }

    // The move bound is checked at every move, so that it cuts the same sequence at the same place;
    // the clock and the caller are asked after every so much work (counted in table look-ups).
    void checkLimits(quint64 work) {
        if (limits_.moves != 0 && result_.moves >= limits_.moves) {
            stopped_ = true;
            return;
        }
        work_ += work;
        if (work_ < nextCheck_)
            return;
        nextCheck_ = work_ + 100000;
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        if (elapsed >= limits_.seconds)
            stopped_ = true;
        if (progress_ && (stopped_ || elapsed >= nextReport_)) {
            nextReport_ = elapsed + 0.1;
            if (!progress_({int(best_.size()), elapsed, result_.moves}))
                stopped_ = true;
        }
    }

    // The tickets that alone cover the fewest P-subsets are the cheapest to lose; a sample of them is
    // weighed when weighing all would cost more than a few moves.
    void removeOne() {
        const quint64 perTicket = [&] {
            quint64 n = 0;
            for (int j = t_; j <= std::min(k_, p_); ++j)
                n += binomial(k_, j) * binomial(v_ - k_, p_ - j);
            return n;
        }();
        const size_t sample = std::min(std::max<size_t>(size_t(20000 / perTicket), 4), tickets_.size());
        size_t chosen = 0;
        long fewest = -1;
        for (size_t i = 0; i < sample; ++i) {
            const size_t index = sample == tickets_.size() ? i : random_.below(quint32(tickets_.size()));
            long alone = 0;
            forEachMet(tickets_[index], [&](quint32 r) { alone += counts_[r] == 1; });
            if (fewest < 0 || alone < fewest) {
                fewest = alone;
                chosen = index;
            }
        }
        removeAt(chosen);
    }

    // With T = P every P-subset a ticket meets in T numbers lies inside it, so the swaps of one
    // ticket share their look-ups: giving up x for y loses the T-subsets of the ticket that hold x
    // and no other ticket meets, and gains {y} ∪ A for the (T-1)-subsets A of the ticket without x
    // that no ticket meets. C(K, T) + |ins| · C(K, T-1) look-ups weigh all the ticket's swaps, over
    // the ticket's places (its numbers in ascending order) and patterns of places made once.
    struct SwapCost {      // the change a swap makes to what is uncovered
        long weighted = 0; // in weight
        long plain = 0;    // in P-subsets
    };
    struct TicketSwaps {
        std::array<SwapCost, 8> lost;                  // by the place of x
        std::array<std::array<SwapCost, 8>, 6> gained; // by y's place in ins, then x's place
    };
    using Pattern = std::array<quint8, 8>; // ascending places in a ticket

    static std::vector<Pattern> patterns(int places, int size) {
        std::vector<Pattern> all;
        if (size < 0 || size > places)
            return all;
        std::array<int, 8> pick{};
        for (int i = 0; i < size; ++i)
            pick[size_t(i)] = i;
        do {
            Pattern pattern{};
            for (int i = 0; i < size; ++i)
                pattern[size_t(i)] = quint8(pick[size_t(i)]);
            all.push_back(pattern);
        } while (nextPick(std::span(pick.data(), size_t(size)), places));
        return all;
    }

    void weighSwaps(quint32 ticket, quint32 ins) {
        std::array<int, 8> at{}; // the ticket's positions, ascending
        int count = 0;
        for (quint32 rest = ticket; rest; rest &= rest - 1)
            at[size_t(count++)] = std::countr_zero(rest);
        swaps_.lost = {};
        // Without branches: whether a subset is met alone is a coin toss to the processor.
        for (const Pattern& pattern : whole_) {
            quint32 r = 0;
            for (int j = 0; j < t_; ++j)
                r += choose_[size_t(at[pattern[size_t(j)]])][size_t(j + 1)];
            const long alone = counts_[r] == 1;
            const long w = alone * weightOf(r);
            for (int j = 0; j < t_; ++j) {
                SwapCost& cost = swaps_.lost[pattern[size_t(j)]];
                cost.weighted += w;
                cost.plain += alone;
            }
        }
        int place = 0;
        for (quint32 rest = ins; rest; rest &= rest - 1, ++place) {
            const int y = std::countr_zero(rest);
            std::array<SwapCost, 8>& gained = swaps_.gained[size_t(place)];
            gained = {};
            SwapCost total;
            for (const Pattern& pattern : parts_) {
                // The colex rank of the part with y put in its place.
                quint32 r = 0;
                int slot = 1;
                bool placed = false;
                for (int j = 0; j < t_ - 1; ++j) {
                    const int position = at[pattern[size_t(j)]];
                    if (!placed && y < position) {
                        r += choose_[size_t(y)][size_t(slot++)];
                        placed = true;
                    }
                    r += choose_[size_t(position)][size_t(slot++)];
                }
                if (!placed)
                    r += choose_[size_t(y)][size_t(slot)];
                const long open = counts_[r] == 0;
                const long w = open * weightOf(r);
                total.weighted += w;
                total.plain += open;
                for (int j = 0; j < t_ - 1; ++j) {
                    SwapCost& cost = gained[pattern[size_t(j)]];
                    cost.weighted += w;
                    cost.plain += open;
                }
            }
            // So far each x holds what the parts holding x would gain; those parts leave the ticket
            // with x, so giving up x gains the total less them.
            for (int i = 0; i < count; ++i)
                gained[size_t(i)] = {total.weighted - gained[size_t(i)].weighted,
                                     total.plain - gained[size_t(i)].plain};
        }
    }

    // Calls f(index, x, y, change) for every swap of the ticket at `index` that covers `target`.
    template <typename F> void forEachTicketSwap(quint32 index, quint32 target, F&& f) {
        const quint32 ticket = tickets_[index];
        const quint32 ins = target & ~ticket;
        weighSwaps(ticket, ins);
        int xPlace = 0;
        for (quint32 each = ticket; each; each &= each - 1, ++xPlace) {
            const int x = std::countr_zero(each);
            if (target & (quint32(1) << x))
                continue;
            int place = 0;
            for (quint32 rest = ins; rest; rest &= rest - 1, ++place) {
                const SwapCost& lost = swaps_.lost[size_t(xPlace)];
                const SwapCost& gained = swaps_.gained[size_t(place)][size_t(xPlace)];
                const SwapCost change{lost.weighted - gained.weighted, lost.plain - gained.plain};
#ifndef QT_NO_DEBUG
                // Debug builds weigh the swap the long way too.
                const SwapCost longWay = swapCost(ticket, x, std::countr_zero(rest));
                Q_ASSERT(change.plain == longWay.plain && change.weighted == longWay.weighted);
#endif
                f(index, x, std::countr_zero(rest), change);
            }
        }
    }
    TicketSwaps swaps_;
    std::vector<Pattern> whole_; // the T-subsets of a ticket
    std::vector<Pattern> parts_; // its (T-1)-subsets

    // The change in uncovered P-subsets, and in their weight, if `ticket` gives up number x for y.
    SwapCost swapCost(quint32 ticket, int x, int y) const {
        SwapCost delta;
        forEachSwapped(ticket, x, y, [&](quint32 lost, quint32 gained) {
            const long alone = counts_[lost] == 1;
            const long open = counts_[gained] == 0;
            delta.plain += alone - open;
            delta.weighted += alone * weightOf(lost) - open * weightOf(gained);
        });
        return delta;
    }

    void makeSwap(quint32 index, int x, int y) {
        const quint32 ticket = tickets_[index];
        forEachSwapped(ticket, x, y, [&](quint32 lost, quint32 gained) {
            uncover(lost);
            cover(gained);
        });
        tickets_[index] = (ticket & ~(quint32(1) << x)) | (quint32(1) << y);
    }

    // The P-subsets `ticket` stops and starts meeting in T numbers when it gives up x for y.
    template <typename F> void forEachSwapped(quint32 ticket, int x, int y, F&& f) const {
        const quint32 xBit = quint32(1) << x;
        const quint32 yBit = quint32(1) << y;
        forEachSubset(ticket & ~xBit, t_ - 1, [&](quint32 part) {
            forEachSubset(all_ & ~ticket & ~yBit, p_ - t_,
                          [&](quint32 rest) { f(rank(part | rest | xBit), rank(part | rest | yBit)); });
        });
    }

    long weightOf(quint32 rank) const { return weighted_ ? long(weights_[rank]) : 1; }

    // One move: a random uncovered P-subset M, and among the tickets that meet it in the most numbers
    // (T - 1 but for a few), the swap that covers M and leaves the fewest uncovered. A swap that puts
    // back a number taken out of the same ticket a few moves ago is barred, unless it would leave
    // fewer uncovered than ever at this size; this keeps the search from undoing its last steps.
    //
    // The moves at one size alternate between two phases. In the first a swap that makes things
    // worse is still taken with the chance exp(-worse / Temperature), which lets the search leave a
    // dead end. In the second each P-subset has a weight, the swaps are judged by the weight they
    // leave uncovered, the best is always taken, and when it does not lower that weight every
    // uncovered P-subset weighs one more: those that stay uncovered longest grow heavy enough to
    // pull the search elsewhere. The annealing goes down fast from the greedy cover; the weights
    // find the last few tickets of the tight sizes.
    void search() {
        constexpr double Temperature = 1.0;
        constexpr quint32 Tenure = 3;
        constexpr quint64 AnnealingMoves = 100000;
        constexpr quint64 WeightedMoves = 20000;
        // Lookups one move may spend on weighing swaps; with T < P a single swap can cost thousands.
        constexpr quint64 MoveBudget = 4000;
        const quint64 perSwap = binomial(k_ - 1, t_ - 1) * binomial(v_ - k_ - 1, p_ - t_) * 2;
        std::vector<quint32> candidates;
        weights_.assign(counts_.size(), 1);
        startSize();
        while (!stopped_) {
            if (uncovered_.empty()) {
                best_ = tickets_;
                if (done())
                    break;
                removeOne();
                startSize();
                checkLimits(20000);
                continue;
            }
            checkLimits(0);
            if (stopped_)
                break;
            ++result_.moves;
            const bool weighted =
                (result_.moves - sizeStart_) % (AnnealingMoves + WeightedMoves) >= AnnealingMoves;
            if (weighted && !weighted_)
                std::fill(weights_.begin(), weights_.end(), 1);
            weighted_ = weighted;

            const quint32 target = unrank(quint32(uncovered_[random_.below(quint32(uncovered_.size()))]));
            candidates.clear();
            int most = -1;
            for (quint32 i = 0; i < tickets_.size(); ++i) {
                const int met = std::popcount(tickets_[i] & target);
                if (met > most) {
                    most = met;
                    candidates.clear();
                }
                if (met == most)
                    candidates.push_back(i);
            }
            long bestDelta = 0;
            quint32 chosen = 0;
            int chosenX = -1, chosenY = -1, ties = 0;
            const auto consider = [&](quint32 index, int x, int y, const SwapCost& delta) {
                const bool barred =
                    barredUntil_[size_t(index) * MostWheelNumbers + size_t(y)] > result_.moves &&
                    long(uncovered_.size()) + delta.plain >= long(fewestAtSize_);
                if (barred)
                    return;
                if (chosenX < 0 || delta.weighted < bestDelta) {
                    bestDelta = delta.weighted;
                    ties = 1;
                } else if (delta.weighted > bestDelta || random_.below(quint32(++ties)) != 0) {
                    return;
                }
                chosen = index;
                chosenX = x;
                chosenY = y;
            };
            // Every swap of every candidate while that fits the budget, otherwise a random sample.
            const quint32 swapsEach = quint32(k_ - most) * quint32(p_ - most);
            const quint64 swaps = quint64(candidates.size()) * swapsEach;
            const quint64 affordable = std::max<quint64>(1, MoveBudget / perSwap);
            const bool all = swaps <= affordable;
            if (all && t_ == p_) {
                for (quint32 index : candidates)
                    forEachTicketSwap(index, target, consider);
            } else {
                for (quint64 s = 0; s < std::min(swaps, affordable); ++s) {
                    const quint64 pick = all ? s : random_.below(quint32(swaps));
                    const quint32 index = candidates[size_t(pick / swapsEach)];
                    const quint32 ticket = tickets_[index];
                    const quint32 outs = ticket & ~target;
                    const quint32 ins = target & ~ticket;
                    const int x = nthBit(outs, quint32(pick % swapsEach) / quint32(std::popcount(ins)));
                    const int y = nthBit(ins, quint32(pick % swapsEach) % quint32(std::popcount(ins)));
                    consider(index, x, y, swapCost(ticket, x, y));
                }
            }
            checkLimits(std::min(swaps, affordable) * perSwap);
            if (chosenX < 0)
                continue;
            if (weighted_) {
                if (bestDelta >= 0)
                    for (int r : uncovered_)
                        ++weights_[size_t(r)];
            } else if (bestDelta > 0 && random_.unit() >= std::exp(-double(bestDelta) / Temperature)) {
                continue;
            }
            makeSwap(chosen, chosenX, chosenY);
            barredUntil_[size_t(chosen) * MostWheelNumbers + size_t(chosenX)] =
                result_.moves + Tenure + random_.below(Tenure);
            fewestAtSize_ = std::min(fewestAtSize_, uncovered_.size());
        }
    }

    void startSize() {
        sizeStart_ = result_.moves;
        barredUntil_.assign(tickets_.size() * MostWheelNumbers, 0);
        fewestAtSize_ = uncovered_.size();
    }

    int v_, k_, t_, p_;
    quint32 all_;
    SearchLimits limits_;
    const SearchProgressCallback& progress_;
    std::array<std::array<quint32, 7>, MostWheelNumbers + 1> choose_{};
    std::vector<quint32> counts_;  // by rank: the tickets that meet the P-subset in T or more
    std::vector<int> places_;      // by rank: its place in uncovered_, or -1
    std::vector<int> uncovered_;   // ranks
    std::vector<quint32> weights_; // by rank, in the weighted phase
    bool weighted_ = false;        // whether the phase weighs the P-subsets
    quint64 sizeStart_ = 0;        // the move at which the search came to this size
    std::vector<quint32> tickets_;
    std::vector<quint32> best_;
    quint64 bound_ = 1;
    SplitMix random_;
    std::chrono::steady_clock::time_point start_;
    double nextReport_ = 0;
    quint64 work_ = 0;
    quint64 nextCheck_ = 0;
    bool stopped_ = false;
    CoveringResult result_;
    // By ticket and number: the move until which the number may not come back into the ticket.
    std::vector<std::uint64_t> barredUntil_;
    size_t fewestAtSize_ = 0;
};

} // namespace

QString wheelShapeError(const WheelShape& shape) {
    if (shape.guarantee < 2)
        return QStringLiteral("T must be at least 2");
    if (shape.guarantee > shape.drawn)
        return QStringLiteral("T must not exceed P");
    if (shape.drawn > shape.ticketSize)
        return QStringLiteral("P must not exceed the %1 numbers of a ticket").arg(shape.ticketSize);
    if (shape.numbers <= shape.ticketSize)
        return QStringLiteral("a wheel needs more than %1 numbers").arg(shape.ticketSize);
    if (shape.numbers > MostWheelNumbers)
        return QStringLiteral("a wheel takes at most %1 numbers").arg(MostWheelNumbers);
    return {};
}

quint64 coveringLowerBound(const WheelShape& shape) {
    const int v = shape.numbers, k = shape.ticketSize, t = shape.guarantee, p = shape.drawn;
    if (t == p) {
        // L(v, k, t) >= ceil(v / k · L(v - 1, k - 1, t - 1)), down to L(v - t + 1, k - t + 1, 1).
        quint64 bound = 1;
        for (int i = t - 1; i >= 0; --i)
            bound = (quint64(v - i) * bound + quint64(k - i) - 1) / quint64(k - i);
        return bound;
    }
    quint64 perTicket = 0;
    for (int j = t; j <= std::min(k, p); ++j)
        perTicket += binomial(k, j) * binomial(v - k, p - j);
    return std::max<quint64>(1, (binomial(v, p) + perTicket - 1) / perTicket);
}

CoveringResult FindCovering(const WheelShape& shape, const SearchLimits& limits,
                            const SearchProgressCallback& progress) {
    Search search(shape, limits, progress);
    return search.run();
}

} // namespace kavro

namespace kavro {

Wheel MakeWheel(quint64 chosen, int ticketSize, int guarantee, int drawn, const SearchLimits& limits,
                const SearchProgressCallback& progress) {
    std::vector<int> numbers;
    for (quint64 rest = chosen; rest; rest &= rest - 1)
        numbers.push_back(std::countr_zero(rest));
    const CoveringResult found =
        FindCovering({int(numbers.size()), ticketSize, guarantee, drawn}, limits, progress);
    Wheel wheel;
    wheel.smallest = found.smallest;
    for (quint32 ticket : found.tickets) {
        quint64 mask = 0;
        for (quint32 rest = ticket; rest; rest &= rest - 1)
            mask |= quint64(1) << numbers[size_t(std::countr_zero(rest))];
        wheel.tickets.push_back(mask);
    }
    return wheel;
}

} // namespace kavro
