// SPDX-License-Identifier: GPL-3.0-or-later
// The prizes a checked ticket would have won, tier by tier: a ticket of K numbers wins once in a
// drawing, a system of more numbers once for each of its columns of K that hits a tier.
#pragma once

#include "archive/ticket_check.h"

#include <array>

namespace kavro {

// [j]: the columns that held j numbers of a drawing, summed over the drawings, for each prize tier j
// (lowestPrizeHits up to K); the entries below stay 0.
std::array<quint64, NumberFieldCount + 1> prizeColumns(const TicketCheck& check, GameKind game);

// The columns of K numbers a ticket of `numbers` numbers plays: 1 for a plain ticket.
quint64 ticketColumns(int numbers, GameKind game);

} // namespace kavro
