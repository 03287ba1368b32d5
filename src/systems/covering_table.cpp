// SPDX-License-Identifier: GPL-3.0-or-later
// The counts behind the wheel search; see covering_table.h.
#include "systems/covering_table.h"

#include <algorithm>

namespace kavro {

CoveringTable::CoveringTable(const WheelShape& shape)
    : v(shape.numbers), k(shape.ticketSize), t(shape.guarantee), p(shape.drawn),
      all(v == 64 ? ~WheelMask(0) : (WheelMask(1) << v) - 1), counts(size_t(binomial(v, p)), 0),
      places(counts.size()) {
    reset({});
}

void CoveringTable::reset(const std::vector<WheelMask>& held) {
    tickets.clear();
    std::fill(counts.begin(), counts.end(), 0);
    uncovered.resize(counts.size());
    for (size_t rank = 0; rank < counts.size(); ++rank) {
        places[rank] = int(rank);
        uncovered[rank] = int(rank);
    }
    for (WheelMask ticket : held)
        add(ticket);
}

void CoveringTable::add(WheelMask ticket) {
    tickets.push_back(ticket);
    forEachMet(ticket, [&](quint32 r) { cover(r); });
}

void CoveringTable::listUncovered() {
    uncovered.clear();
    for (size_t rank = 0; rank < counts.size(); ++rank) {
        places[rank] = counts[rank] == 0 ? int(uncovered.size()) : -1;
        if (counts[rank] == 0)
            uncovered.push_back(int(rank));
    }
}

void CoveringTable::removeAt(size_t index) {
    const WheelMask ticket = tickets[index];
    tickets[index] = tickets.back();
    tickets.pop_back();
    forEachMet(ticket, [&](quint32 r) { uncover(r); });
}

void CoveringTable::makeSwap(size_t index, int x, int y) {
    const WheelMask ticket = tickets[index];
    forEachSwapped(ticket, x, y, [&](quint32 lost, quint32 gained) {
        uncover(lost);
        cover(gained);
    });
    tickets[index] = (ticket & ~bitOf(x)) | bitOf(y);
}

SwapCost CoveringTable::swapCost(WheelMask ticket, int x, int y) const {
    SwapCost delta;
    forEachSwapped(ticket, x, y, [&](quint32 lost, quint32 gained) {
        const long alone = counts[lost] == 1;
        const long open = counts[gained] == 0;
        delta.plain += alone - open;
        delta.weighted += alone * weightOf(lost) - open * weightOf(gained);
    });
    return delta;
}

quint64 CoveringTable::metPerTicket() const {
    quint64 n = 0;
    for (int j = t; j <= std::min(k, p); ++j)
        n += binomial(k, j) * binomial(v - k, p - j);
    return n;
}

} // namespace kavro
