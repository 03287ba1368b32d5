// SPDX-License-Identifier: GPL-3.0-or-later
// "Моите фишове": the tickets a player plays, kept in the archive folder in "tickets.csv", a CSV file a
// person can read and edit: "id,game,numbers,from,draws,name", one ticket a row.
#pragma once

#include "analysis/drawing_masks.h"
#include "archive/archive_save.h"

#include <QDir>
#include <QString>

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

// A draw as the operator names it, "85/2026".
struct DrawNumber {
    int Year = 0;
    int Draw = 0;
    friend auto operator<=>(const DrawNumber&, const DrawNumber&) = default;
};

// "D/YYYY": a draw from 1 to 999 of a year from 1958 to 9999.
std::optional<DrawNumber> parseDrawNumber(QStringView text);
QString drawNumberText(DrawNumber draw);

struct BookTicket {
    int Id = 0; // unique in the book, never reused while the ticket is there
    GameKind Game = GameKind::Game649;
    NumberMask Numbers = 0; // the game's count of numbers, or a system of up to 12
    QString Name;           // may be empty
    std::optional<DrawNumber> From; // plays from this draw on; none: every draw held
    std::optional<int> Draws;       // for this many draws; none: no end
};

struct TicketBook {
    std::vector<BookTicket> Tickets; // in the order of the file

    int nextId() const;
    const BookTicket* find(int id) const;
};

struct TicketBookReading {
    TicketBook Book;
    QString Refusal; // why the file is not a ticket book, with its line; empty when read
};

// A book that is not exactly a ticket book (a row that is not a ticket, an id twice, more than
// MostBookTickets) is refused whole.
TicketBookReading parseTicketBook(const QByteArray& text);
QByteArray ticketBookText(const TicketBook& book);

// Why a ticket may not go into a book as it stands (its name, its draws); empty when it may.
QString ticketProblem(const BookTicket& ticket);

// The folder's book; a missing file is an empty book. A file that cannot be read or is damaged gives
// an empty book and a Refusal that names the file.
TicketBookReading LoadTicketBook(const QDir& folder);

// Changes the folder's book as it stands when the change runs (under a lock, read afresh), so that two
// programs that change it at once both keep their change. `change` returns why it declines, or an empty
// text. A damaged book is never written over.
using TicketBookChange = std::function<QString(TicketBook& book)>;
SaveResult SaveTicketBookChange(const QDir& folder, const TicketBookChange& change);

// "Система N", N one above the highest such name in the book, so that each wheel added keeps its own.
QString nextSystemName(const TicketBook& book);

// The tickets of a wheel appended to `book` as tickets of `game` named `name`, playing from `from` on
// without an end; why not, when the book would then hold more than MostBookTickets.
QString appendSystem(TicketBook& book, GameKind game, std::span<const NumberMask> tickets, DrawNumber from,
                     const QString& name);

// A name as a CSV field: quoted where it holds a comma or a quote, or blanks at an end.
QString quotedName(const QString& name);

// "Фиш „Семеен“", or "Фиш 3" for a ticket without a name.
QString ticketTitle(const BookTicket& ticket);
// "3 7 12 25 33 41"
QString ticketNumbersText(NumberMask numbers);
// "1. 6/49: 3 7 12 25 33 41; от тираж 85/2026, 10 тиража; „Семеен“"
QString ticketListLine(const BookTicket& ticket);

} // namespace kavro
