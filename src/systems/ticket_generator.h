// SPDX-License-Identifier: GPL-3.0-or-later
// Random tickets drawn uniformly among those that pass a player's filters, with the exact count of
// the combinations that pass.
#pragma once

#include "archive/drawing_masks.h"
#include "archive/game_info.h"

#include <functional>
#include <optional>
#include <vector>

namespace kavro {

struct FilterRange {
    int lowest = 0;
    int highest = 0;
    bool holds(int value) const { return value >= lowest && value <= highest; }
};

// The measures are those of patternOf: odd numbers, low numbers, the sum and adjacent pairs.
struct TicketFilters {
    std::optional<FilterRange> odd, low, sum, consecutive;
    NumberMask include = 0; // numbers every ticket holds
    NumberMask exclude = 0; // numbers no ticket holds
};

// Why the filters cannot be used in `game`, or empty.
QString ticketFiltersError(const TicketFilters& filters, GameKind game);

struct GeneratedTickets {
    std::vector<NumberMask> tickets; // distinct, in the order of their numbers
    quint64 passing = 0;             // the combinations of the game that pass every filter
    quint64 combinations = 0;        // all C(N, K) combinations of the game
    // Cut short by the caller: `passing` counts only the `walked` combinations, and the tickets were
    // drawn among those alone (so they lean to the low numbers, which the walk takes first).
    bool stopped = false;
    quint64 walked = 0; // the combinations gone through
    quint64 toWalk = 0; // those the included and excluded numbers allow
};

struct GenerationProgress {
    quint64 walked = 0;
    quint64 toWalk = 0;
    quint64 passing = 0; // of those walked
};

// Combinations walked between two reports: a fixed count, so that where a stop falls does not depend
// on the machine's speed.
inline constexpr quint64 GenerationReportEvery = quint64(1) << 17;

// Called before the walk and after every GenerationReportEvery combinations; returning false stops
// the walk with the tickets drawn so far.
using GenerationProgressCallback = std::function<bool(const GenerationProgress&)>;

// `count` distinct tickets, each set of them equally likely, from the passing combinations; none
// when fewer pass, unless stopped. The same seed gives the same tickets.
GeneratedTickets GenerateTickets(GameKind game, const TicketFilters& filters, int count, quint64 seed,
                                 const GenerationProgressCallback& progress = {});

} // namespace kavro
