// SPDX-License-Identifier: GPL-3.0-or-later
// How the player's tickets did in the drawings they play for: at every new draw, and over any span.
#pragma once

#include "analysis/number_figures.h"
#include "archive/game_archive.h"
#include "base/line_writer.h"
#include "sidefiles/draw_dates.h"
#include "sidefiles/draw_prizes.h"
#include "sidefiles/ticket_book.h"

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
    int Hits = 0; // for a wheel, the most any of its tickets holds
    // [j]: the columns of the game's count of numbers that hold j numbers of the drawing, for each
    // prize tier j, over every ticket of a wheel; a plain ticket has one column.
    std::array<quint64, NumberFieldCount + 1> Columns{};
    bool SharedDraw = false; // the draw has more than one drawing in the archive
    // A wheel's tickets that win: their place in the wheel (from 1) and their hits.
    std::vector<std::pair<int, int>> Winners;
};

// The drawings at `played` in which the ticket, or a ticket of the wheel, wins a prize.
std::vector<TicketWin> ticketWins(const BookTicket& ticket, const GameArchive& archive,
                                  std::span<const int> played);

// "Фиш „Семеен“: 4 числа в тираж 85/2026 (29.10.2026); 4 числа: 45,20 €", and for a system the
// columns won per tier; the amount where the draw's prizes are known. A wheel's line gives what it won
// in all and which of its tickets won.
QString ticketWinLine(const BookTicket& ticket, const TicketWin& win, const DrawDates& dates,
                      const PrizeBook& prizes);

// The lines about the game's tickets after the drawings `added` came into `archive`: a heading, a line
// per entry and drawing won, or "Няма печалби"; nothing where no ticket plays for any of them.
QStringList newDrawingTicketLines(GameKind game, const GameArchive& archive,
                                  std::span<const DrawRecord> added, const TicketBook& book,
                                  const DrawDates& dates, const PrizeBook& prizes);

// The drawings of `archive` after the last one whose wins the book has told for `game`, in slot order:
// none where the book has not marked one yet.
std::vector<DrawRecord> untoldDrawings(const TicketBook& book, GameKind game, const GameArchive& archive);

// Marks in `book` that the wins of `archive`'s drawings are told for `game`, never moving the mark back
// to an earlier drawing.
void markTold(TicketBook& book, GameKind game, const GameArchive& archive);

// Before an entry of `game` joins `book`: where the book plays nothing of that game yet, its wins are
// told up to the drawings held, so that only the drawings to come bring news.
void markToldBeforeAdding(TicketBook& book, GameKind game, const GameArchive& archive);

// The same read from the folder as it stands after a save: the archive, the book and the dates, over
// the drawings `added` and those whose wins were never told (an update cut short, say); the book then
// marks them told. A damaged book is named in a line of its own, where something was added.
QStringList TicketNewsLines(GameKind game, const QDir& folder, std::span<const DrawRecord> added);

// The check of every ticket of the book over the drawings it plays for, from `since` on where given:
// per ticket its list line and its wins, "Няма печалби", or that it has not played yet; the CSV form
// has a row per ticket and tier won, "id,name,game,year,draw,drawing,hits,tier,columns,date,ticket", the
// last the place of a wheel's ticket.
struct TicketCheckResult {
    const BookTicket* Ticket = nullptr;
    std::vector<TicketWin> Wins;
    bool Played = false; // a drawing it plays for is held
};
struct TicketBookCheck {
    std::vector<TicketCheckResult> Results;
    std::array<DrawDates, GameCount> Dates;
    PrizeBook Prizes;
};
TicketBookCheck CheckTicketBook(const TicketBook& book,
                                const std::array<const GameArchive*, GameCount>& archives,
                                const DrawDates& dates, const PrizeBook& prizes,
                                std::optional<DrawNumber> since);
void WriteTicketBookCheck(LineWriter& out, const TicketBookCheck& check);
void WriteTicketBookCheckCsv(LineWriter& out, const TicketBookCheck& check);

} // namespace kavro
