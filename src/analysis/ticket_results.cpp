// SPDX-License-Identifier: GPL-3.0-or-later
// A ticket's draws are counted by the archive's slot order, which is the order the drawings were held:
// a ticket "from 85/2026 for 10 draws" plays the drawings of the first ten draws held from 85/2026 on.
#include "analysis/ticket_results.h"

#include "archive/archive_files.h"
#include "archive/exact_chance.h"
#include "archive/time_order.h"
#include "base/counted_words.h"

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
            started =
                record.DrawNo <= LastRegularDrawNo && DrawNumber{record.Year, record.DrawNo} >= *ticket.From;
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
    const std::span<const NumberMask> tickets = ticket.tickets();
    std::vector<TicketWin> wins;
    for (int slot : played) {
        const DrawRecord& record = archive.Slots[size_t(slot)];
        const NumberMask drawn = drawingMask(record, ticket.Game);
        TicketWin win;
        for (std::size_t i = 0; i < tickets.size(); ++i) {
            const int hits = std::popcount(drawn & tickets[i]);
            if (hits < lowestPrizeHits(info))
                continue;
            const int numbers = std::popcount(tickets[i]);
            for (int tier = lowestPrizeHits(info); tier <= std::min(hits, info.NumbersPerDrawing); ++tier)
                win.Columns[size_t(tier)] += systemColumns(info, numbers, hits, tier);
            win.Hits = std::max(win.Hits, hits);
            if (ticket.isWheel())
                win.Winners.emplace_back(int(i) + 1, hits);
        }
        if (win.Hits == 0)
            continue;
        win.Slot = slot;
        win.Record = record;
        const auto heldWith = [&](int other) {
            return other >= 0 && other < archive.RecordCount &&
                   sameDraw(archive.Slots[size_t(other)], record);
        };
        win.SharedDraw = heldWith(slot - 1) || heldWith(slot + 1);
        wins.push_back(std::move(win));
    }
    return wins;
}

namespace {

// "с 4 числа: фиш 12 (1 2 3 4 10 11); с 3 числа: фишове 40 (…), 77 (…)", most hits first.
QString winnersText(const BookTicket& wheel, const std::vector<std::pair<int, int>>& winners) {
    QStringList groups;
    for (int hits = NumberFieldCount; hits >= 0; --hits) {
        QStringList places;
        for (const auto& [place, held] : winners)
            if (held == hits)
                places << QString::number(place) + QStringLiteral(" (") +
                              ticketNumbersText(wheel.Wheel[size_t(place - 1)]) + u')';
        if (!places.isEmpty())
            groups << QStringLiteral("с %1: %2 %3")
                          .arg(counted(hits, Noun::Number),
                               places.size() == 1 ? QStringLiteral("фиш") : QStringLiteral("фишове"),
                               places.join(QStringLiteral(", ")));
    }
    return groups.join(QStringLiteral("; "));
}

} // namespace

QString ticketWinLine(const BookTicket& ticket, const TicketWin& win, const DrawDates& dates,
                      const PrizeBook& prizes) {
    const DrawPrizes* paid =
        prizes.find(ticket.Game, win.Record.Year, win.Record.DrawNo, win.Record.DrawingNo);
    // A tier that nobody won is printed by the site as 0 winners of 0.00: that is no prize of 0, the
    // amount a winner would have had is not known.
    const auto amountOf = [&](int tier) -> std::optional<qint64> {
        const PrizeTier* found = paid ? paid->tierOf(tier) : nullptr;
        if (!found || (found->Winners == 0 && found->Amount == 0))
            return std::nullopt;
        return found->Amount;
    };
    const auto tiersText = [&] {
        QStringList tiers;
        for (int tier = NumberFieldCount; tier >= 0; --tier) {
            if (win.Columns[size_t(tier)] == 0)
                continue;
            QString text = QStringLiteral("%1 числа – %2").arg(tier).arg(win.Columns[size_t(tier)]);
            if (const std::optional<qint64> amount = amountOf(tier))
                text += QStringLiteral(" по ") + moneyText(*amount, paid->Currency);
            tiers << text;
        }
        return tiers.join(QStringLiteral(", "));
    };
    if (ticket.isWheel()) {
        QString line =
            ticketTitle(ticket) + QStringLiteral(": ") +
            QStringLiteral("%1 от %2 %3 в ")
                .arg(win.Winners.size())
                .arg(counted(qint64(ticket.Wheel.size()), Noun::Ticket),
                     win.Winners.size() == 1 ? QStringLiteral("печели") : QStringLiteral("печелят")) +
            drawingText(win, dates) + QStringLiteral("; печеливши колони: ") + tiersText();
        // The sum where every tier won has its amount.
        qint64 total = 0;
        bool known = paid != nullptr;
        for (int tier = 0; tier <= NumberFieldCount && known; ++tier) {
            if (win.Columns[size_t(tier)] == 0)
                continue;
            const std::optional<qint64> amount = amountOf(tier);
            known = amount.has_value();
            total += known ? *amount * qint64(win.Columns[size_t(tier)]) : 0;
        }
        if (known)
            line += QStringLiteral("; общо ") + moneyText(total, paid->Currency);
        return line + QStringLiteral("; ") + winnersText(ticket, win.Winners);
    }
    QString line =
        ticketTitle(ticket) + QStringLiteral(": %1 числа в ").arg(win.Hits) + drawingText(win, dates);
    if (std::popcount(ticket.Numbers) > gameInfo(ticket.Game).NumbersPerDrawing) {
        line += QStringLiteral("; печеливши колони: ") + tiersText();
    } else if (const std::optional<qint64> amount = amountOf(win.Hits)) {
        line += QStringLiteral("; %1 числа: ").arg(win.Hits) + moneyText(*amount, paid->Currency);
    }
    return line;
}

QStringList newDrawingTicketLines(GameKind game, const GameArchive& archive,
                                  std::span<const DrawRecord> added, const TicketBook& book,
                                  const DrawDates& dates, const PrizeBook& prizes) {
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

namespace {

DrawingNumber drawingOf(const DrawRecord& record) { return {record.Year, record.DrawNo, record.DrawingNo}; }

// The slot of the drawing `told` in `archive`: where it is held, or else after the last drawing held
// before it in number order; -1 before every drawing.
int toldSlot(const GameArchive& archive, DrawingNumber told) {
    int before = -1;
    for (int slot = archive.RecordCount - 1; slot >= 0; --slot) {
        const DrawRecord& record = archive.Slots[size_t(slot)];
        if (!record.isOccupied())
            continue;
        if (drawingOf(record) == told)
            return slot;
        if (before < 0 && drawingOf(record) < told)
            before = slot;
    }
    return before;
}

const DrawRecord* lastHeld(const GameArchive& archive) {
    for (int slot = archive.RecordCount - 1; slot >= 0; --slot)
        if (archive.Slots[size_t(slot)].isOccupied())
            return &archive.Slots[size_t(slot)];
    return nullptr;
}

} // namespace

std::vector<DrawRecord> untoldDrawings(const TicketBook& book, GameKind game, const GameArchive& archive) {
    const std::optional<DrawingNumber>& told = book.Told[size_t(gameIndex(game))];
    std::vector<DrawRecord> untold;
    if (!told)
        return untold;
    for (int slot = toldSlot(archive, *told) + 1; slot < archive.RecordCount; ++slot)
        if (archive.Slots[size_t(slot)].isOccupied())
            untold.push_back(archive.Slots[size_t(slot)]);
    return untold;
}

void markTold(TicketBook& book, GameKind game, const GameArchive& archive) {
    const DrawRecord* last = lastHeld(archive);
    if (!last)
        return;
    std::optional<DrawingNumber>& told = book.Told[size_t(gameIndex(game))];
    // A mark that another program set on a later drawing, one this archive does not hold yet, stays.
    const bool held = told && std::any_of(archive.Slots.begin(), archive.Slots.begin() + archive.RecordCount,
                                          [&](const DrawRecord& record) {
                                              return record.isOccupied() && drawingOf(record) == *told;
                                          });
    if (told && !held && *told > drawingOf(*last))
        return;
    told = drawingOf(*last);
}

void markToldBeforeAdding(TicketBook& book, GameKind game, const GameArchive& archive) {
    if (std::any_of(book.Tickets.begin(), book.Tickets.end(),
                    [game](const BookTicket& ticket) { return ticket.Game == game; }))
        return;
    book.Told[size_t(gameIndex(game))].reset();
    markTold(book, game, archive);
}

QStringList TicketNewsLines(GameKind game, const QDir& folder, std::span<const DrawRecord> added) {
    const TicketBookReading book = LoadTicketBook(folder);
    if (!book.Refusal.isEmpty())
        return added.empty() ? QStringList() : QStringList{book.Refusal};
    if (std::none_of(book.Book.Tickets.begin(), book.Book.Tickets.end(),
                     [game](const BookTicket& ticket) { return ticket.Game == game; }))
        return {};
    GameArchive archive;
    LoadArchive(archive, game, folder);
    RecountRecords(archive);
    std::vector<DrawRecord> news = untoldDrawings(book.Book, game, archive);
    news.insert(news.end(), added.begin(), added.end());
    const DrawRecord* last = lastHeld(archive);
    if (news.empty() && (!last || book.Book.Told[size_t(gameIndex(game))] == drawingOf(*last)))
        return {};
    const DrawDatesReading dates = LoadDrawDates(folder);
    const PrizeBookReading prizes = LoadPrizeBook(folder);
    QStringList lines = newDrawingTicketLines(game, archive, news, book.Book, dates.Dates, prizes.Book);
    for (const QString& refusal : {dates.Refusal, prizes.Refusal})
        if (!lines.isEmpty() && !refusal.isEmpty())
            lines << refusal;
    // Told once: the mark moves on with the lines. A book that cannot be written tells them again next
    // time, which is better than never.
    SaveTicketBookChange(folder, [&](TicketBook& current) {
        markTold(current, game, archive);
        return QString();
    });
    return lines;
}

TicketBookCheck CheckTicketBook(const TicketBook& book,
                                const std::array<const GameArchive*, GameCount>& archives,
                                const DrawDates& dates, const PrizeBook& prizes,
                                std::optional<DrawNumber> since) {
    TicketBookCheck check;
    check.Prizes = prizes;
    for (GameKind game : AllGames)
        check.Dates[size_t(gameIndex(game))] = dates;
    for (const BookTicket& ticket : book.Tickets) {
        const GameArchive& archive = *archives[size_t(gameIndex(ticket.Game))];
        std::vector<int> played = playedSlots(ticket, archive);
        const bool any = !played.empty();
        if (since)
            std::erase_if(played, [&](int slot) {
                const DrawRecord& record = archive.Slots[size_t(slot)];
                return DrawNumber{record.Year, record.DrawNo} < *since;
            });
        check.Results.push_back({&ticket, ticketWins(ticket, archive, played), any});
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
    for (const TicketCheckResult& result : check.Results) {
        const BookTicket& ticket = *result.Ticket;
        if (!first)
            out.endLine();
        first = false;
        out.text(ticketListLine(ticket));
        out.endLine();
        const DrawDates& dates = check.Dates[size_t(gameIndex(ticket.Game))];
        if (!result.Played) {
            out.text(ticket.From ? QStringLiteral("  Фишът още не е играл: първият му тираж е ") +
                                       drawNumberText(*ticket.From)
                                 : QStringLiteral("  Фишът още не е играл"));
            out.endLine();
        } else if (result.Wins.empty()) {
            out.text(QStringLiteral("  Няма печалби"));
            out.endLine();
        }
        for (const TicketWin& win : result.Wins) {
            out.text(QStringLiteral("  ") + ticketWinLine(ticket, win, dates, check.Prizes));
            out.endLine();
        }
    }
}

void WriteTicketBookCheckCsv(LineWriter& out, const TicketBookCheck& check) {
    out.text(QByteArrayView("id,name,game,year,draw,drawing,hits,tier,columns,date,ticket"));
    out.endLine();
    const QChar comma = u',';
    for (const TicketCheckResult& result : check.Results) {
        const BookTicket& ticket = *result.Ticket;
        const GameInfo& info = gameInfo(ticket.Game);
        const DrawDates& dates = check.Dates[size_t(gameIndex(ticket.Game))];
        for (const TicketWin& win : result.Wins) {
            // A row per tier of each ticket that won: the ticket itself, or each winner of a wheel.
            std::vector<std::pair<int, int>> winners = win.Winners;
            if (!ticket.isWheel())
                winners = {{0, win.Hits}};
            for (const auto& [place, hits] : winners) {
                const NumberMask numbers = place == 0 ? ticket.Numbers : ticket.Wheel[size_t(place - 1)];
                for (int tier = std::min(hits, info.NumbersPerDrawing); tier >= lowestPrizeHits(info);
                     --tier) {
                    const quint64 columns = systemColumns(info, std::popcount(numbers), hits, tier);
                    if (columns == 0)
                        continue;
                    out.text(QString::number(ticket.Id) + comma + quotedName(ticket.Name) + comma +
                             gameLabel(ticket.Game) +
                             QStringLiteral(",%1,%2,%3,%4,%5,%6,")
                                 .arg(win.Record.Year)
                                 .arg(win.Record.DrawNo)
                                 .arg(win.Record.DrawingNo)
                                 .arg(hits)
                                 .arg(tier)
                                 .arg(columns) +
                             dateField(win, dates) + comma +
                             (place == 0 ? QString() : QString::number(place)));
                    out.endLine();
                }
            }
        }
    }
}

} // namespace kavro
