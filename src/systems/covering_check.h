// Whether a set of tickets keeps a promise "T if P" on chosen numbers: every P of the chosen numbers
// meet some ticket in at least T numbers. Exact, by going through every P-subset.
#pragma once

#include "analysis/drawing_masks.h"

#include <span>

namespace kavro {

struct CoveringCheck {
    quint64 subsets = 0;  // the P-subsets of the chosen numbers
    quint64 met = 0;      // those that some ticket meets in T or more numbers
    NumberMask unmet = 0; // the first P-subset that no ticket meets so, or 0
    bool holds() const { return met == subsets; }
};

// `chosen` holds the numbers (bit n for number n); a ticket's numbers outside them never count.
CoveringCheck CheckCovering(std::span<const NumberMask> tickets, NumberMask chosen, int guarantee, int drawn);

} // namespace kavro
