// SPDX-License-Identifier: GPL-3.0-or-later
// A ticket's draws are counted by the archive's slot order, which is the order the drawings were held:
// a ticket "from 85/2026 for 10 draws" plays the drawings of the first ten draws held from 85/2026 on.
#include "analysis/ticket_results.h"

#include "analysis/exact_chance.h"
#include "archive/archive_files.h"
#include "archive/time_order.h"

#include <bit>
#include <set>

namespace kavro {

namespace {

bool sameDraw(const DrawRecord& a, const DrawRecord& b) { return a.Year == b.Year && a.DrawNo == b.DrawNo; }

// "тираж 85/2026", ", теглене 2" where the draw has more, and " (29.10.2026)" where its date is known.
QString drawingText(const TicketWin& win, const DrawDates& dates) {
    QString text = QStringLiteral("тираж %1/%2").arg(win.Record.DrawNo).arg(win.Record.Year);
    if (win.SharedDraw)
        text += QStringLiteral(", теглене %1").arg(win.Record.DrawingNo);
    if (const std::optional<QDate> date = dates.date(win.Record.Year, win.Record.DrawNo))
        text += QStringLiteral(" (%1)").arg(dateText(*date));
    return text;
}

QString dateField(const TicketWin& win, const DrawDates& dates) {
    const std::optional<QDate> date = dates.date(win.Record.Year, win.Record.DrawNo);
    return date ? date->toString(Qt::ISODate) : QString();
}

} // namespace

DrawNumber drawAfterLastHeld(const GameArchive& archive) {
    DrawNumber last;
    for (int slot = 0; slot < archive.RecordCount; ++slot) {
        const DrawRecord& record = archive.Slots[size_t(slot)];
        if (record.isOccupied() && record.DrawNo <= LastRegularDrawNo)
            last = std::max(last, DrawNumber{record.Year, record.DrawNo});
    }
    return last.Year == 0 ? DrawNumber{QDate::currentDate().year(), 1} : DrawNumber{last.Year, last.Draw + 1};
}

QString latestDrawText(const GameArchive& archive, const DrawDates& dates) {
    if (archive.RecordCount == 0)
        return {};
    const DrawRecord& last = archive.Slots[size_t(archive.RecordCount - 1)];
    QString text = QStringLiteral("Последен тираж: %1/%2").arg(last.DrawNo).arg(last.Year);
    if (const std::optional<QDate> date = dates.date(last.Year, last.DrawNo))
        text += QStringLiteral(", ") + dateText(*date);
    return text;
}

std::vector<QString> lastDrawnDates(const AnalysisDrawings& drawings, const GameArchive& archive,
                                    const std::vector<OverdueFigure>& figures, const DrawDates& dates) {
    std::vector<QString> texts(figures.size());
    for (std::size_t number = 1; number < figures.size(); ++number) {
        const int at = drawings.size() - 1 - figures[number].since;
        if (figures[number].drawn == 0 || at < 0)
            continue;
        const DrawRecord& record = archive.Slots[size_t(drawings.slotOf[size_t(at)])];
        if (const std::optional<QDate> date = dates.date(record.Year, record.DrawNo))
            texts[number] = dateText(*date);
    }
    return texts;
}

std::vector<int> playedSlots(const BookTicket& ticket, const GameArchive& archive) {
    std::vector<int> played;
    bool started = !ticket.From;
    int draws = 0;
    const DrawRecord* lastDraw = nullptr;
    for (int slot = 0; slot < archive.RecordCount; ++slot) {
        const DrawRecord& record = archive.Slots[size_t(slot)];
        if (!record.isOccupied())
            continue;
        if (!started)
            started = record.DrawNo <= LastRegularDrawNo &&
                      DrawNumber{record.Year, record.DrawNo} >= *ticket.From;
        if (!started)
            continue;
        if (!lastDraw || !sameDraw(*lastDraw, record)) {
            if (ticket.Draws && draws == *ticket.Draws)
                break;
            ++draws;
            lastDraw = &record;
        }
        played.push_back(slot);
    }
    return played;
}

std::vector<TicketWin> ticketWins(const BookTicket& ticket, const GameArchive& archive,
                                  std::span<const int> played) {
    const GameInfo& info = gameInfo(ticket.Game);
    const int numbers = std::popcount(ticket.Numbers);
    std::vector<TicketWin> wins;
    for (int slot : played) {
        const DrawRecord& record = archive.Slots[size_t(slot)];
        const int hits = std::popcount(drawingMask(record, ticket.Game) & ticket.Numbers);
        if (hits < lowestPrizeHits(info))
            continue;
        TicketWin win;
        win.Slot = slot;
        win.Record = record;
        win.Hits = hits;
        for (int tier = lowestPrizeHits(info); tier <= std::min(hits, info.NumbersPerDrawing); ++tier)
            win.Columns[size_t(tier)] = systemColumns(info, numbers, hits, tier);
        const auto heldWith = [&](int other) {
            return other >= 0 && other < archive.RecordCount && sameDraw(archive.Slots[size_t(other)], record);
        };
        win.SharedDraw = heldWith(slot - 1) || heldWith(slot + 1);
        wins.push_back(win);
    }
    return wins;
}

QString ticketWinLine(const BookTicket& ticket, const TicketWin& win, const DrawDates& dates,
                      const PrizeBook& prizes) {
    QString line = QStringLiteral("%1: %2 числа в %3").arg(ticketTitle(ticket)).arg(win.Hits).arg(drawingText(win, dates));
    const DrawPrizes* paid =
        prizes.find(ticket.Game, win.Record.Year, win.Record.DrawNo, win.Record.DrawingNo);
    const auto amountOf = [&](int tier) -> std::optional<QString> {
        const PrizeTier* found = paid ? paid->tierOf(tier) : nullptr;
        return found ? std::optional<QString>(moneyText(found->Amount, paid->Currency)) : std::nullopt;
    };
    if (std::popcount(ticket.Numbers) > gameInfo(ticket.Game).NumbersPerDrawing) {
        QStringList tiers;
        for (int tier = NumberFieldCount; tier >= 0; --tier) {
            if (win.Columns[size_t(tier)] == 0)
                continue;
            QString text = QStringLiteral("%1 числа – %2").arg(tier).arg(win.Columns[size_t(tier)]);
            if (const std::optional<QString> amount = amountOf(tier))
                text += QStringLiteral(" по ") + *amount;
            tiers << text;
        }
        line += QStringLiteral("; печеливши колони: ") + tiers.join(QStringLiteral(", "));
    } else if (const std::optional<QString> amount = amountOf(win.Hits)) {
        line += QStringLiteral("; %1 числа: %2").arg(win.Hits).arg(*amount);
    }
    return line;
}

QStringList newDrawingTicketLines(GameKind game, const GameArchive& archive, std::span<const DrawRecord> added,
                                  const TicketBook& book, const DrawDates& dates, const PrizeBook& prizes) {
    std::set<std::tuple<int, int, int>> news;
    for (const DrawRecord& record : added)
        news.insert({record.Year, record.DrawNo, record.DrawingNo});
    QStringList wins;
    bool anyPlayed = false;
    for (const BookTicket& ticket : book.Tickets) {
        if (ticket.Game != game)
            continue;
        std::vector<int> played = playedSlots(ticket, archive);
        std::erase_if(played, [&](int slot) {
            const DrawRecord& record = archive.Slots[size_t(slot)];
            return !news.contains({record.Year, record.DrawNo, record.DrawingNo});
        });
        anyPlayed = anyPlayed || !played.empty();
        for (const TicketWin& win : ticketWins(ticket, archive, played))
            wins << ticketWinLine(ticket, win, dates, prizes);
    }
    if (!anyPlayed)
        return {};
    QStringList lines{QStringLiteral("Моите фишове, %1:").arg(gameLabel(game))};
    lines << (wins.isEmpty() ? QStringList{QStringLiteral("Няма печалби")} : wins);
    return lines;
}

QStringList TicketNewsLines(GameKind game, const QDir& folder, std::span<const DrawRecord> added) {
    if (added.empty())
        return {};
    const TicketBookReading book = LoadTicketBook(folder);
    if (!book.Refusal.isEmpty())
        return {book.Refusal};
    if (std::none_of(book.Book.Tickets.begin(), book.Book.Tickets.end(),
                     [game](const BookTicket& ticket) { return ticket.Game == game; }))
        return {};
    GameArchive archive;
    LoadArchive(archive, game, folder);
    RecountRecords(archive);
    const DrawDatesReading dates = LoadDrawDates(folder);
    const PrizeBookReading prizes = LoadPrizeBook(folder);
    QStringList lines = newDrawingTicketLines(game, archive, added, book.Book, dates.Dates, prizes.Book);
    for (const QString& refusal : {dates.Refusal, prizes.Refusal})
        if (!lines.isEmpty() && !refusal.isEmpty())
            lines << refusal;
    return lines;
}

TicketBookCheck CheckTicketBook(const TicketBook& book, const std::array<const GameArchive*, GameCount>& archives,
                                const DrawDates& dates, const PrizeBook& prizes, std::optional<DrawNumber> since) {
    TicketBookCheck check;
    check.Prizes = prizes;
    for (GameKind game : AllGames)
        check.Dates[size_t(gameIndex(game))] = dates;
    for (const BookTicket& ticket : book.Tickets) {
        const GameArchive& archive = *archives[size_t(gameIndex(ticket.Game))];
        std::vector<int> played = playedSlots(ticket, archive);
        if (since)
            std::erase_if(played, [&](int slot) {
                const DrawRecord& record = archive.Slots[size_t(slot)];
                return DrawNumber{record.Year, record.DrawNo} < *since;
            });
        check.Results.emplace_back(&ticket, ticketWins(ticket, archive, played));
    }
    return check;
}

void WriteTicketBookCheck(LineWriter& out, const TicketBookCheck& check) {
    if (check.Results.empty()) {
        out.text(QStringLiteral("Няма записани фишове"));
        out.endLine();
        return;
    }
    bool first = true;
    for (const auto& [ticket, wins] : check.Results) {
        if (!first)
            out.endLine();
        first = false;
        out.text(ticketListLine(*ticket));
        out.endLine();
        const DrawDates& dates = check.Dates[size_t(gameIndex(ticket->Game))];
        if (wins.empty()) {
            out.text(QStringLiteral("  Няма печалби"));
            out.endLine();
        }
        for (const TicketWin& win : wins) {
            out.text(QStringLiteral("  ") + ticketWinLine(*ticket, win, dates, check.Prizes));
            out.endLine();
        }
    }
}

void WriteTicketBookCheckCsv(LineWriter& out, const TicketBookCheck& check) {
    out.text(QByteArrayView("id,name,game,year,draw,drawing,hits,tier,columns,date"));
    out.endLine();
    for (const auto& [ticket, wins] : check.Results) {
        const DrawDates& dates = check.Dates[size_t(gameIndex(ticket->Game))];
        for (const TicketWin& win : wins) {
            for (int tier = NumberFieldCount; tier >= 0; --tier) {
                if (win.Columns[size_t(tier)] == 0)
                    continue;
                out.text(QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8,%9,")
                             .arg(ticket->Id)
                             .arg(quotedName(ticket->Name), gameLabel(ticket->Game))
                             .arg(win.Record.Year)
                             .arg(win.Record.DrawNo)
                             .arg(win.Record.DrawingNo)
                             .arg(win.Hits)
                             .arg(tier)
                             .arg(win.Columns[size_t(tier)]) +
                         dateField(win, dates));
                out.endLine();
            }
        }
    }
}

} // namespace kavro
