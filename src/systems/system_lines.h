// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of the wheel, the guarantee check and the ticket generator, as kavro-cli prints them and
// the window shows them; and their tickets as CSV.
#pragma once

#include "base/line_writer.h"
#include "systems/covering_check.h"
#include "systems/covering_search.h"
#include "systems/ticket_generator.h"

#include <span>

namespace kavro {

// One ticket a line, numbers ascending with a blank between; then the guarantee, the count and the
// size of the full system of all C(v, K) tickets.
void WriteWheelLines(LineWriter& out, const Wheel& wheel, const WheelShape& shape);

// What the wheel promises in plain words, how many tickets it has and their share of the full system.
void WriteWheelHeading(LineWriter& out, const WheelShape& shape, size_t tickets, bool smallest);

// The tickets numbered from 1, their numbers right-aligned in columns.
void WriteNumberedTickets(LineWriter& out, std::span<const NumberMask> tickets);

// "ticket,n1,…,nK" and a row per ticket.
void WriteTicketsCsv(LineWriter& out, std::span<const NumberMask> tickets, int ticketSize);

// Whether the guarantee holds, a P-subset that no ticket meets in T numbers, and the share met.
void WriteCoveringCheckLines(LineWriter& out, const CoveringCheck& check, int guarantee, int drawn,
                             int numbers);

// The tickets, the count and share of the combinations that pass, and the chance of any ticket.
void WriteGeneratedLines(LineWriter& out, const GeneratedTickets& generated);

} // namespace kavro
