// SPDX-License-Identifier: GPL-3.0-or-later
// tickets add GAME N... [--from D/YYYY] [--draws K] [--name TEXT] | add GAME --tickets FILE ... | list |
// remove ID | check [--since D/YYYY] [--csv]: the ticket book of the folder, changed as the window's
// dialog does; a file of tickets goes in as one wheel.
#include "cli/ticket_commands.h"

#include "analysis/ticket_results.h"
#include "archive/ticket_check.h"
#include "archive/time_order.h"
#include "base/decimal_text.h"

#include <climits>

namespace kavro::cli {

namespace {

// The value of an option "--name VALUE" or "--name=VALUE" at `i`, moving `i` past it.
std::optional<QString> optionValue(const QStringList& arguments, qsizetype& i, QLatin1String name) {
    const QString& argument = arguments[i];
    // With "--draws 5" this moves `i` onto the value, so the caller's own ++i then steps past it;
    // a name that is the last argument gives nullopt.
    if (argument == name)
        return ++i < arguments.size() ? std::optional<QString>(arguments[i]) : std::nullopt;
    // "--draws=5" loses the 7 characters of the name and the "=", leaving "5". A bare "--draws="
    // gives an empty text rather than nullopt, so each caller has to judge that itself.
    return argument.mid(name.size() + 1);
}

// The name must stand alone or be followed by "=", so "--names" is not taken for "--name".
// optionValue relies on this test having passed.
bool isOption(const QString& argument, QLatin1String name) {
    return argument == name || argument.startsWith(name + u'=');
}

int printSaved(Invocation& call, const SaveResult& saved, const QStringList& lines) {
    if (!saved)
        return refuse(call,
                      saved.Declined ? saved.Error : QStringLiteral("нищо не е записано: ") + saved.Error);
    return printLines(call, lines);
}

const QString FromProblem = QStringLiteral("--from иска тираж ТИРАЖ/ГОДИНА, например 85/2026");
const QString SinceProblem = QStringLiteral("--since иска тираж ТИРАЖ/ГОДИНА, например 85/2026");

int add(Invocation& call) {
    const QStringList& arguments = call.arguments;
    if (arguments.size() < 2)
        return usageError(call.err,
                          QStringLiteral("tickets add иска ИГРА ЧИСЛО... или ИГРА --tickets ФАЙЛ, и "
                                         "[--from ТИРАЖ/ГОДИНА] [--draws БРОЙ] [--name ИМЕ]"));
    const std::optional<GameKind> game = gameByLabel(arguments[1]);
    if (!game)
        return usageError(call.err,
                          QStringLiteral("няма игра „%1“: игрите са 6/49, 6/42 и 5/35").arg(arguments[1]));
    BookTicket ticket;
    ticket.Game = *game;
    QStringList numbers;
    std::optional<QString> file;
    bool named = false;
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (isOption(argument, QLatin1String("--from"))) {
            const std::optional<QString> value = optionValue(arguments, i, QLatin1String("--from"));
            ticket.From = value ? parseDrawNumber(*value) : std::nullopt;
            if (!ticket.From)
                return usageError(call.err, FromProblem);
        } else if (isOption(argument, QLatin1String("--draws"))) {
            const std::optional<QString> value = optionValue(arguments, i, QLatin1String("--draws"));
            const std::optional<qint32> draws = value ? TextToInteger(*value) : std::nullopt;
            if (!draws || *draws < 1 || *draws > MostTicketDraws)
                return usageError(call.err,
                                  QStringLiteral("--draws иска цяло число от 1 до %1").arg(MostTicketDraws));
            ticket.Draws = *draws;
        } else if (isOption(argument, QLatin1String("--name"))) {
            const std::optional<QString> value = optionValue(arguments, i, QLatin1String("--name"));
            if (!value)
                return usageError(call.err, QStringLiteral("--name иска текст"));
            ticket.Name = value->trimmed();
            named = true;
        } else if (isOption(argument, QLatin1String("--tickets"))) {
            file = optionValue(arguments, i, QLatin1String("--tickets"));
            if (!file || file->isEmpty())
                return usageError(call.err, QStringLiteral("--tickets иска файл с фишове"));
        } else if (argument.startsWith(QLatin1String("--"))) {
            return usageError(call.err, QStringLiteral("непозната възможност „%1“").arg(argument));
        } else {
            numbers << argument;
        }
    }
    if (file && !numbers.isEmpty())
        return usageError(call.err,
                          QStringLiteral("tickets add приема числа или --tickets ФАЙЛ, не и двете"));
    const GameArchive& archive = call.state.archive(*game);
    if (!ticket.From)
        ticket.From = drawAfterLastHeld(archive);
    if (file) {
        const TicketFileReading reading = ReadTicketFile(*file, *game);
        if (!reading.Refusal.isEmpty())
            return refuse(call, reading.Refusal);
        const SaveResult saved = SaveTicketBookChange(call.folder, [&](TicketBook& book) {
            markToldBeforeAdding(book, *game, archive);
            if (!named)
                ticket.Name = nextSystemName(book);
            if (const QString declined =
                    appendSystem(book, *game, reading.tickets, *ticket.From, ticket.Name);
                !declined.isEmpty())
                return declined;
            book.Tickets.back().Draws = ticket.Draws;
            ticket = book.Tickets.back();
            return ticketProblem(ticket);
        });
        return printSaved(call, saved, {QStringLiteral("Добавена система ") + ticketListLine(ticket)});
    }
    const TicketReading reading = ReadTicket(numbers.join(u' '), *game);
    if (!reading.Refusal.isEmpty())
        return refuse(call, reading.Refusal);
    ticket.Numbers = reading.ticket;
    ticket.Id = 1; // given by the book as it saves
    if (const QString problem = ticketProblem(ticket); !problem.isEmpty())
        return refuse(call, problem);
    const SaveResult saved = SaveTicketBookChange(call.folder, [&](TicketBook& book) {
        markToldBeforeAdding(book, *game, archive);
        ticket.Id = book.nextId();
        book.Tickets.push_back(ticket);
        return QString();
    });
    return printSaved(call, saved, {QStringLiteral("Добавен фиш ") + ticketListLine(ticket)});
}

int list(Invocation& call) {
    const TicketBookReading reading = LoadTicketBook(call.folder);
    // A book that could not be read is refused here, so it is not mistaken for one without
    // tickets.
    if (!reading.Refusal.isEmpty())
        return refuse(call, reading.Refusal);
    QStringList lines;
    for (const BookTicket& ticket : reading.Book.Tickets)
        lines << ticketListLine(ticket);
    // An empty book still prints one line, so the user can tell it from a command that did
    // nothing.
    if (lines.isEmpty())
        lines << QStringLiteral("Няма записани фишове");
    return printLines(call, lines);
}

int remove(Invocation& call) {
    if (call.arguments.size() != 2)
        return usageError(call.err, QStringLiteral("tickets remove иска номера на фиша"));
    const std::optional<int> id = parseWholeNumber(call, 1, "НОМЕР");
    if (!id)
        return UsageError;
    QString removed;
    const SaveResult saved = SaveTicketBookChange(call.folder, [&](TicketBook& book) {
        const BookTicket* ticket = book.find(*id);
        if (!ticket)
            return QStringLiteral("няма фиш с номер %1").arg(*id);
        removed = ticketListLine(*ticket);
        std::erase_if(book.Tickets, [&](const BookTicket& t) { return t.Id == *id; });
        return QString();
    });
    return printSaved(call, saved, {QStringLiteral("Премахнат фиш ") + removed});
}

int check(Invocation& call) {
    std::optional<DrawNumber> since;
    bool csv = false;
    const QStringList& arguments = call.arguments;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--csv")) {
            csv = true;
        } else if (isOption(arguments[i], QLatin1String("--since"))) {
            const std::optional<QString> value = optionValue(arguments, i, QLatin1String("--since"));
            since = value ? parseDrawNumber(*value) : std::nullopt;
            if (!since)
                return usageError(call.err, SinceProblem);
        } else {
            return usageError(call.err, QStringLiteral("непозната възможност „%1“").arg(arguments[i]));
        }
    }
    const TicketBookReading reading = LoadTicketBook(call.folder);
    if (!reading.Refusal.isEmpty())
        return refuse(call, reading.Refusal);
    const DrawDatesReading dates = LoadDrawDates(call.folder);
    if (!dates.Refusal.isEmpty())
        call.err << "kavro-cli: " << dates.Refusal << '\n';
    std::array<const GameArchive*, GameCount> archives{};
    for (GameKind game : AllGames)
        archives[size_t(gameIndex(game))] = &call.state.archive(game);
    const PrizeBookReading prizes = LoadPrizeBook(call.folder);
    if (!prizes.Refusal.isEmpty())
        call.err << "kavro-cli: " << prizes.Refusal << '\n';
    const TicketBookCheck result = CheckTicketBook(reading.Book, archives, dates.Dates, prizes.Book, since);
    return printForm(
        call, csv, [&](LineWriter& out) { WriteTicketBookCheck(out, result); },
        [&](LineWriter& out) { WriteTicketBookCheckCsv(out, result); });
}

int tickets(Invocation& call) {
    const QString& what = call.arguments.first();
    if (what == QLatin1String("add"))
        return add(call);
    if (what == QLatin1String("list"))
        return call.arguments.size() == 1
                   ? list(call)
                   : usageError(call.err, QStringLiteral("tickets list не приема аргументи"));
    if (what == QLatin1String("remove"))
        return remove(call);
    if (what == QLatin1String("check"))
        return check(call);
    return usageError(call.err,
                      QStringLiteral("tickets приема add, list, remove или check, а не „%1“").arg(what));
}

// prizes GAME [D/YYYY] [--csv]: the latest draw whose prizes are known, or the one named.
int prizes(Invocation& call) {
    std::optional<DrawNumber> draw;
    bool csv = false;
    for (const QString& argument : call.arguments) {
        if (argument == QLatin1String("--csv"))
            csv = true;
        else if (!draw && !argument.startsWith(QLatin1String("--")) && (draw = parseDrawNumber(argument)))
            continue;
        else
            return usageError(
                call.err,
                QStringLiteral("prizes приема ИГРА [ТИРАЖ/ГОДИНА] [--csv], а не „%1“").arg(argument));
    }
    const PrizeBookReading book = LoadPrizeBook(call.folder);
    if (!book.Refusal.isEmpty())
        return refuse(call, book.Refusal);
    const DrawPrizes* found =
        draw ? book.Book.find(call.game, draw->Year, draw->Draw) : book.Book.latest(call.game);
    if (!found)
        return refuse(call, draw ? QStringLiteral("печалбите на %1 от тираж %2 не са известни")
                                       .arg(gameLabel(call.game), drawNumberText(*draw))
                                 : QStringLiteral("не са известни печалби на %1").arg(gameLabel(call.game)));
    // Every drawing of the draw, each with its own table (5/35 has two).
    QStringList lines;
    const DrawDates dates = LoadDrawDates(call.folder).Dates;
    for (const DrawPrizes* drawing : book.Book.ofDraw(call.game, found->Year, found->Draw)) {
        if (csv)
            lines << (lines.isEmpty() ? prizeCsvLines(*drawing) : prizeCsvLines(*drawing).mid(1));
        else
            lines << prizeLines(*drawing, dates.date(found->Year, found->Draw));
    }
    return printLines(call, lines);
}

const Command Commands[] = {
    {"tickets",
     "add ИГРА ЧИСЛО... [--from ТИРАЖ/ГОДИНА] [--draws БРОЙ] [--name ИМЕ] | add ИГРА --tickets ФАЙЛ [--name "
     "ИМЕ] "
     "[--from ТИРАЖ/ГОДИНА] [--draws БРОЙ] | list | remove НОМЕР | check [--since ТИРАЖ/ГОДИНА] [--csv]",
     false, 1, INT_MAX, "моите фишове: пазят се в папката и се проверяват при всеки нов тираж",
     "tickets add 6/49 3 14 22 27 38 45", tickets},
    {"prizes", "ИГРА [ТИРАЖ/ГОДИНА] [--csv]", true, 0, 2,
     "печалбите от последния прочетен тираж или от даден тираж", "prizes 6/49 85/2026", prizes},
};

} // namespace

// The span refers to the static table above, so it stays valid for the whole run.
std::span<const Command> TicketCommands() { return Commands; }

} // namespace kavro::cli
