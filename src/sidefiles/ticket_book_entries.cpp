// SPDX-License-Identifier: GPL-3.0-or-later
// A wheel joining the book, the names the program gives new wheels, and the texts that show a book's
// entries to the player.
#include "sidefiles/ticket_book.h"

#include "archive/ticket_check.h"
#include "base/counted_words.h"
#include "sidefiles/side_file.h"

#include <algorithm>
#include <bit>

namespace kavro {

QString nextSystemName(const TicketBook& book) {
    const QString prefix = QStringLiteral("Система ");
    const auto used = [&book](const QString& name) {
        return std::any_of(book.Tickets.begin(), book.Tickets.end(), [&](const BookTicket& ticket) {
            return ticket.Name.trimmed().compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    int highest = 0;
    for (const BookTicket& ticket : book.Tickets) {
        const QString name = ticket.Name.trimmed();
        if (name.startsWith(prefix, Qt::CaseInsensitive))
            if (const std::optional<qint64> n =
                    sideFileNumber(QStringView(name).sliced(prefix.size()), 6, 1, 999999))
                highest = std::max(highest, int(*n));
    }
    for (qint64 n = highest + 1;; ++n)
        if (const QString name = prefix + QString::number(n); !used(name))
            return name;
}

QString appendSystem(TicketBook& book, GameKind game, std::span<const NumberMask> tickets, DrawNumber from,
                     const QString& name, NumberMask numbers, std::optional<WheelGuarantee> guarantee) {
    if (book.ticketCount() + qint64(tickets.size()) > MostBookTickets)
        return QStringLiteral("в „Моите фишове“ може да има най-много %1; там вече има %2 и системата от %3 "
                              "не се побира")
            .arg(counted(MostBookTickets, Noun::Ticket), counted(book.ticketCount(), Noun::Ticket),
                 counted(qint64(tickets.size()), Noun::Ticket));
    if (tickets.empty())
        return QStringLiteral("системата няма фишове");
    BookTicket wheel(book.nextId(), game, numbers, name, from, std::nullopt);
    wheel.Wheel.assign(tickets.begin(), tickets.end());
    wheel.Guarantee = guarantee;
    if (numbers == 0)
        for (NumberMask ticket : tickets)
            wheel.Numbers |= ticket;
    if (const QString problem = ticketProblem(wheel); !problem.isEmpty())
        return problem;
    book.Tickets.push_back(std::move(wheel));
    return {};
}

QString ticketTitle(const BookTicket& ticket) {
    return ticket.Name.isEmpty() ? QStringLiteral("Фиш %1").arg(ticket.Id)
                                 : QStringLiteral("Фиш „") + ticket.Name + QStringLiteral("“");
}

QString ticketNumbersText(NumberMask numbers) {
    QStringList texts;
    for (int number : maskNumbers(numbers))
        texts << QString::number(number);
    return texts.join(u' ');
}

QString guaranteeText(WheelGuarantee guarantee) {
    return QStringLiteral("%1 ако %2").arg(guarantee.Hits).arg(guarantee.Drawn);
}

QString ticketListLine(const BookTicket& ticket) {
    QString draws;
    if (!ticket.From)
        draws = QStringLiteral("всички тиражи");
    else if (!ticket.Draws)
        draws = QStringLiteral("от тираж %1 нататък").arg(drawNumberText(*ticket.From));
    else
        draws = QStringLiteral("от тираж %1, %2 %3")
                    .arg(drawNumberText(*ticket.From))
                    .arg(*ticket.Draws)
                    .arg(*ticket.Draws == 1 ? QStringLiteral("тираж") : QStringLiteral("тиража"));
    QString numbers = ticketNumbersText(ticket.Numbers);
    if (ticket.isWheel()) {
        numbers =
            QStringLiteral("система от %1: ").arg(counted(std::popcount(ticket.Numbers), Noun::Number)) +
            numbers;
        if (ticket.Guarantee)
            numbers += QStringLiteral(", гаранция ") + guaranteeText(*ticket.Guarantee);
        numbers += QStringLiteral(", ") + counted(qint64(ticket.Wheel.size()), Noun::Ticket);
    }
    QString line = QString::number(ticket.Id) + QStringLiteral(". ") + gameLabel(ticket.Game) +
                   QStringLiteral(": ") + numbers + QStringLiteral("; ") + draws;
    if (!ticket.Name.isEmpty())
        line += QStringLiteral("; „") + ticket.Name + QStringLiteral("“");
    return line;
}

} // namespace kavro
