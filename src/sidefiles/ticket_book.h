// SPDX-License-Identifier: GPL-3.0-or-later
// "Моите фишове": the tickets a player plays, kept in the archive folder in "tickets.csv", a CSV file a
// person can read and edit: "id,game,numbers,from,draws,name", one ticket a row; a wheel is one entry,
// its row followed by a row per ticket; a row per game says up to which drawing its wins were told.
#pragma once

#include "archive/archive_save.h"
#include "archive/drawing_masks.h"

#include <QDir>
#include <QString>

#include <array>
#include <compare>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace kavro {

inline constexpr char TicketBookFileName[] = "tickets.csv";
inline constexpr qint64 LargestTicketBook = 1024 * 1024;
inline constexpr int MostBookTickets = 1000;
inline constexpr int LongestTicketName = 60;
inline constexpr int MostTicketDraws = 9999;
inline constexpr int MostTicketId = 999999;

// A draw as the operator names it, "85/2026".
struct DrawNumber {
    int Year = 0;
    int Draw = 0;
    friend auto operator<=>(const DrawNumber&, const DrawNumber&) = default;
};

// "D/YYYY": a draw from 0 to 999 of a year from 1958 to 9999.
std::optional<DrawNumber> parseDrawNumber(QStringView text);
QString drawNumberText(DrawNumber draw);

// One drawing of a draw, "85/2026 drawing 2" in the book.
struct DrawingNumber {
    int Year = 0;
    int Draw = 0;
    int Drawing = 0;
    friend auto operator<=>(const DrawingNumber&, const DrawingNumber&) = default;
};

// A wheel's promise: Hits numbers on one of its tickets whenever Drawn of its numbers are drawn.
struct WheelGuarantee {
    int Hits = 0;
    int Drawn = 0;
    friend bool operator==(const WheelGuarantee&, const WheelGuarantee&) = default;
};

// An entry of the book: a ticket, or a wheel of tickets kept, listed, checked and removed as one.
struct BookTicket {
    BookTicket() = default;
    BookTicket(int id, GameKind game, NumberMask numbers, QString name, std::optional<DrawNumber> from,
               std::optional<int> draws)
        : Id(id), Game(game), Numbers(numbers), Name(std::move(name)), From(from), Draws(draws) {}

    int Id = 0; // unique in the book, never reused while the ticket is there
    GameKind Game = GameKind::Game649;
    // The game's count of numbers, or a system of up to 12; for a wheel, the numbers its tickets are
    // drawn from.
    NumberMask Numbers = 0;
    QString Name;                   // may be empty
    std::optional<DrawNumber> From; // plays from this draw on; none: every draw held
    std::optional<int> Draws;       // for this many draws; none: no end
    std::vector<NumberMask> Wheel;  // a wheel's tickets, each a ticket of the game; empty for a ticket
    std::optional<WheelGuarantee> Guarantee; // a wheel's, where known

    bool isWheel() const { return !Wheel.empty(); }
    // The tickets it plays each draw: itself, or the wheel's.
    std::span<const NumberMask> tickets() const {
        return isWheel() ? std::span(Wheel) : std::span(&Numbers, 1);
    }
};

struct TicketBook {
    std::vector<BookTicket> Tickets; // in the order of the file
    // [game]: the last drawing whose wins were told to the player; none in a book of before, or where
    // the game had no drawing when its first ticket came.
    std::array<std::optional<DrawingNumber>, GameCount> Told;

    // One above the highest id, or the lowest free one once that would pass MostTicketId.
    int nextId() const;
    const BookTicket* find(int id) const;
    // Every ticket of every entry, as the bound MostBookTickets counts them.
    int ticketCount() const;
};

struct TicketBookReading {
    TicketBook Book;
    QString Refusal; // why the file is not a ticket book, with its line; empty when read
};

// A book that is not exactly a ticket book (a row that is not a ticket, an id twice, more than
// MostBookTickets tickets) is refused whole.
TicketBookReading parseTicketBook(const QByteArray& text);
QByteArray ticketBookText(const TicketBook& book);

// Why a ticket may not go into a book as it stands (its id, name, draws, a wheel's numbers); empty when
// it may. Every bound the reader applies to an entry is checked here.
QString ticketProblem(const BookTicket& ticket);

// The folder's book; a missing file is an empty book. A file that cannot be read or is damaged gives
// an empty book and a Refusal that names the file.
TicketBookReading LoadTicketBook(const QDir& folder);

// Changes the folder's book as it stands when the change runs (under a lock, read afresh), so that two
// programs that change it at once both keep their change. `change` returns why it declines, or an empty
// text. A damaged book is never written over.
using TicketBookChange = std::function<QString(TicketBook& book)>;
SaveResult SaveTicketBookChange(const QDir& folder, const TicketBookChange& change);

// "Система N", N one above the highest such name in the book and a name no entry has, so that each
// wheel added keeps its own.
QString nextSystemName(const TicketBook& book);

// A wheel of `tickets` appended to `book` as one entry of `game` named `name`, playing from `from` on
// without an end; its numbers are `numbers`, or those of its tickets where 0. Why not, when the book would
// then hold more than MostBookTickets tickets.
QString appendSystem(TicketBook& book, GameKind game, std::span<const NumberMask> tickets, DrawNumber from,
                     const QString& name, NumberMask numbers = 0,
                     std::optional<WheelGuarantee> guarantee = std::nullopt);

// A name as a CSV field: quoted where it holds a comma or a quote, or blanks at an end.
QString quotedName(const QString& name);

// "Фиш „Семеен“", or "Фиш 3" for a ticket without a name.
QString ticketTitle(const BookTicket& ticket);
// "3 7 12 25 33 41"
QString ticketNumbersText(NumberMask numbers);
// "1. 6/49: 3 7 12 25 33 41; от тираж 85/2026, 10 тиража; „Семеен“"; a wheel
// "2. 6/49: система от 10 числа 1 2 … 10, гаранция 3 ако 4, 30 фиша; от тираж 86/2026 нататък; „Система 1“"
QString ticketListLine(const BookTicket& ticket);
// "3 ако 4"
QString guaranteeText(WheelGuarantee guarantee);

} // namespace kavro
