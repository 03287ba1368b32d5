// SPDX-License-Identifier: GPL-3.0-or-later
// The book is read strictly and written whole; the name, the only free text, is the last field and is
// quoted as CSV quotes a field where it holds a comma or a quote; its lines are read as every side file's.
// Besides the ticket rows of the first books it holds, each under the same six fields:
//   2,6/49,wheel 1 2 3 4 5 6 7 8 9 10 guarantee 3 if 4,86/2026,,Система 1   a wheel, followed by
//   2.1,6/49,1 2 3 4 5 6,,,                                               each of its tickets in turn
//   told,6/49,92/2026 drawing 1,,,                                         wins told up to this drawing
// so a book of before reads as it always did.
#include "sidefiles/ticket_book.h"

#include "archive/ticket_check.h"
#include "base/counted_words.h"
#include "sidefiles/side_file.h"

#include <algorithm>
#include <bit>

namespace kavro {

namespace {

const QByteArray BookHeader = QByteArrayLiteral("id,game,numbers,from,draws,name");

// Six digits at most, so the value fits an int whatever the bounds. Leading zeros pass within that
// length: "000085" is 85, while "0000085" is refused.
std::optional<int> wholeNumber(QStringView text, int lowest, int highest) {
    const std::optional<qint64> value = sideFileNumber(text, 6, lowest, highest);
    return value ? std::optional<int>(int(*value)) : std::nullopt;
}

} // namespace

// The inverse of unquotedName: a quote inside is doubled and the whole put in quotes, so that a
// "b" becomes "a ""b""". A plain name is written as it is.
QString quotedName(const QString& name) {
    // Blanks at either end also call for quotes, which keep them visibly part of the name.
    if (!name.contains(u',') && !name.contains(u'"') && name.trimmed() == name)
        return name;
    QString quoted = name;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

namespace {

// The name field as written, or nothing where it is not one.
std::optional<QString> unquotedName(QStringView field) {
    // A name without an opening quote may hold no quote at all. A comma in it is accepted, because
    // the field is the whole rest of the line.
    if (!field.startsWith(u'"'))
        return field.contains(u'"') ? std::nullopt : std::optional<QString>(field.toString());
    // The length is checked because a lone quote both starts and ends the field, and slicing it
    // would ask for a length of -1.
    if (field.size() < 2 || !field.endsWith(u'"'))
        return std::nullopt;
    const QStringView inside = field.sliced(1, field.size() - 2);
    QString name;
    for (qsizetype i = 0; i < inside.size(); ++i) {
        if (inside[i] == u'"') {
            // Inside the outer quotes a quote counts only as the first of a pair. The step past it
            // lands on the second, which is then appended: a""b gives a"b, while a"b is refused.
            if (i + 1 == inside.size() || inside[i + 1] != u'"')
                return std::nullopt;
            ++i;
        }
        name += inside[i];
    }
    return name;
}

// "„x“ не е игра": the field as read, then why.
QString quotedField(QStringView field, QStringView why) {
    return QStringLiteral("„") + field.toString() + QStringLiteral("“ ") + why.toString();
}

} // namespace

// "85/2026" splits at its slash into draw 85 and year 2026. Draw 0 is accepted, and years start at
// FirstEditableYear.
std::optional<DrawNumber> parseDrawNumber(QStringView text) {
    const qsizetype slash = text.indexOf(u'/');
    if (slash < 0)
        return std::nullopt;
    const std::optional<int> draw = wholeNumber(text.first(slash), 0, 999);
    const std::optional<int> year = wholeNumber(text.sliced(slash + 1), FirstEditableYear, 9999);
    // The year must be written with exactly four characters: wholeNumber alone would also take
    // "02026".
    if (!draw || !year || text.sliced(slash + 1).size() != 4)
        return std::nullopt;
    return DrawNumber{*year, *draw};
}

// The text has the draw before the year, the reverse of the order in DrawNumber: {2026, 85} gives
// "85/2026", which parseDrawNumber reads back.
QString drawNumberText(DrawNumber draw) { return QStringLiteral("%1/%2").arg(draw.Draw).arg(draw.Year); }

// One past the highest id, so a gap left by a removed entry is not filled: ids 1 and 4 give 5.
// Only when the highest id has reached MostTicketId does the search start from 1 and take the
// first gap. An empty book gives 1.
int TicketBook::nextId() const {
    int highest = 0;
    for (const BookTicket& ticket : Tickets)
        highest = std::max(highest, ticket.Id);
    if (highest < MostTicketId)
        return highest + 1;
    // The book holds far fewer entries than ids, so a free one is found.
    for (int id = 1;; ++id)
        if (!find(id))
            return id;
}

// Adds up the tickets of each entry, not the entries; SaveTicketBookChange holds this sum against
// MostBookTickets.
int TicketBook::ticketCount() const {
    int count = 0;
    for (const BookTicket& ticket : Tickets)
        count += int(ticket.tickets().size());
    return count;
}

// Compares the ids of entries only. A wheel's tickets have no id of their own, just their place in
// it, so "2.1" is reached through entry 2. The result points into this book's Tickets, or is
// nullptr where no entry has the id.
const BookTicket* TicketBook::find(int id) const {
    const auto found =
        std::find_if(Tickets.begin(), Tickets.end(), [id](const BookTicket& t) { return t.Id == id; });
    return found == Tickets.end() ? nullptr : &*found;
}

namespace {

// Number n is bit n of a mask, and bit 0 stands for no number. With a highest number of 5 this is
// (1 << 6) - 2 = 62, which is bits 1 to 5.
NumberMask gameNumbers(GameKind game) { return (NumberMask(1) << (gameInfo(game).HighestNumber + 1)) - 2; }

// Why `numbers` are not a wheel's numbers: the game's count up to all of its numbers.
QString wheelNumbersProblem(NumberMask numbers, GameKind game) {
    const GameInfo& info = gameInfo(game);
    const int count = std::popcount(numbers);
    // Any bit outside the game's range refuses the mask, bit 0 included, before the count is
    // judged.
    if ((numbers & ~gameNumbers(game)) != 0)
        return QStringLiteral("числата на системата не са от 1 до %1").arg(info.HighestNumber);
    if (count < info.NumbersPerDrawing)
        return QStringLiteral("системата има по-малко от %1 числа").arg(info.NumbersPerDrawing);
    return {};
}

} // namespace

namespace {

// Why an entry, its wheel's tickets apart, may not be written; `wheel` where it is a wheel.
QString headProblem(const BookTicket& ticket, bool wheel) {
    // Both directions use these checks: the reader on each entry's row, and ticketProblem before a
    // save. A bound changed here therefore also decides which saved books can still be read.
    if (ticket.Id < 1 || ticket.Id > MostTicketId)
        return QStringLiteral("номерът на фиша трябва да е от 1 до %1").arg(MostTicketId);
    // The size is in UTF-16 units, so a character outside the basic plane, such as many emoji,
    // counts as two.
    if (ticket.Name.size() > LongestTicketName)
        return QStringLiteral("името е по-дълго от %1 знака").arg(LongestTicketName);
    // A line feed in a name would cut its row in two, since lines are split before quotes are
    // looked at. The line and paragraph separators have Unicode categories of their own and must
    // be named apart from the control characters.
    if (std::any_of(ticket.Name.begin(), ticket.Name.end(), [](QChar c) {
            return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
                   c == QChar::ParagraphSeparator;
        }))
        return QStringLiteral("името съдържа управляващ знак");
    if (ticket.Draws && (*ticket.Draws < 1 || *ticket.Draws > MostTicketDraws))
        return QStringLiteral("броят тиражи трябва да е от 1 до %1").arg(MostTicketDraws);
    // A number of draws means nothing without the draw it counts from; a start without a number of
    // draws is allowed.
    if (ticket.Draws && !ticket.From)
        return QStringLiteral("брой тиражи без начален тираж");
    // The same bounds as parseDrawNumber, so a start accepted here can be read back.
    if (ticket.From && (ticket.From->Draw < 0 || ticket.From->Draw > 999 ||
                        ticket.From->Year < FirstEditableYear || ticket.From->Year > 9999))
        return QStringLiteral("началният тираж не е от 0 до 999 на година от %1 до 9999")
            .arg(FirstEditableYear);
    // The caller says whether this is a wheel, because the reader checks a wheel's row before any
    // of its tickets has been read.
    if (!wheel) {
        if (ticket.Guarantee)
            return QStringLiteral("гаранция има само система");
        // The mask is turned into text and read again, so that ReadTicket alone decides what a
        // ticket of the game is.
        return ReadTicket(ticketNumbersText(ticket.Numbers), ticket.Game).Refusal;
    }
    if (const QString problem = wheelNumbersProblem(ticket.Numbers, ticket.Game); !problem.isEmpty())
        return problem;
    const int perTicket = gameInfo(ticket.Game).NumbersPerDrawing;
    // With six numbers to a drawing, "3 if 4" passes, while "5 if 4", "1 if 4" and "3 if 7" are
    // refused.
    if (ticket.Guarantee && (ticket.Guarantee->Hits < 2 || ticket.Guarantee->Hits > ticket.Guarantee->Drawn ||
                             ticket.Guarantee->Drawn > perTicket))
        return QStringLiteral("гаранцията трябва да е T ако P, 2 ≤ T ≤ P ≤ %1").arg(perTicket);
    return {};
}

// Why `numbers` may not be ticket `place` (from 1) of `wheel`.
QString wheelTicketProblem(const BookTicket& wheel, NumberMask numbers, std::size_t place) {
    const QString error = ReadTicket(ticketNumbersText(numbers), wheel.Game).Refusal;
    if (!error.isEmpty())
        return QStringLiteral("фиш %1 на системата: ").arg(place) + error;
    // The bits left after taking away the wheel's own are numbers foreign to it: a ticket with 11
    // fails in a wheel of 1 to 10.
    if ((numbers & ~wheel.Numbers) != 0)
        return QStringLiteral("фиш %1 на системата има число извън нея").arg(place);
    return {};
}

} // namespace

QString ticketProblem(const BookTicket& ticket) {
    // The head comes first, so the tickets are compared only with wheel numbers already found
    // valid for the game.
    if (const QString problem = headProblem(ticket, ticket.isWheel()); !problem.isEmpty())
        return problem;
    // This bounds a single entry. The total over the whole book is checked in
    // SaveTicketBookChange.
    if (int(ticket.Wheel.size()) > MostBookTickets)
        return QStringLiteral("системата има повече от %1").arg(counted(MostBookTickets, Noun::Ticket));
    for (std::size_t i = 0; i < ticket.Wheel.size(); ++i)
        if (const QString problem = wheelTicketProblem(ticket, ticket.Wheel[i], i + 1); !problem.isEmpty())
            return problem;
    return {};
}

namespace {

// The blanks belong to these words: the writer joins them with nothing added, and the reader cuts
// by their size. Changing one changes the format of the file.
const QString WheelWord = QStringLiteral("wheel ");
const QString GuaranteeWord = QStringLiteral(" guarantee ");
const QString IfWord = QStringLiteral(" if ");
const QString ToldWord = QStringLiteral("told");
const QString DrawingWord = QStringLiteral(" drawing ");

// "1 2 3 … 10": distinct numbers of the game, blanks between them, in any order.
std::optional<NumberMask> wheelNumbers(QStringView text, GameKind game) {
    NumberMask numbers = 0;
    // Two blanks in a row, or one at either end, give an empty word, which wholeNumber refuses.
    // Exactly one blank separates two numbers.
    for (QStringView word : text.split(u' ')) {
        const std::optional<int> number = wholeNumber(word, 1, gameInfo(game).HighestNumber);
        // A bit already set means a repeated number, as in "1 2 2"; the mask alone would silently
        // lose the repetition.
        if (!number || (numbers & (NumberMask(1) << *number)))
            return std::nullopt;
        numbers |= NumberMask(1) << *number;
    }
    return numbers;
}

// "wheel 1 2 … 10" with " guarantee 3 if 4" where known.
std::optional<QString> readWheelHead(QStringView field, BookTicket& ticket) {
    // The caller has checked that the field starts with WheelWord. Here an empty optional means
    // success and a text is the refusal, the other way round from the parsers beside it.
    QStringView numbers = field.sliced(WheelWord.size());
    const qsizetype promise = numbers.indexOf(GuaranteeWord);
    // "wheel 1 2 3 guarantee 3 if 4" is cut into the numbers "1 2 3" and the promise "3 if 4".
    // Without the guarantee word, all the rest is numbers and Guarantee stays unset.
    if (promise >= 0) {
        const QStringView guarantee = numbers.sliced(promise + GuaranteeWord.size());
        numbers = numbers.first(promise);
        const qsizetype split = guarantee.indexOf(IfWord);
        // The range is wide on purpose of form only: headProblem later holds the promise against
        // the game and gives the more exact reason.
        const std::optional<int> hits = split < 0 ? std::nullopt : wholeNumber(guarantee.first(split), 0, 99);
        const std::optional<int> drawn =
            split < 0 ? std::nullopt : wholeNumber(guarantee.sliced(split + IfWord.size()), 0, 99);
        if (!hits || !drawn)
            return QStringLiteral("гаранцията не е „guarantee T if P“");
        ticket.Guarantee = WheelGuarantee{*hits, *drawn};
    }
    const std::optional<NumberMask> mask = wheelNumbers(numbers, ticket.Game);
    if (!mask)
        return QStringLiteral("числата на системата не са различни числа на играта");
    ticket.Numbers = *mask;
    return std::nullopt;
}

// "92/2026 drawing 1", as any record of an archive may be numbered, so that the mark of whatever drawing
// an archive ends with can be kept.
std::optional<DrawingNumber> toldDrawing(QStringView field) {
    const qsizetype slash = field.indexOf(u'/');
    const qsizetype split = field.indexOf(DrawingWord);
    // As the slash was found, this also catches a missing drawing word, whose index is -1.
    if (slash < 0 || split < slash)
        return std::nullopt;
    const std::optional<int> draw = wholeNumber(field.first(slash), 0, 65535);
    // In "92/2026 drawing 1" the slash is at 2 and the drawing word at 7, so the year is the 4
    // characters from 3.
    const std::optional<int> year = wholeNumber(field.sliced(slash + 1, split - slash - 1), 1, 65535);
    const std::optional<int> drawing = wholeNumber(field.sliced(split + DrawingWord.size()), 0, 65535);
    if (!draw || !year || !drawing)
        return std::nullopt;
    return DrawingNumber{*year, *draw, *drawing};
}

// The year is written without padding, and toldDrawing asks for no fixed length, so a year of
// fewer than four digits also reads back.
QString toldText(DrawingNumber told) {
    return drawNumberText({told.Year, told.Draw}) + DrawingWord + QString::number(told.Drawing);
}

} // namespace

// Each line goes through `take`, which fills the book as it goes. Two things carry over from row
// to row: the count of tickets so far and the line of the wheel still open, whose entry is then
// the last in Tickets.
TicketBookReading parseTicketBook(const QByteArray& bytes) {
    TicketBookReading reading;
    TicketBook& book = reading.Book;
    int tickets = 0;
    // The line of the wheel whose tickets' rows may follow; 0 after any other row.
    int wheelLine = 0;
    const auto wheelWithout = [](int line) {
        return QStringLiteral("системата на ред %1 няма фишове").arg(line);
    };
    const auto take = [&](int number, const QString& line) -> QString {
        // A blank line is passed over and does not close an open wheel.
        if (line.isEmpty())
            return {};
        // Five fields and the name, which is the rest of the line.
        QList<QStringView> fields;
        qsizetype at = 0;
        // Only the first five commas separate fields; later ones belong to the name.
        for (int f = 0; f < 5; ++f) {
            const qsizetype comma = line.indexOf(u',', at);
            if (comma < 0)
                return QStringLiteral("полетата не са шест");
            fields << QStringView(line).sliced(at, comma - at);
            at = comma + 1;
        }
        const QStringView nameField = QStringView(line).sliced(at);
        const std::optional<GameKind> game = gameByLabel(fields[1].toString());
        const qsizetype dot = fields[0].indexOf(u'.');
        // A first field without a dot starts something new and so closes the open wheel, which
        // must have at least one ticket by then. The refusal names the wheel's line as well as
        // this one.
        if (dot < 0) {
            if (wheelLine != 0 && book.Tickets.back().Wheel.empty())
                return wheelWithout(wheelLine);
            wheelLine = 0;
        }
        if (!game)
            return quotedField(fields[1], u"не е игра");
        const bool toldRow = fields[0] == ToldWord;
        // Rows of told wins and of a wheel's tickets use only the first three fields. Text in the
        // others is refused, because it would be lost at the next save.
        if ((toldRow || dot >= 0) && (!fields[3].isEmpty() || !fields[4].isEmpty() || !nameField.isEmpty()))
            return QStringLiteral("след числата полетата трябва да са празни");
        if (toldRow) {
            const std::optional<DrawingNumber> told = toldDrawing(fields[2]);
            if (!told)
                return quotedField(fields[2], u"не е „85/2026 drawing 1“");
            std::optional<DrawingNumber>& kept = book.Told[size_t(gameIndex(*game))];
            // One mark per game: a second row for the same game is refused, not allowed to replace
            // the first.
            if (kept)
                return QStringLiteral("съобщеното за %1 е записано два пъти").arg(gameLabel(*game));
            kept = told;
            return {};
        }
        const auto countOne = [&]() -> QString {
            // A wheel's own row is not counted, only the tickets under it and the plain ones.
            if (++tickets > MostBookTickets)
                return QStringLiteral("фишовете са повече от %1").arg(MostBookTickets);
            return {};
        };
        if (dot >= 0) {
            // The pointer stays good for this row, since only the wheel's own list grows here and
            // not Tickets.
            BookTicket* wheel = wheelLine != 0 ? &book.Tickets.back() : nullptr;
            const std::optional<int> id = wholeNumber(fields[0].first(dot), 1, MostTicketId);
            const std::optional<int> place = wholeNumber(fields[0].sliced(dot + 1), 1, MostBookTickets);
            // An unreadable id or place is an empty optional and equals no number, so it fails
            // here too. After "2.1" only "2.2" is accepted: a repeated, skipped or foreign row is
            // refused.
            if (!wheel || id != wheel->Id || place != int(wheel->Wheel.size()) + 1)
                return quotedField(fields[0], u"не е следващият фиш на системата над него");
            if (*game != wheel->Game)
                return QStringLiteral("фишът е от друга игра, не от тази на системата");
            const TicketReading numbers = ReadTicket(fields[2], *game);
            if (!numbers.Refusal.isEmpty() || fields[2].contains(u','))
                return numbers.Refusal.isEmpty() ? QStringLiteral("числата са разделени със запетаи")
                                                 : numbers.Refusal;
            if (const QString problem = wheelTicketProblem(*wheel, numbers.ticket, size_t(*place));
                !problem.isEmpty())
                return problem;
            if (const QString problem = countOne(); !problem.isEmpty())
                return problem;
            wheel->Wheel.push_back(numbers.ticket);
            return {};
        }
        BookTicket ticket;
        ticket.Game = *game;
        const std::optional<int> id = wholeNumber(fields[0], 1, MostTicketId);
        if (!id)
            return quotedField(fields[0], u"не е номер на фиш");
        if (book.find(*id))
            return QStringLiteral("фиш %1 е записан два пъти").arg(*id);
        const bool wheel = fields[2].startsWith(WheelWord);
        if (wheel) {
            if (const std::optional<QString> problem = readWheelHead(fields[2], ticket))
                return *problem;
        } else {
            const TicketReading numbers = ReadTicket(fields[2], *game);
            if (!numbers.Refusal.isEmpty() || fields[2].contains(u','))
                return numbers.Refusal.isEmpty() ? QStringLiteral("числата са разделени със запетаи")
                                                 : numbers.Refusal;
            ticket.Numbers = numbers.ticket;
            if (const QString problem = countOne(); !problem.isEmpty())
                return problem;
        }
        if (!fields[3].isEmpty()) {
            ticket.From = parseDrawNumber(fields[3]);
            if (!ticket.From)
                return quotedField(fields[3], u"не е тираж (85/2026)");
        }
        if (!fields[4].isEmpty()) {
            ticket.Draws = wholeNumber(fields[4], 1, MostTicketDraws);
            if (!ticket.Draws)
                return quotedField(fields[4], u"не е брой тиражи");
        }
        const std::optional<QString> name = unquotedName(nameField);
        if (!name)
            return QStringLiteral("името не е заградено правилно в кавички");
        ticket.Id = *id;
        ticket.Name = *name;
        // Checked once all fields are in, for rules that span several of them, such as a number of
        // draws without a start.
        if (const QString problem = headProblem(ticket, wheel); !problem.isEmpty())
            return problem;
        book.Tickets.push_back(std::move(ticket));
        // Remembers the wheel's line, so that the next rows may be its tickets; a plain ticket
        // leaves none open.
        wheelLine = wheel ? number : 0;
        return {};
    };
    reading.Refusal = readSideFileLines(bytes, QLatin1String(BookHeader), take);
    // The last wheel has no later row to close it, so an empty one is caught here, where the line
    // prefix has to be added by hand.
    if (reading.Refusal.isEmpty() && wheelLine != 0 && book.Tickets.back().Wheel.empty())
        reading.Refusal = QStringLiteral("ред %1: системата няма фишове").arg(wheelLine);
    // Rows taken before the refusal are dropped, so a caller gets a whole book or an empty one.
    if (!reading.Refusal.isEmpty())
        reading.Book = TicketBook();
    return reading;
}

// The order matters to the reader: each wheel's tickets follow its row directly, numbered from 1,
// and the told marks come after all entries. An empty book is the header line alone.
QByteArray ticketBookText(const TicketBook& book) {
    QString text = QLatin1String(BookHeader) + u'\n';
    const QChar comma = u',';
    for (const BookTicket& ticket : book.Tickets) {
        const QString id = QString::number(ticket.Id);
        const QString game = gameLabel(ticket.Game);
        QString numbers = ticketNumbersText(ticket.Numbers);
        if (ticket.isWheel()) {
            numbers = WheelWord + numbers;
            if (ticket.Guarantee)
                numbers += GuaranteeWord + QString::number(ticket.Guarantee->Hits) + IfWord +
                           QString::number(ticket.Guarantee->Drawn);
        }
        // A missing start or number of draws is an empty field, so the five commas are there in
        // each row.
        text += id + comma + game + comma + numbers + comma +
                (ticket.From ? drawNumberText(*ticket.From) : QString()) + comma +
                (ticket.Draws ? QString::number(*ticket.Draws) : QString()) + comma +
                quotedName(ticket.Name) + u'\n';
        for (std::size_t i = 0; i < ticket.Wheel.size(); ++i)
            text += id + u'.' + QString::number(i + 1) + comma + game + comma +
                    ticketNumbersText(ticket.Wheel[i]) + QStringLiteral(",,,\n");
    }
    for (GameKind game : AllGames)
        if (const std::optional<DrawingNumber>& told = book.Told[size_t(gameIndex(game))])
            text += ToldWord + comma + gameLabel(game) + comma + toldText(*told) + QStringLiteral(",,,\n");
    return text.toUtf8();
}

TicketBookReading LoadTicketBook(const QDir& folder) {
    const QString path = folder.filePath(QLatin1String(TicketBookFileName));
    const SideFileRead read = readSideFile(path, LargestTicketBook);
    // A missing file has no bytes and no refusal, so it is parsed as an empty book.
    TicketBookReading reading =
        read.Refusal.isEmpty() ? parseTicketBook(read.Bytes) : TicketBookReading{{}, read.Refusal};
    if (!reading.Refusal.isEmpty())
        reading.Refusal = QStringLiteral("Файлът с фишовете %1 не е прочетен: %2")
                              .arg(QDir::toNativeSeparators(path), reading.Refusal);
    return reading;
}

// The change is applied to the book as the file holds it at that moment, not to a copy loaded
// earlier, so entries another program has saved meanwhile are kept. Any text returned from the
// inner function stops the save.
SaveResult SaveTicketBookChange(const QDir& folder, const TicketBookChange& change) {
    const QString path = folder.filePath(QLatin1String(TicketBookFileName));
    return SaveSideFileChange(path, LargestTicketBook, [&](const QByteArray& current, QByteArray& next) {
        TicketBookReading reading = parseTicketBook(current);
        if (!reading.Refusal.isEmpty())
            return QStringLiteral("файлът с фишовете %1 е повреден (%2) и не е променен")
                .arg(QDir::toNativeSeparators(path), reading.Refusal);
        // `change` edits the book in place. When it declines, the edited book is simply dropped
        // and nothing is written.
        if (const QString declined = change(reading.Book); !declined.isEmpty())
            return declined;
        // The checks from here on run on the whole book, not just on what changed, as `change` may
        // have touched any entry.
        if (reading.Book.ticketCount() > MostBookTickets)
            return QStringLiteral("фишовете могат да бъдат най-много %1").arg(MostBookTickets);
        for (const BookTicket& ticket : reading.Book.Tickets) {
            if (const QString problem = ticketProblem(ticket); !problem.isEmpty())
                return problem;
            // The count includes the ticket itself, so only a second entry with its id makes it
            // more than 1.
            if (std::count_if(reading.Book.Tickets.begin(), reading.Book.Tickets.end(),
                              [&](const BookTicket& other) { return other.Id == ticket.Id; }) > 1)
                return QStringLiteral("фиш %1 е записан два пъти").arg(ticket.Id);
        }
        next = ticketBookText(reading.Book);
        // SaveSideFileChange has the same bound; testing it here first gives a reason that speaks
        // of tickets and KB.
        if (next.size() > LargestTicketBook)
            return QStringLiteral("фишовете не се побират в %1 KB").arg(LargestTicketBook / 1024);
        // The last guard: what is written is what the reader takes.
        if (const QString refused = parseTicketBook(next).Refusal; !refused.isEmpty())
            return QStringLiteral("фишовете не могат да бъдат записани така: ") + refused;
        return QString();
    });
}

} // namespace kavro
