// SPDX-License-Identifier: GPL-3.0-or-later
// The P-subsets are walked in the order of their numbers, one number added at each level. Each level
// keeps, as bit sets over the tickets, which tickets meet the numbers picked so far in at least j of
// them, for j up to T. Once some ticket meets T of them, every P-subset below is met and is counted
// without a visit; once no ticket can reach T with the numbers still to come, every one below is
// unmet. A word of the bit sets weighs 64 tickets at once.
#include "systems/covering_check.h"

#include "archive/exact_chance.h"

#include <algorithm>
#include <bit>
#include <chrono>

namespace kavro {

namespace {

class Walk {
public:
    Walk(std::span<const NumberMask> tickets, NumberMask chosen, int guarantee, int drawn, double seconds,
         const CheckProgressCallback& progress)
        : numbers_(maskNumbers(chosen)), v_(int(numbers_.size())), t_(guarantee), p_(drawn),
          seconds_(seconds), progress_(progress), start_(std::chrono::steady_clock::now()) {
        // Tickets with fewer than T of the chosen numbers never meet T of them.
        std::vector<NumberMask> kept;
        for (NumberMask ticket : tickets)
            if (std::popcount(ticket & chosen) >= t_)
                kept.push_back(ticket);
        words_ = (kept.size() + 63) / 64;
        byNumber_.assign(size_t(v_) * words_, 0);
        for (size_t i = 0; i < kept.size(); ++i)
            for (int n = 0; n < v_; ++n)
                if (kept[i] & (NumberMask(1) << numbers_[size_t(n)]))
                    byNumber_[size_t(n) * words_ + i / 64] |= quint64(1) << (i % 64);
        // levels_[d][j]: the tickets that meet j or more of the first d numbers picked.
        levels_.assign(size_t(p_ + 1) * size_t(t_ + 1) * words_, 0);
        for (size_t i = 0; i < kept.size(); ++i)
            at(0, 0)[i / 64] |= quint64(1) << (i % 64);
    }

    CoveringCheck run() {
        check_.subsets = binomial(v_, p_);
        if (p_ >= 1 && p_ <= v_ && t_ <= p_)
            descend(0, 0);
        return check_;
    }

private:
    quint64* at(int depth, int j) {
        return levels_.data() + (size_t(depth) * size_t(t_ + 1) + size_t(j)) * words_;
    }

    static bool any(const quint64* words, size_t count) {
        quint64 all = 0;
        for (size_t w = 0; w < count; ++w)
            all |= words[w];
        return all != 0;
    }

    // Records the unmet P-subsets below the numbers picked, the first of them one by one.
    void unmetBelow(int depth, int from, quint64 count) {
        check_.checked += count;
        if (check_.unmet.size() >= size_t(MostUnmetKept))
            return;
        if (depth == p_) {
            NumberMask subset = 0;
            for (int d = 0; d < p_; ++d)
                subset |= NumberMask(1) << numbers_[size_t(picked_[size_t(d)])];
            check_.unmet.push_back(subset);
            return;
        }
        check_.checked -= count;
        for (int n = from; n <= v_ - (p_ - depth) && !stopped(); ++n) {
            picked_[size_t(depth)] = n;
            unmetBelow(depth + 1, n + 1, binomial(v_ - n - 1, p_ - depth - 1));
        }
    }

    // Picks the number at `depth`, from `from` up, with `depth` numbers picked before it.
    void descend(int depth, int from) {
        const int left = p_ - depth - 1; // numbers still to pick after this one
        const int need = t_ - left;      // what a ticket must meet by this level to reach T
        for (int n = from; n <= v_ - left - 1; ++n) {
            if (stopped())
                return;
            picked_[size_t(depth)] = n;
            const quint64* numberWords = byNumber_.data() + size_t(n) * words_;
            const quint64 below = binomial(v_ - n - 1, left);
            if (left == 0) {
                const quint64* most = at(depth, t_);
                const quint64* less = at(depth, t_ - 1);
                quint64 hit = 0;
                for (size_t w = 0; w < words_; ++w)
                    hit |= most[w] | (less[w] & numberWords[w]);
                if (hit) {
                    ++check_.met;
                    ++check_.checked;
                } else {
                    unmetBelow(p_, 0, 1);
                }
                continue;
            }
            // Only the levels a ticket can still use are kept up: one that meets fewer than `need` of
            // the numbers so far can no longer reach T, and none meets more than it has seen.
            if (need <= 0) {
                quint64* next = at(depth + 1, 0);
                const quint64* now = at(depth, 0);
                for (size_t w = 0; w < words_; ++w)
                    next[w] = now[w];
            }
            for (int j = std::max(need, 1); j <= std::min(t_, depth + 1); ++j) {
                quint64* into = at(depth + 1, j);
                const quint64* same = at(depth, j);
                const quint64* fewer = at(depth, j - 1);
                for (size_t w = 0; w < words_; ++w)
                    into[w] = same[w] | (fewer[w] & numberWords[w]);
            }
            if (any(at(depth + 1, t_), words_)) {
                check_.met += below;
                check_.checked += below;
            } else if (need > 0 && !any(at(depth + 1, need), words_)) {
                unmetBelow(depth + 1, n + 1, below);
            } else {
                descend(depth + 1, n + 1);
            }
            work_ += below;
        }
    }

    // The clock and the caller are asked after every so many P-subsets; so a stop cuts the walk in
    // the order of the subsets, and `checked` counts exactly those gone through.
    bool stopped() {
        if (check_.stopped)
            return true;
        if (work_ < nextAsk_)
            return false;
        nextAsk_ = work_ + (1u << 18);
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        if (seconds_ > 0 && elapsed >= seconds_)
            check_.stopped = true;
        if (progress_ && elapsed >= nextReport_) {
            nextReport_ = elapsed + 0.2;
            if (!progress_({check_.checked, check_.subsets, elapsed}))
                check_.stopped = true;
        }
        return check_.stopped;
    }

    std::vector<int> numbers_;
    int v_, t_, p_;
    double seconds_;
    const CheckProgressCallback& progress_;
    std::chrono::steady_clock::time_point start_;
    size_t words_ = 0;
    std::vector<quint64> byNumber_; // by chosen number: the tickets that hold it
    std::vector<quint64> levels_;
    std::array<int, 64> picked_{};
    quint64 work_ = 0;
    quint64 nextAsk_ = 0;
    double nextReport_ = 0;
    CoveringCheck check_;
};

} // namespace

CoveringCheck CheckCovering(std::span<const NumberMask> tickets, NumberMask chosen, int guarantee, int drawn,
                            double seconds, const CheckProgressCallback& progress) {
    if (guarantee < 0)
        guarantee = 0;
    return Walk(tickets, chosen, guarantee, drawn, seconds, progress).run();
}

} // namespace kavro
