// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a set of tickets keeps a promise "T if P" on chosen numbers: every P of the chosen numbers
// meet some ticket in at least T numbers. Exact, by going through every P-subset.
#pragma once

#include "archive/drawing_masks.h"

#include <functional>
#include <span>
#include <vector>

namespace kavro {

// The unmet P-subsets kept to be shown; the rest are only counted.
inline constexpr int MostUnmetKept = 20;

struct CoveringCheck {
    quint64 subsets = 0;           // the P-subsets of the chosen numbers
    quint64 checked = 0;           // those gone through: all of them unless the check was stopped
    quint64 met = 0;               // of those, the ones some ticket meets in T or more numbers
    std::vector<NumberMask> unmet; // the first unmet P-subsets, in the order of their numbers
    bool stopped = false;          // cut short by the time bound or the caller
    quint64 unmetCount() const { return checked - met; }
    bool holds() const { return !stopped && met == subsets; }
};

struct CheckProgress {
    quint64 checked = 0;
    quint64 subsets = 0;
    double elapsed = 0; // seconds
};

// Called now and then; returning false stops the check with what was found so far.
using CheckProgressCallback = std::function<bool(const CheckProgress&)>;

// `chosen` holds the numbers (bit n for number n); a ticket's numbers outside them never count.
// `seconds` bounds the time when above 0.
CoveringCheck CheckCovering(std::span<const NumberMask> tickets, NumberMask chosen, int guarantee, int drawn,
                            double seconds = 0, const CheckProgressCallback& progress = {});

} // namespace kavro
