// SPDX-License-Identifier: GPL-3.0-or-later
// Checking tickets against every drawing of a game: how many of each drawing's numbers a ticket holds.
#pragma once

#include "archive/drawing_masks.h"

#include <QString>
#include <QStringView>

#include <array>
#include <span>
#include <vector>

namespace kavro {

// A full system holds more numbers than a drawing, up to this many.
inline constexpr int MostTicketNumbers = 12;
// Drawings with fewer hits are counted but not listed.
inline constexpr int LeastListedHits = 3;

// A ticket read from text, or why it is not one.
struct TicketReading {
    NumberMask ticket = 0;
    QString Refusal; // why the text is not a ticket; empty when the ticket is good
};

// Numbers separated by commas or blanks: from the game's count up to MostTicketNumbers distinct
// numbers, each in 1..HighestNumber.
TicketReading ReadTicket(QStringView text, GameKind game);

struct TicketFileReading {
    std::vector<NumberMask> tickets;
    QString Refusal; // the first problem, with its line; empty when every line is good
};

// A ticket file is a regular file of at most this size and this many tickets: anything else is refused
// before it fills memory or the output.
inline constexpr qint64 LargestTicketFile = 64 * 1024 * 1024;
inline constexpr int MostTicketsInFile = 100000;

// One ticket a line; blank lines and lines starting with '#' are skipped. A file without a ticket is an error
// too.
TicketFileReading ReadTicketFile(const QString& path, GameKind game);

// Four bytes: a thousand tickets list some hundred thousand hits, and their lists are most of the
// memory a check fills. An archive holds far fewer drawings than the 2^27 the field allows.
struct TicketHit {
    int drawing : 28; // index into the AnalysisDrawings
    int hits : 4;
};

struct TicketCheck {
    NumberMask ticket = 0;
    // [h]: the drawings that share h numbers with the ticket, for h from LeastListedHits up; the
    // entries below are not counted and stay 0.
    std::array<int, NumberFieldCount + 1> drawingsByHits{};
    // Drawings with at least LeastListedHits hits: most hits first, in slot order within each count.
    std::vector<TicketHit> listed;
};

std::vector<TicketCheck> CheckTickets(const AnalysisDrawings& drawings, std::span<const NumberMask> tickets);

// The listed drawings of `check` in slot order, into `sorted` (its room reused from call to call).
void ListedInSlotOrder(const TicketCheck& check, std::vector<TicketHit>& sorted);

} // namespace kavro
