// SPDX-License-Identifier: GPL-3.0-or-later
// How the player's tickets did in the drawings they play for: at every new draw, and over any span.
#pragma once

#include "analysis/line_writer.h"
#include "analysis/number_figures.h"
#include "analysis/ticket_book.h"
#include "archive/draw_dates.h"
#include "archive/draw_prizes.h"
#include "archive/game_archive.h"

#include <QDir>
#include <QStringList>

#include <array>
#include <span>
#include <vector>

namespace kavro {

// The draw after the last regular draw held, where a new ticket starts unless told otherwise; draw 1 of
// this year for an empty archive.
DrawNumber drawAfterLastHeld(const GameArchive& archive);

// "Последен тираж: 84/2026, 25.10.2026" for the last record of the archive; the date where known.
QString latestDrawText(const GameArchive& archive, const DrawDates& dates);

// Per number, the date of the drawing it came out in last ("12.10.2026"), empty where that drawing's date
// is not known or it never came out; `figures` are those of OverdueNumbers(drawings).
std::vector<QString> lastDrawnDates(const AnalysisDrawings& drawings, const GameArchive& archive,
                                    const std::vector<OverdueFigure>& figures, const DrawDates& dates);

// The slots of `archive` (RecordCount counted) that the ticket plays for, in slot order: from the first
// drawing of its first draw on (every one where it has none), the drawings of its count of draws.
std::vector<int> playedSlots(const BookTicket& ticket, const GameArchive& archive);

struct TicketWin {
    int Slot = 0;
    DrawRecord Record;
    int Hits = 0;
    // [j]: the columns of the game's count of numbers that hold j numbers of the drawing, for each
    // prize tier j; a plain ticket has one column.
    std::array<quint64, NumberFieldCount + 1> Columns{};
    bool SharedDraw = false; // the draw has more than one drawing in the archive
};

// The drawings at `played` in which the ticket wins a prize.
std::vector<TicketWin> ticketWins(const BookTicket& ticket, const GameArchive& archive,
                                  std::span<const int> played);

// "Фиш „Семеен“: 4 числа в тираж 85/2026 (29.10.2026); 4 числа: 45,20 €", and for a system the
// columns won per tier; the amount where the draw's prizes are known.
QString ticketWinLine(const BookTicket& ticket, const TicketWin& win, const DrawDates& dates,
                      const PrizeBook& prizes);

// The lines about the game's tickets after the drawings `added` came into `archive`: a heading, a line
// per win, or "Няма печалби"; nothing where no ticket plays for any of them.
QStringList newDrawingTicketLines(GameKind game, const GameArchive& archive, std::span<const DrawRecord> added,
                                  const TicketBook& book, const DrawDates& dates, const PrizeBook& prizes);

// The same read from the folder as it stands after a save: the archive, the book and the dates. A
// damaged book is named in a line of its own.
QStringList TicketNewsLines(GameKind game, const QDir& folder, std::span<const DrawRecord> added);

// The check of every ticket of the book over the drawings it plays for, from `since` on where given:
// per ticket its list line and its wins (or "Няма печалби"); the CSV form has a row per tier won,
// "id,name,game,year,draw,drawing,hits,tier,columns,date".
struct TicketBookCheck {
    std::vector<std::pair<const BookTicket*, std::vector<TicketWin>>> Results;
    std::array<DrawDates, GameCount> Dates;
    PrizeBook Prizes;
};
TicketBookCheck CheckTicketBook(const TicketBook& book, const std::array<const GameArchive*, GameCount>& archives,
                                const DrawDates& dates, const PrizeBook& prizes, std::optional<DrawNumber> since);
void WriteTicketBookCheck(LineWriter& out, const TicketBookCheck& check);
void WriteTicketBookCheckCsv(LineWriter& out, const TicketBookCheck& check);

} // namespace kavro
