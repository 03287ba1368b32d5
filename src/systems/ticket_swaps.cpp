// SPDX-License-Identifier: GPL-3.0-or-later
// The shared weighing of one ticket's swaps when T = P; see ticket_swaps.h.
#include "systems/ticket_swaps.h"

namespace kavro {

TicketSwaps::TicketSwaps(int ticketSize, int guarantee)
    : t_(guarantee), whole_(patterns(ticketSize, guarantee)), parts_(patterns(ticketSize, guarantee - 1)) {}

std::vector<TicketSwaps::Pattern> TicketSwaps::patterns(int places, int size) {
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

void TicketSwaps::weigh(const CoveringTable& table, WheelMask ticket, WheelMask ins) {
    std::array<int, 8> at{}; // the ticket's positions, ascending
    int count = 0;
    for (WheelMask rest = ticket; rest; rest &= rest - 1)
        at[size_t(count++)] = std::countr_zero(rest);
    const SubsetRanks& ranks = table.ranks;
    lost_ = {};
    // Without branches: whether a subset is met alone is a coin toss to the processor.
    for (const Pattern& pattern : whole_) {
        quint32 r = 0;
        for (int j = 0; j < t_; ++j)
            r += ranks.choose(at[pattern[size_t(j)]], j + 1);
        const long alone = table.counts[r] == 1;
        const long w = alone * table.weightOf(r);
        for (int j = 0; j < t_; ++j) {
            SwapCost& cost = lost_[pattern[size_t(j)]];
            cost.weighted += w;
            cost.plain += alone;
        }
    }
    int place = 0;
    for (WheelMask rest = ins; rest; rest &= rest - 1, ++place) {
        const int y = std::countr_zero(rest);
        std::array<SwapCost, 8>& gained = gained_[size_t(place)];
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
                    r += ranks.choose(y, slot++);
                    placed = true;
                }
                r += ranks.choose(position, slot++);
            }
            if (!placed)
                r += ranks.choose(y, slot);
            const long open = table.counts[r] == 0;
            const long w = open * table.weightOf(r);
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

} // namespace kavro
