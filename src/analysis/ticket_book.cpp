// SPDX-License-Identifier: GPL-3.0-or-later
// The book is read strictly and written whole; the name, the only free text, is the last field and is
// quoted as CSV quotes a field where it holds a comma or a quote.
#include "analysis/ticket_book.h"

#include "analysis/ticket_check.h"
#include "archive/counted_words.h"
#include "archive/side_file.h"

#include <QStringDecoder>

#include <algorithm>
#include <bit>

namespace kavro {

namespace {

const QByteArray BookHeader = QByteArrayLiteral("id,game,numbers,from,draws,name");

std::optional<int> wholeNumber(QStringView text, int lowest, int highest) {
    if (text.isEmpty() || text.size() > 6)
        return std::nullopt;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int value = text.toInt();
    if (value < lowest || value > highest)
        return std::nullopt;
    return value;
}

} // namespace

QString quotedName(const QString& name) {
    if (!name.contains(u',') && !name.contains(u'"') && name.trimmed() == name)
        return name;
    QString quoted = name;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

namespace {

// The name field as written, or nothing where it is not one.
std::optional<QString> unquotedName(QStringView field) {
    if (!field.startsWith(u'"'))
        return field.contains(u'"') ? std::nullopt : std::optional<QString>(field.toString());
    if (field.size() < 2 || !field.endsWith(u'"'))
        return std::nullopt;
    const QStringView inside = field.sliced(1, field.size() - 2);
    QString name;
    for (qsizetype i = 0; i < inside.size(); ++i) {
        if (inside[i] == u'"') {
            if (i + 1 == inside.size() || inside[i + 1] != u'"')
                return std::nullopt;
            ++i;
        }
        name += inside[i];
    }
    return name;
}

} // namespace

std::optional<DrawNumber> parseDrawNumber(QStringView text) {
    const qsizetype slash = text.indexOf(u'/');
    if (slash < 0)
        return std::nullopt;
    const std::optional<int> draw = wholeNumber(text.first(slash), 1, 999);
    const std::optional<int> year = wholeNumber(text.sliced(slash + 1), FirstEditableYear, 9999);
    if (!draw || !year || text.sliced(slash + 1).size() != 4)
        return std::nullopt;
    return DrawNumber{*year, *draw};
}

QString drawNumberText(DrawNumber draw) { return QStringLiteral("%1/%2").arg(draw.Draw).arg(draw.Year); }

int TicketBook::nextId() const {
    int highest = 0;
    for (const BookTicket& ticket : Tickets)
        highest = std::max(highest, ticket.Id);
    return highest + 1;
}

const BookTicket* TicketBook::find(int id) const {
    const auto found =
        std::find_if(Tickets.begin(), Tickets.end(), [id](const BookTicket& t) { return t.Id == id; });
    return found == Tickets.end() ? nullptr : &*found;
}

QString ticketProblem(const BookTicket& ticket) {
    if (ticket.Name.size() > LongestTicketName)
        return QStringLiteral("името е по-дълго от %1 знака").arg(LongestTicketName);
    if (std::any_of(ticket.Name.begin(), ticket.Name.end(),
                    [](QChar c) { return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
                                         c == QChar::ParagraphSeparator; }))
        return QStringLiteral("името съдържа управляващ знак");
    if (ticket.Draws && (*ticket.Draws < 1 || *ticket.Draws > MostTicketDraws))
        return QStringLiteral("броят тиражи трябва да е от 1 до %1").arg(MostTicketDraws);
    if (ticket.Draws && !ticket.From)
        return QStringLiteral("брой тиражи без начален тираж");
    return {};
}

TicketBookReading parseTicketBook(const QByteArray& bytes) {
    TicketBookReading reading;
    const auto take = [&reading](int, const QString& line) -> QString {
        if (line.isEmpty() || line.startsWith(u'#'))
            return {};
        // Five fields and the name, which is the rest of the line.
        QList<QStringView> fields;
        qsizetype at = 0;
        for (int f = 0; f < 5; ++f) {
            const qsizetype comma = line.indexOf(u',', at);
            if (comma < 0)
                return QStringLiteral("полетата не са шест");
            fields << QStringView(line).sliced(at, comma - at);
            at = comma + 1;
        }
        BookTicket ticket;
        const std::optional<int> id = wholeNumber(fields[0], 1, 999999);
        if (!id)
            return QStringLiteral("„%1“ не е номер на фиш").arg(fields[0]);
        if (reading.Book.find(*id))
            return QStringLiteral("фиш %1 е записан два пъти").arg(*id);
        const std::optional<GameKind> game = gameByLabel(fields[1].toString());
        if (!game)
            return QStringLiteral("„%1“ не е игра").arg(fields[1]);
        const TicketReading numbers = ReadTicket(fields[2], *game);
        if (!numbers.error.isEmpty() || fields[2].contains(u','))
            return numbers.error.isEmpty() ? QStringLiteral("числата са разделени със запетаи") : numbers.error;
        if (!fields[3].isEmpty()) {
            ticket.From = parseDrawNumber(fields[3]);
            if (!ticket.From)
                return QStringLiteral("„%1“ не е тираж (85/2026)").arg(fields[3]);
        }
        if (!fields[4].isEmpty()) {
            ticket.Draws = wholeNumber(fields[4], 1, MostTicketDraws);
            if (!ticket.Draws)
                return QStringLiteral("„%1“ не е брой тиражи").arg(fields[4]);
        }
        const std::optional<QString> name = unquotedName(QStringView(line).sliced(at));
        if (!name)
            return QStringLiteral("името не е заградено правилно в кавички");
        ticket.Id = *id;
        ticket.Game = *game;
        ticket.Numbers = numbers.ticket;
        ticket.Name = *name;
        if (const QString problem = ticketProblem(ticket); !problem.isEmpty())
            return problem;
        if (int(reading.Book.Tickets.size()) == MostBookTickets)
            return QStringLiteral("фишовете са повече от %1").arg(MostBookTickets);
        reading.Book.Tickets.push_back(std::move(ticket));
        return {};
    };
    reading.Refusal = readSideFileLines(bytes, QLatin1String(BookHeader), take);
    if (!reading.Refusal.isEmpty())
        reading.Book.Tickets.clear();
    return reading;
}

QByteArray ticketBookText(const TicketBook& book) {
    QString text = QLatin1String(BookHeader) + u'\n';
    for (const BookTicket& ticket : book.Tickets) {
        text += QStringLiteral("%1,%2,%3,%4,%5,%6\n")
                    .arg(ticket.Id)
                    .arg(gameLabel(ticket.Game), ticketNumbersText(ticket.Numbers),
                         ticket.From ? drawNumberText(*ticket.From) : QString(),
                         ticket.Draws ? QString::number(*ticket.Draws) : QString(), quotedName(ticket.Name));
    }
    return text.toUtf8();
}

TicketBookReading LoadTicketBook(const QDir& folder) {
    const QString path = folder.filePath(QLatin1String(TicketBookFileName));
    const SideFileRead read = readSideFile(path, LargestTicketBook);
    TicketBookReading reading = read.Refusal.isEmpty() ? parseTicketBook(read.Bytes)
                                                       : TicketBookReading{{}, read.Refusal};
    if (!reading.Refusal.isEmpty())
        reading.Refusal = QStringLiteral("Файлът с фишовете %1 не е прочетен: %2")
                              .arg(QDir::toNativeSeparators(path), reading.Refusal);
    return reading;
}

SaveResult SaveTicketBookChange(const QDir& folder, const TicketBookChange& change) {
    const QString path = folder.filePath(QLatin1String(TicketBookFileName));
    return SaveSideFileChange(path, LargestTicketBook, [&](const QByteArray& current, QByteArray& next) {
        TicketBookReading reading = parseTicketBook(current);
        if (!reading.Refusal.isEmpty())
            return QStringLiteral("файлът с фишовете %1 е повреден (%2) и не е променен")
                .arg(QDir::toNativeSeparators(path), reading.Refusal);
        if (const QString declined = change(reading.Book); !declined.isEmpty())
            return declined;
        if (int(reading.Book.Tickets.size()) > MostBookTickets)
            return QStringLiteral("фишовете могат да бъдат най-много %1").arg(MostBookTickets);
        for (const BookTicket& ticket : reading.Book.Tickets)
            if (const QString problem = ticketProblem(ticket); !problem.isEmpty())
                return problem;
        next = ticketBookText(reading.Book);
        return QString();
    });
}

QString nextSystemName(const TicketBook& book) {
    const QString prefix = QStringLiteral("Система ");
    int highest = 0;
    for (const BookTicket& ticket : book.Tickets)
        if (ticket.Name.startsWith(prefix))
            if (const std::optional<int> n =
                    wholeNumber(QStringView(ticket.Name).sliced(prefix.size()), 1, 999999))
                highest = std::max(highest, *n);
    return prefix + QString::number(highest + 1);
}

QString appendSystem(TicketBook& book, GameKind game, std::span<const NumberMask> tickets, DrawNumber from,
                     const QString& name) {
    if (book.Tickets.size() + tickets.size() > size_t(MostBookTickets))
        return QStringLiteral("в „Моите фишове“ може да има най-много %1; там вече има %2 и системата от %3 "
                              "не се побира")
            .arg(counted(MostBookTickets, Noun::Ticket), counted(qint64(book.Tickets.size()), Noun::Ticket),
                 counted(qint64(tickets.size()), Noun::Ticket));
    int id = book.nextId();
    for (NumberMask numbers : tickets)
        book.Tickets.push_back({id++, game, numbers, name, from, std::nullopt});
    return {};
}

QString ticketTitle(const BookTicket& ticket) {
    return ticket.Name.isEmpty() ? QStringLiteral("Фиш %1").arg(ticket.Id)
                                 : QStringLiteral("Фиш „%1“").arg(ticket.Name);
}

QString ticketNumbersText(NumberMask numbers) {
    QStringList texts;
    for (int number : maskNumbers(numbers))
        texts << QString::number(number);
    return texts.join(u' ');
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
    QString line = QStringLiteral("%1. %2: %3; %4")
                       .arg(ticket.Id)
                       .arg(gameLabel(ticket.Game), ticketNumbersText(ticket.Numbers), draws);
    if (!ticket.Name.isEmpty())
        line += QStringLiteral("; „%1“").arg(ticket.Name);
    return line;
}

} // namespace kavro
