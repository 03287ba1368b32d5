// SPDX-License-Identifier: GPL-3.0-or-later
// The ticket book, the draw dates and the prizes beside the archives: what they read and write, what a
// damaged or hostile file makes of them, two writers at once, and which drawings a ticket plays for.
#include "analysis/ticket_results.h"
#include "archive/archive_files.h"
#include "sidefiles/draw_dates.h"
#include "sidefiles/draw_prizes.h"
#include "support/archive_fixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <thread>

using namespace kavro;
using namespace kavro::test;

namespace {

// Checks the ticket book from its file text to the lines told after a drawing, along with the
// dates and prizes those lines draw on. Small builders make tickets, wheels and a fixed archive;
// the tests then write and parse the book, change it through a save callback, or match it against
// that archive. Number sets are masks in which bit n stands for number n, as maskOf builds them.
// Slot order in the archive is the order of holding, which decides what a ticket plays for and
// what is still untold.
NumberMask maskOf(std::initializer_list<int> numbers) {
    NumberMask mask = 0;
    for (int number : numbers)
        mask |= NumberMask(1) << number;
    return mask;
}

QByteArray book(const QByteArray& rows) { return "id,game,numbers,from,draws,name\n" + rows; }

// Takes the dates before the name, the other way round from the fields of BookTicket, so that rows
// without a name can leave it out.
BookTicket ticket(int id, NumberMask numbers, std::optional<DrawNumber> from, std::optional<int> draws,
                  const QString& name = {}, GameKind game = GameKind::Game649) {
    return {id, game, numbers, name, from, draws};
}

// Wheel is compared in order, since a ticket's place in it gives the number after the point in its
// id: the second ticket of wheel 12 is 12.2.
bool sameTicket(const BookTicket& a, const BookTicket& b) {
    return a.Id == b.Id && a.Game == b.Game && a.Numbers == b.Numbers && a.Name == b.Name &&
           a.From == b.From && a.Draws == b.Draws && a.Wheel == b.Wheel && a.Guarantee == b.Guarantee;
}

// Numbers becomes the union of the tickets, which is the smallest pool a wheel can have. Tests
// that need a wider pool or another game change the result afterwards. The wheel has no end, as
// Draws is left empty.
BookTicket wheelOf(int id, std::vector<NumberMask> tickets, std::optional<WheelGuarantee> guarantee,
                   const QString& name, std::optional<DrawNumber> from = DrawNumber{2026, 11}) {
    BookTicket wheel(id, GameKind::Game649, 0, name, from, std::nullopt);
    for (NumberMask ticket : tickets)
        wheel.Numbers |= ticket;
    // Moved only after the loop above has read the tickets.
    wheel.Wheel = std::move(tickets);
    wheel.Guarantee = guarantee;
    return wheel;
}

// 6/49 draws 10 and 11 of 2026 with two drawings each, an extraordinary draw between, then draw 12.
GameArchive heldDraws() {
    // Slots 0 and 1 hold draw 10, slot 2 the extraordinary 601, slots 3 and 4 draw 11, slot 5 draw
    // 12. The 601 stands before 11 although its number is higher, so slot order and number order
    // differ on purpose.
    return archiveOf({record(2026, 10, 1, {1, 2, 3, 4, 5, 6}), record(2026, 10, 2, {1, 2, 3, 7, 8, 9}),
                      record(2026, 601, 1, {1, 2, 3, 4, 10, 11}),
                      record(2026, 11, 1, {20, 21, 22, 23, 24, 25}), record(2026, 11, 2, {1, 2, 3, 4, 5, 40}),
                      record(2026, 12, 1, {1, 2, 3, 31, 32, 33})});
}

} // namespace

class TestTicketBook : public QObject {
    Q_OBJECT

private slots:
    // Names with commas, quotes and blanks, systems and open ends come back as they went in.
    void bookRoundTrip() {
        TicketBook written;
        written.Tickets = {ticket(1, maskOf({3, 7, 12, 25, 33, 41}), DrawNumber{2026, 85}, 10, "Семеен, нов"),
                           ticket(4, maskOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), DrawNumber{2026, 1}, {},
                                  "Казах \"да\""),
                           ticket(7, maskOf({1, 2, 3, 4, 5, 6}), {}, {}, " с интервал "),
                           ticket(9, maskOf({1, 2, 3, 4, 5}), DrawNumber{2022, 5}, 1, {}, GameKind::Game535)};
        // A book of before: read as it always was, written back byte for byte.
        const QByteArray before = ticketBookText(written);
        // The comma in the name forces quotes; without them the row would have seven fields.
        QVERIFY(before.contains("1,6/49,3 7 12 25 33 41,85/2026,10,\"Семеен, нов\"\n"));
        // A book without told rows has no mark for any game, the same as a newly made one.
        QVERIFY(parseTicketBook(before).Book.Told == TicketBook().Told);
        QCOMPARE(ticketBookText(parseTicketBook(before).Book), before);

        written.Tickets.push_back(wheelOf(12, {maskOf({1, 2, 3, 4, 5, 6}), maskOf({1, 2, 3, 7, 8, 9})},
                                          WheelGuarantee{3, 4}, "Пул 5%1"));
        // 20 is in the pool but on no ticket. It must be read back from the wheel's own row, as a
        // pool rebuilt from the tickets would lose it.
        written.Tickets.back().Numbers |= maskOf({20});
        // A wheel with neither guarantee nor first draw, so the optional parts of the row are
        // tested as missing too. Its id 10 comes after 12, which shows that the order of entries
        // is kept.
        written.Tickets.push_back(wheelOf(10, {maskOf({1, 2, 3, 4, 5})}, {}, {}, std::nullopt));
        written.Tickets.back().Game = GameKind::Game535;
        // The mark is year, draw, drawing: this one is written as 0/2026 drawing 2. Draw 0 is
        // allowed in a mark.
        written.Told[size_t(gameIndex(GameKind::Game649))] = DrawingNumber{2026, 0, 2};
        // A damaged archive's last record is marked as it is numbered.
        written.Told[size_t(gameIndex(GameKind::Game535))] = DrawingNumber{28585, 23825, 0};
        const QByteArray text = ticketBookText(written);
        // A wheel takes one row for its pool, followed by one row per ticket with the id
        // wheel.ticket and the last three fields empty. The told rows close the file.
        QVERIFY2(text.endsWith("12,6/49,wheel 1 2 3 4 5 6 7 8 9 20 guarantee 3 if 4,11/2026,,Пул 5%1\n"
                               "12.1,6/49,1 2 3 4 5 6,,,\n12.2,6/49,1 2 3 7 8 9,,,\n"
                               "10,5/35,wheel 1 2 3 4 5,,,\n10.1,5/35,1 2 3 4 5,,,\n"
                               "told,6/49,0/2026 drawing 2,,,\ntold,5/35,23825/28585 drawing 0,,,\n"),
                 text.constData());
        const TicketBookReading read = parseTicketBook(text);
        QVERIFY2(read.Refusal.isEmpty(), qPrintable(read.Refusal));
        QCOMPARE(read.Book.Tickets.size(), written.Tickets.size());
        for (std::size_t i = 0; i < written.Tickets.size(); ++i)
            QVERIFY(sameTicket(read.Book.Tickets[i], written.Tickets[i]));
        QVERIFY(read.Book.Told == written.Told);
        // One above the highest id, which is 12, although the last entry is 10.
        QCOMPARE(read.Book.nextId(), 13);
        // Counts tickets and not entries: four single ones, two in wheel 12 and one in wheel 10.
        QCOMPARE(read.Book.ticketCount(), 7);
        QCOMPARE(ticketListLine(read.Book.Tickets[0]),
                 QStringLiteral("1. 6/49: 3 7 12 25 33 41; от тираж 85/2026, 10 тиража; „Семеен, нов“"));
        // The pool has ten numbers, 1 to 9 from the tickets and the added 20.
        QCOMPARE(
            ticketListLine(read.Book.Tickets[4]),
            QStringLiteral("12. 6/49: система от 10 числа: 1 2 3 4 5 6 7 8 9 20, гаранция 3 ако 4, 2 фиша; "
                           "от тираж 11/2026 нататък; „Пул 5%1“"));
    }

    // A damaged or hostile book is refused whole with the line and the reason, read or changed.
    void damagedBookRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("header") << QByteArray("id,numbers\n") << "ред 1: заглавието не е";
        QTest::newRow("fields") << book("1,6/49,1 2 3 4 5 6\n") << "ред 2: полетата не са шест";
        QTest::newRow("id") << book("x,6/49,1 2 3 4 5 6,,,\n") << "ред 2: „x“ не е номер на фиш";
        QTest::newRow("id twice") << book("1,6/49,1 2 3 4 5 6,,,\n1,6/49,1 2 3 4 5 7,,,\n")
                                  << "ред 3: фиш 1 е записан два пъти";
        QTest::newRow("game") << book("1,7/49,1 2 3 4 5 6,,,\n") << "ред 2: „7/49“ не е игра";
        QTest::newRow("out of range") << book("1,6/42,1 2 3 4 5 43,,,\n") << "ред 2: 43 не е от 1 до 42";
        QTest::newRow("too few") << book("1,6/49,1 2 3,,,\n") << "ред 2:";
        QTest::newRow("from") << book("1,6/49,1 2 3 4 5 6,85-2026,,\n") << "ред 2: „85-2026“ не е тираж";
        // A number of draws has no meaning without a first draw to count from.
        QTest::newRow("draws without from") << book("1,6/49,1 2 3 4 5 6,,3,\n") << "ред 2: брой тиражи без";
        QTest::newRow("draws") << book("1,6/49,1 2 3 4 5 6,1/2026,0,\n") << "ред 2: „0“ не е брой тиражи";
        QTest::newRow("quote") << book("1,6/49,1 2 3 4 5 6,,,\"open\n") << "ред 2: името не е заградено";
        QTest::newRow("control") << book("1,6/49,1 2 3 4 5 6,,,a\tb\n") << "ред 2: името съдържа управляващ";
        QTest::newRow("long name") << book("1,6/49,1 2 3 4 5 6,,," + QByteArray(61, 'a') + "\n")
                                   << "ред 2: името е по-дълго";
        QTest::newRow("not UTF-8") << book("1,6/49,1 2 3 4 5 6,,,\xff\xfe\n") << "ред 1: файлът не е в UTF-8";
        // The length is given because the zero bytes would otherwise end the text at once.
        QTest::newRow("binary") << QByteArray("\0\0\0\0", 4) << "ред 1:";
        // There is no syntax for notes: a line that starts with # is read as a row, here one with
        // a single field.
        QTest::newRow("note") << book("# бележка\n1,6/49,1 2 3 4 5 6,,,\n") << "ред 2: полетата не са шест";
        QTest::newRow("note with commas") << book("#1,6/49,1 2 3 4 5 6,,,\n") << "ред 2: „#1“ не е номер";
        // One above the highest id allowed, 999999.
        QTest::newRow("id too high") << book("1000000,6/49,1 2 3 4 5 6,,,\n")
                                     << "ред 2: „1000000“ не е номер";
        const QByteArray wheel = "2,6/49,wheel 1 2 3 4 5 6 7,,,\n";
        QTest::newRow("wheel without tickets")
            << book(wheel + "3,6/49,1 2 3 4 5 6,,,\n") << "ред 3: системата на ред 2 няма фишове";
        // With no further row, the end of the file shows the lack, and the wheel's own line is
        // named.
        QTest::newRow("wheel without tickets at the end") << book(wheel) << "ред 2: системата няма фишове";
        QTest::newRow("wheel ticket alone")
            << book("2.1,6/49,1 2 3 4 5 6,,,\n") << "ред 2: „2.1“ не е следващият";
        // Ticket ids run from 1 without gaps, so 2.1 has to come first.
        QTest::newRow("wheel ticket skipped") << book(wheel + "2.2,6/49,1 2 3 4 5 6,,,\n") << "ред 3: „2.2“";
        // The part before the point must be the id of the wheel just opened, which is 2.
        QTest::newRow("wheel ticket of another")
            << book(wheel + "3.1,6/49,1 2 3 4 5 6,,,\n") << "ред 3: „3.1“";
        // 8 is not in the pool of 1 to 7.
        QTest::newRow("wheel ticket outside")
            << book(wheel + "2.1,6/49,1 2 3 4 5 8,,,\n") << "ред 3: фиш 1 на системата има число извън нея";
        // Name, first draw and number of draws belong to the wheel's row; a ticket row leaves them
        // empty.
        QTest::newRow("wheel ticket with a name")
            << book(wheel + "2.1,6/49,1 2 3 4 5 6,,,x\n") << "ред 3: след числата полетата";
        QTest::newRow("wheel ticket of 5/35")
            << book(wheel + "2.1,5/35,1 2 3 4 5,,,\n") << "ред 3: фишът е от друга";
        QTest::newRow("wheel numbers twice")
            << book("2,6/49,wheel 1 2 3 4 5 5,,,\n") << "ред 2: числата на системата";
        // Four hits cannot be promised when only three of the drawn numbers are in the pool.
        QTest::newRow("guarantee")
            << book("2,6/49,wheel 1 2 3 4 5 6 7 guarantee 4 if 3,,,\n2.1,6/49,1 2 3 4 5 6,,,\n")
            << "ред 2: гаранцията";
        QTest::newRow("told twice") << book("told,6/49,5/2026 drawing 1,,,\ntold,6/49,6/2026 drawing 1,,,\n")
                                    << "ред 3: съобщеното за 6/49";
        // A mark needs the drawing too, as one draw may have several.
        QTest::newRow("told") << book("told,6/49,5/2026,,,\n") << "ред 2: „5/2026“ не е";
    }

    void damagedBookRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        writeFile(folder.path(), TicketBookFileName, bytes);
        const TicketBookReading read = LoadTicketBook(folder.path());
        // The refusal opens with the file it is about, then gives the line and the reason.
        QVERIFY2(read.Refusal.startsWith(QStringLiteral("Файлът с фишовете")) &&
                     read.Refusal.contains(reason),
                 qPrintable(read.Refusal));
        QVERIFY(read.Book.Tickets.empty());
        // The change itself is a valid ticket, so the refusal can come only from the book already
        // there. An empty text returned from the callback means the change may be saved.
        const SaveResult saved = SaveTicketBookChange(folder.path(), [](TicketBook& b) {
            b.Tickets.push_back(ticket(b.nextId(), maskOf({1, 2, 3, 4, 5, 6}), {}, {}));
            return QString();
        });
        QVERIFY(!saved);
        QVERIFY(saved.Error.contains(reason));
        // The unreadable book stays byte for byte, so the user can still mend it by hand.
        QCOMPARE(readFile(folder.path(), TicketBookFileName), bytes);
    }

    // Not a regular file, or too large: refused with the reason, never waited on.
    void bookThatIsNoFile() {
        QTemporaryDir folder;
        // A folder under the book's name stands in for anything that is not a regular file.
        QVERIFY(QDir(folder.path()).mkdir(TicketBookFileName));
        QVERIFY(LoadTicketBook(folder.path()).Refusal.contains(QStringLiteral("не е обикновен файл")));
        QTemporaryDir large;
        // The filler alone is as long as the bound, and the header takes the file past it.
        writeFile(large.path(), TicketBookFileName, book(QByteArray(LargestTicketBook, '#')));
        QVERIFY(LoadTicketBook(large.path()).Refusal.contains(QStringLiteral("по-голям от 1 MB")));
        // A folder without a book is no error. The temporary folder lives to the end of the
        // expression, so it still exists while it is read.
        QVERIFY(LoadTicketBook(QTemporaryDir().path()).Refusal.isEmpty());
    }

    // Two writers at once each keep every change, with ids that never clash.
    void twoWritersKeepBothChanges() {
        QTemporaryDir folder;
        const QDir dir(folder.path());
        constexpr int PerWriter = 20;
        // A failed check returns from this function only and ends one writer's loop; the count
        // after the joins would show the tickets that are missing then.
        const auto writer = [&](int first) {
            for (int i = 0; i < PerWriter; ++i)
                QVERIFY(SaveTicketBookChange(dir, [&](TicketBook& b) {
                    // The id comes from the book handed to the callback. A change built on an
                    // outdated copy would repeat an id or drop the other writer's ticket. The
                    // first number, 1 or 2, tells the writers apart.
                    b.Tickets.push_back(ticket(b.nextId(), maskOf({first, 10, 11, 12, 13, 14}), {}, {}));
                    return QString();
                }));
        };
        std::thread one(writer, 1), two(writer, 2);
        // Both writers must have ended before the book is read, and before dir, which they use by
        // reference, goes away.
        one.join();
        two.join();
        const TicketBookReading read = LoadTicketBook(dir);
        QVERIFY(read.Refusal.isEmpty());
        QCOMPARE(int(read.Book.Tickets.size()), 2 * PerWriter);
        // With 40 tickets and no id lost or repeated, the next one is 41.
        QCOMPARE(read.Book.nextId(), 2 * PerWriter + 1);
    }

    // A ticket counts draws, not drawings, in the order they were held; an extraordinary draw held after
    // its first draw is one of them.
    void playedSlots_data() {
        QTest::addColumn<std::optional<DrawNumber>>("from");
        QTest::addColumn<std::optional<int>>("draws");
        QTest::addColumn<std::vector<int>>("expected");
        QTest::newRow("every draw") << std::optional<DrawNumber>() << std::optional<int>()
                                    << std::vector<int>{0, 1, 2, 3, 4, 5};
        // One draw gives two slots, as both drawings of draw 10 belong to it.
        QTest::newRow("one draw") << std::optional(DrawNumber{2026, 10}) << std::optional(1)
                                  << std::vector<int>{0, 1};
        // The second draw is 601 in slot 2, since it was held before draw 11.
        QTest::newRow("two draws") << std::optional(DrawNumber{2026, 10}) << std::optional(2)
                                   << std::vector<int>{0, 1, 2};
        // Slot 2 is left out although 601 is above 11: it was held before the first draw played.
        QTest::newRow("from 11 on") << std::optional(DrawNumber{2026, 11}) << std::optional<int>()
                                    << std::vector<int>{3, 4, 5};
        QTest::newRow("not yet held")
            << std::optional(DrawNumber{2026, 13}) << std::optional(5) << std::vector<int>{};
        // 100/2025 is not held, so the count begins with the first draw after it, 10/2026 with its
        // two drawings.
        QTest::newRow("next year") << std::optional(DrawNumber{2025, 100}) << std::optional(1)
                                   << std::vector<int>{0, 1};
    }

    void playedSlots() {
        QFETCH(std::optional<DrawNumber>, from);
        QFETCH(std::optional<int>, draws);
        QFETCH(std::vector<int>, expected);
        // The namespace is spelled out because this method has the same name and hides the
        // function.
        QCOMPARE(kavro::playedSlots(ticket(1, maskOf({1, 2, 3, 4, 5, 6}), from, draws), heldDraws()),
                 expected);
    }

    // The lines after new drawings: a win with its drawing where the draw has two and its date where
    // known, a system's columns per tier, "Няма печалби", and nothing where no ticket plays.
    void newDrawingLines() {
        const GameArchive archive = heldDraws();
        TicketBook book;
        // The first ticket plays from draw 11 without an end, the second for draw 11 alone with
        // eight numbers, and the third is for 5/35 and must stay silent here.
        book.Tickets = {ticket(1, maskOf({1, 2, 3, 4, 5, 49}), DrawNumber{2026, 11}, {}, "Семеен"),
                        ticket(2, maskOf({1, 2, 3, 4, 5, 40, 41, 42}), DrawNumber{2026, 11}, 1),
                        ticket(3, maskOf({1, 2, 3, 4, 5, 6}), DrawNumber{2026, 1}, 1, {}, GameKind::Game535)};
        DrawDates dates;
        // Just draw 11 gets a date, so the line for draw 12 shows how a draw without one is told.
        dates.set(2026, 11, QDate(2026, 2, 5));
        const std::vector<DrawRecord> added(archive.Slots.begin() + 3, archive.Slots.begin() + 6);
        // In slot 4 the second ticket has all six drawn numbers among its eight. Its 28 columns
        // split by how many of the two spare numbers they use: 1 column with six hits, 6 × 2 = 12
        // with five and 15 × 1 = 15 with four. Slot 3 matches no ticket and adds no line.
        QCOMPARE(newDrawingTicketLines(GameKind::Game649, archive, added, book, dates, {}),
                 (QStringList{
                     "Моите фишове, 6/49:", "Фиш „Семеен“: 5 числа в тираж 11/2026, теглене 2 (05.02.2026)",
                     "Фиш „Семеен“: 3 числа в тираж 12/2026",
                     "Фиш 2: 6 числа в тираж 11/2026, теглене 2 (05.02.2026); печеливши колони: 6 "
                     "числа – 1, 5 числа – 12, 4 числа – 15"}));
        // Slot 3 alone, drawing 1 of draw 11: two tickets play for it but hit nothing, so the
        // heading is followed by a line saying so.
        const std::vector<DrawRecord> first(archive.Slots.begin() + 3, archive.Slots.begin() + 4);
        QCOMPARE(newDrawingTicketLines(GameKind::Game649, archive, first, book, dates, {}),
                 (QStringList{"Моите фишове, 6/49:", "Няма печалби"}));
        // Slot 0 is draw 10, before both 6/49 tickets begin. With no ticket in play even the
        // heading is left out.
        const std::vector<DrawRecord> old(archive.Slots.begin(), archive.Slots.begin() + 1);
        QVERIFY(newDrawingTicketLines(GameKind::Game649, archive, old, book, dates, {}).isEmpty());
    }

    // The dates that ship cover 2020 to draw 84 of 2026, 41/2024 included.
    void shippedDates() {
        const DrawDates& dates = shippedDrawDates();
        // The exact count would show a row lost or added; the dates below check both ends and one
        // draw in between.
        QCOMPARE(dates.size(), 712);
        QCOMPARE(dates.date(2020, 1), std::optional(QDate(2020, 1, 2)));
        QCOMPARE(dates.date(2026, 84), std::optional(QDate(2026, 10, 25)));
        QCOMPARE(dates.date(2024, 41), std::optional(QDate(2024, 5, 23)));
    }

    // Learned dates land in the side file, beside the shipped ones, and come back; a damaged side file
    // is named, leaves the shipped dates shown and is never written over.
    void learnedDates_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("good") << QByteArray("year,draw,date\n2026,85,2026-10-29\n") << QString();
        QTest::newRow("header") << QByteArray("draw,date\n") << "ред 1: заглавието";
        // The form is right but February has no 30th, so the date has to be checked against the
        // calendar.
        QTest::newRow("no such day") << QByteArray("year,draw,date\n2026,85,2026-02-30\n") << "ред 2: не е";
        QTest::newRow("two dates") << QByteArray("year,draw,date\n2026,85,2026-10-29\n2026,85,2026-10-30\n")
                                   << "ред 3: тираж 85/2026 има две дати";
        // A plain conversion to a number would take -5, so a sign has to be refused by itself.
        QTest::newRow("sign") << QByteArray("year,draw,date\n2026,-5,2026-10-29\n") << "ред 2: не е";
    }

    void learnedDates() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        writeFile(folder.path(), DrawDatesFileName, bytes);
        DrawDates learned;
        learned.set(2026, 86, QDate(2026, 11, 1));
        // The save comes first, so the load shows both what was added to a good file and that a
        // bad one was left alone.
        const SaveResult saved = SaveLearnedDates(folder.path(), learned);
        const DrawDatesReading read = LoadDrawDates(folder.path());
        // Holds in every row: 84/2026 is a shipped date and does not depend on the side file being
        // readable.
        QCOMPARE(read.Dates.date(2026, 84), std::optional(QDate(2026, 10, 25)));
        if (reason.isEmpty()) {
            QVERIFY(saved);
            QVERIFY(read.Refusal.isEmpty());
            QCOMPARE(read.Dates.date(2026, 85), std::optional(QDate(2026, 10, 29)));
            QCOMPARE(read.Dates.date(2026, 86), std::optional(QDate(2026, 11, 1)));
        } else {
            QVERIFY(!saved);
            QVERIFY2(read.Refusal.startsWith(QStringLiteral("Файлът с датите")) &&
                         read.Refusal.contains(reason),
                     qPrintable(read.Refusal));
            QCOMPARE(readFile(folder.path(), DrawDatesFileName), bytes);
        }
    }

    void prizesFile_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray header = "game,year,draw,tier,winners,amount,total,currency\n";
        // 45.2 has one decimal and must be read as 45.20. The jackpot row has no winners and an
        // empty total.
        QTest::newRow("good") << header + "6/49,2026,85,4 числа,10,45.2,452.00,euro\n6/49,2026,85,jackpot,0,"
                                          "1000000.00,,euro\n"
                              << QString();
        QTest::newRow("currency") << header + "6/49,2026,85,4 числа,10,45.20,452.00,usd\n"
                                  << "ред 2:";
        // Three decimals cannot be held in whole hundredths, so the amount is refused and not
        // rounded.
        QTest::newRow("amount") << header + "6/49,2026,85,4 числа,10,45.205,452.00,euro\n"
                                << "ред 2: печалбата";
        // Currency is kept once for the whole draw, so its rows have to agree.
        QTest::newRow("two currencies")
            << header + "6/49,2026,85,4 числа,1,1,1,euro\n6/49,2026,85,3 числа,1,1,1,лева\n"
            << "ред 3: тиражът е в две валути";
    }

    void prizesFile() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const PrizeBookReading read = parsePrizeBook(bytes);
        if (!reason.isEmpty()) {
            QVERIFY2(read.Refusal.startsWith(reason), qPrintable(read.Refusal));
            return;
        }
        QVERIFY(read.Refusal.isEmpty());
        const DrawPrizes* prizes = read.Book.find(GameKind::Game649, 2026, 85);
        // A tier is looked up by its number of hits: 4 finds "4 числа", and 3 has no row.
        QVERIFY(prizes && prizes->tierOf(4) && !prizes->tierOf(3));
        QCOMPARE(moneyText(prizes->tierOf(4)->Amount, prizes->Currency), QStringLiteral("45,20 €"));
        // 1000000.00 in hundredths. The jackpot row goes into Top and not among the tiers.
        QCOMPARE(prizes->Top->Amount, 100000000);
        // Both rows belong to one draw, so the book has one table, before and after it is written.
        QCOMPARE(parsePrizeBook(prizeBookText(read.Book)).Book.all().size(), std::size_t(1));
        // Written back with the drawing column, which a file of this older form lacks.
        QCOMPARE(prizeBookText(read.Book), QByteArray(bytes)
                                               .replace("45.2,", "45.20,")
                                               .replace("draw,tier", "draw,drawing,tier")
                                               .replace(",85,", ",85,1,"));
    }

    // A wheel joins the book as one entry under a name no entry has, one above the highest "Система N"
    // there, and is refused whole where it would not fit.
    void systemJoinsTheBook() {
        TicketBook book;
        book.Tickets = {ticket(3, maskOf({1, 2, 3, 4, 5, 6}), {}, {}, "Система 7"),
                        ticket(5, maskOf({1, 2, 3, 4, 5, 7}), {}, {}, "Система x"),
                        ticket(6, maskOf({1, 2, 3, 4, 5, 8}), {}, {}, "Моята система 40"),
                        ticket(8, maskOf({1, 2, 3, 4, 5, 9}), {}, {}, " система 8 ")};
        // 7 and 8 count, the latter despite its small first letter and the blanks around it.
        // "Система x" has no number and "Моята система 40" does not begin with the word, so 40 is
        // passed over and the next is 9.
        QCOMPARE(nextSystemName(book), QStringLiteral("Система 9"));
        QCOMPARE(nextSystemName(TicketBook{}), QStringLiteral("Система 1"));
        book.Tickets[3].Name = "Система 999999";
        // A seventh digit makes the name no less a number: 1000000 beats 999999, so the next is
        // 1000001.
        book.Tickets.push_back(ticket(9, maskOf({1, 2, 3, 4, 5, 10}), {}, {}, "Система 1000000"));
        QCOMPARE(nextSystemName(book), QStringLiteral("Система 1000001"));
        // Leaves ids 3, 5 and 6, so the wheel joining next must get id 7.
        book.Tickets.resize(3);

        const NumberMask wheel[] = {maskOf({1, 2, 3, 4, 5}), maskOf({1, 2, 3, 6, 7})};
        // The pool of 1 to 8 is passed separately because the two tickets cover only 1 to 7; 8
        // must not be lost. An empty text means the wheel was added.
        QCOMPARE(appendSystem(book, GameKind::Game535, wheel, {2026, 86}, "Система 8",
                              maskOf({1, 2, 3, 4, 5, 6, 7, 8}), WheelGuarantee{2, 3}),
                 QString());
        QCOMPARE(book.Tickets.size(), size_t(4));
        BookTicket expected =
            wheelOf(7, {wheel[0], wheel[1]}, WheelGuarantee{2, 3}, "Система 8", DrawNumber{2026, 86});
        expected.Game = GameKind::Game535;
        expected.Numbers = maskOf({1, 2, 3, 4, 5, 6, 7, 8});
        QVERIFY(sameTicket(book.Tickets[3], expected));
        // Three single tickets and the two in the wheel, although the book has four entries.
        QCOMPARE(book.ticketCount(), 5);

        // This makes 998 entries, but the wheel among them counts twice, so the book holds 999
        // tickets. Two more would make 1001, over the limit of 1000; counting entries would
        // wrongly let them in.
        book.Tickets.resize(MostBookTickets - 2, book.Tickets[0]); // the wheel of two among them
        QCOMPARE(appendSystem(book, GameKind::Game649, wheel, {2026, 86}, "Система 9"),
                 QStringLiteral("в „Моите фишове“ може да има най-много 1000 фиша; там вече има 999 фиша и "
                                "системата от 2 фиша не се побира"));
        // Refused whole: not even the one ticket that would still fit is added.
        QCOMPARE(book.Tickets.size(), size_t(MostBookTickets - 2));
    }

    // No save writes what the reader refuses: the id after 999999 is a free one, and an entry the reader
    // would refuse leaves the file as it was.
    void saveWritesOnlyWhatReads() {
        QTemporaryDir folder;
        QVERIFY(SaveTicketBookChange(folder.path(), [](TicketBook& b) {
            // The highest id allowed is taken here, so one above the highest would be refused by
            // the reader; 1 is taken as well, which leaves 2 as the lowest free id.
            b.Tickets.push_back(ticket(MostTicketId, maskOf({1, 2, 3, 4, 5, 6}), {}, {}));
            b.Tickets.push_back(ticket(1, maskOf({1, 2, 3, 4, 5, 7}), {}, {}));
            return QString();
        }));
        QCOMPARE(LoadTicketBook(folder.path()).Book.nextId(), 2);
        // Taken after the good save; every fault below has to leave exactly these bytes.
        const QByteArray kept = readFile(folder.path(), TicketBookFileName);
        // Each change breaks one rule and is otherwise in order, using the free id 2 where the id
        // is not the fault itself. The std::function type lets lambdas of different types stand in
        // one array.
        const std::function<void(TicketBook&)> faults[] = {
            [](TicketBook& b) {
                b.Tickets.push_back(ticket(MostTicketId + 1, maskOf({1, 2, 3, 4, 5, 6}), {}, {}));
            },
            [](TicketBook& b) {
                b.Tickets.push_back(ticket(1, maskOf({1, 2, 3, 4, 5, 6}), {}, {}));
            },
            [](TicketBook& b) {
                // A line break in the name would split the row in two when read.
                b.Tickets.push_back(ticket(2, maskOf({1, 2, 3, 4, 5, 6}), {}, {}, "ред\nдва"));
            },
            [](TicketBook& b) {
                // Five numbers are too few for 6/49, though enough for 5/35.
                b.Tickets.push_back(ticket(2, maskOf({1, 2, 3, 4, 5}), {}, {}));
            },
            [](TicketBook& b) {
                b.Tickets.push_back(wheelOf(2, {maskOf({1, 2, 3, 4, 5, 6})}, WheelGuarantee{5, 4}, {}));
            },
            [](TicketBook& b) {
                b.Tickets.push_back(wheelOf(2, {maskOf({1, 2, 3, 4, 5, 6})}, {}, {}));
                // The ticket has 6, which this pool lacks. It is set afterwards because wheelOf
                // would have made the pool fit.
                b.Tickets.back().Numbers = maskOf({1, 2, 3, 4, 5, 7});
            },
            [](TicketBook& b) {
                b.Tickets.push_back(ticket(2, maskOf({1, 2, 3, 4, 5, 6}), DrawNumber{2026, 1000}, {}));
            },
        };
        for (const auto& fault : faults) {
            const SaveResult saved = SaveTicketBookChange(folder.path(), [&](TicketBook& b) {
                fault(b);
                // The callback reports no objection, so the refusal has to come from the save's
                // own check of the changed book.
                return QString();
            });
            QVERIFY(!saved);
            QVERIFY(!saved.Error.isEmpty());
            QCOMPARE(readFile(folder.path(), TicketBookFileName), kept);
        }
    }

    // A wheel gives one line per drawing it won: the columns per tier with their amounts, the sum where
    // every amount is known, and which of its tickets won.
    void wheelWinLines() {
        const GameArchive archive = heldDraws();
        TicketBook book;
        // The third ticket hits nothing in the drawings added below, so three of four win each
        // time. The fourth has seven numbers and so plays seven columns, which makes the column
        // counts differ from the ticket counts.
        book.Tickets = {wheelOf(4,
                                {maskOf({1, 2, 3, 4, 5, 6}), maskOf({1, 2, 3, 31, 32, 40}),
                                 maskOf({7, 8, 9, 10, 11, 12}), maskOf({1, 2, 3, 7, 40, 41, 42})},
                                WheelGuarantee{3, 3}, "Пул 5%1", DrawNumber{2026, 11})};
        // Drawing 2 of draw 11 with its own table, drawing 1's never used for it.
        const PrizeBookReading read =
            parsePrizeBook("game,year,draw,drawing,tier,winners,amount,total,currency\n"
                           "6/49,2026,12,1,5 числа,1,3120.75,3120.75,euro\n"
                           "6/49,2026,12,1,3 числа,10,5.00,50.00,euro\n"
                           "6/49,2026,11,1,3 числа,10,9.00,90.00,euro\n"
                           "6/49,2026,11,2,3 числа,10,5.00,50.00,euro\n");
        // Checked first, as a refused table would leave the amounts out of the lines and make the
        // failure below hard to read.
        QVERIFY2(read.Refusal.isEmpty(), qPrintable(read.Refusal));
        const PrizeBook& prizes = read.Book;
        const std::vector<DrawRecord> added(archive.Slots.begin() + 3, archive.Slots.begin() + 6);
        // In slot 4 the fourth ticket hits 1, 2, 3 and 40: 3 columns with four hits and 4 with
        // three. With one column from the second ticket that makes 4 and 4. The tiers of five and
        // four have no amount there, so no sum is given, and the 9.00 of drawing 1 must not
        // appear. In slot 5 the three-hit columns are 1 + 4 = 5, and 3120.75 + 5 × 5.00 = 3145.75.
        QCOMPARE(newDrawingTicketLines(GameKind::Game649, archive, added, book, {}, prizes),
                 (QStringList{
                     "Моите фишове, 6/49:",
                     "Фиш „Пул 5%1“: 3 от 4 фиша печелят в тираж 11/2026, теглене 2; печеливши колони: "
                     "5 числа – 1, 4 числа – 4, 3 числа – 4 по 5,00 €; с 5 числа: фиш 1 (1 2 3 4 5 6); с 4 "
                     "числа: фишове 2 (1 2 3 31 32 40), 4 (1 2 3 7 40 41 42)",
                     "Фиш „Пул 5%1“: 3 от 4 фиша печелят в тираж 12/2026; печеливши колони: 5 числа – 1 "
                     "по 3 120,75 €, 3 числа – 5 по 5,00 €; общо 3 145,75 €; с 5 числа: фиш 2 (1 2 3 31 32 "
                     "40); с 3 числа: фишове 1 (1 2 3 4 5 6), 4 (1 2 3 7 40 41 42)"}));
        // The CSV has a row per winning ticket and tier, the name whole in its own column.
        const std::array<const GameArchive*, GameCount> archives = {&archive, &archive, &archive};
        LineCollector csv;
        // Limited to draw 12, so the wins in draw 11 give no rows. No dates are passed, which
        // leaves the date column empty.
        WriteTicketBookCheckCsv(csv, CheckTicketBook(book, archives, {}, prizes, DrawNumber{2026, 12}));
        // The last field is the ticket's place in the wheel. The fourth ticket has 4 under
        // columns, from its three hits among seven numbers.
        QCOMPARE(csv.take(),
                 (QStringList{"id,name,game,year,draw,drawing,hits,tier,columns,date,ticket",
                              "4,Пул 5%1,6/49,2026,12,1,3,3,1,,1", "4,Пул 5%1,6/49,2026,12,1,5,5,1,,2",
                              "4,Пул 5%1,6/49,2026,12,1,3,3,4,,4"}));
    }

    // Wins are told once. An update cut short after its archive save leaves its drawings untold, and the
    // next telling (a start, with nothing added) tells them; a book of before gets its mark silently.
    void winsToldOnce() {
        QTemporaryDir folder;
        const GameArchive all = heldDraws();
        // Copies no further than the record count, so that no empty slot is taken for a drawing.
        const std::vector<DrawRecord> records(all.Slots.begin(), all.Slots.begin() + all.RecordCount);
        // Ends with draw 601, the state before draws 11 and 12 were added.
        const GameArchive before = archiveOf({records.begin(), records.begin() + 3});
        QVERIFY(SaveArchive(before, GameKind::Game649, folder.path()));
        QVERIFY(SaveTicketBookChange(folder.path(), [&](TicketBook& b) {
            // The mark is set from the archive as it stood before the ticket was added, so the
            // drawings added later count as untold.
            markToldBeforeAdding(b, GameKind::Game649, before);
            b.Tickets.push_back(ticket(1, maskOf({1, 2, 3, 4, 5, 49}), DrawNumber{2026, 11}, {}, "Семеен"));
            return QString();
        }));
        // Reads the file anew on each call, so it sees the saved mark and not a copy in memory.
        const auto told = [&] {
            return LoadTicketBook(folder.path()).Book.Told[size_t(gameIndex(GameKind::Game649))];
        };
        QCOMPARE(told(), std::optional(DrawingNumber{2026, 601, 1}));

        // The archive now holds three more drawings while the mark still stands on 601, just as
        // after an update that was cut short.
        QVERIFY(SaveArchive(all, GameKind::Game649, folder.path()));
        // Nothing is passed as added, so the drawings are found by the mark alone: the heading,
        // then the wins in slots 4 and 5.
        const QStringList lines = TicketNewsLines(GameKind::Game649, folder.path(), {});
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[1].startsWith(QStringLiteral("Фиш „Семеен“: 5 числа в тираж 11/2026, теглене 2")) &&
                     lines[2].startsWith(QStringLiteral("Фиш „Семеен“: 3 числа в тираж 12/2026")),
                 qPrintable(lines.join(u'\n')));
        QCOMPARE(told(), std::optional(DrawingNumber{2026, 12, 1}));
        // The call before moved the mark to the last drawing, so there is nothing left to tell.
        QVERIFY(TicketNewsLines(GameKind::Game649, folder.path(), {}).isEmpty());
        // Told where something is added too, and the mark stays on the last drawing.
        const DrawRecord stored[] = {records[5]};
        // Draw 12 lies on the mark and not after it, yet it is told because it is passed as added:
        // the heading and one win.
        QCOMPARE(TicketNewsLines(GameKind::Game649, folder.path(), stored).size(), 2);

        writeFile(folder.path(), TicketBookFileName, book("1,6/49,1 2 3 4 5 49,11/2026,,\n"));
        // Without a mark there is no telling which wins are news. The old ones are not told, and
        // the mark is set on the last drawing held.
        QVERIFY(TicketNewsLines(GameKind::Game649, folder.path(), {}).isEmpty());
        QCOMPARE(told(), std::optional(DrawingNumber{2026, 12, 1}));

        // A mark on a drawing not held: after the last one held before it in number order.
        TicketBook marked;
        // Draw 11 has drawings 1 and 2 only. The last one held before the marked one is drawing 2
        // in slot 4, which leaves slot 5 untold.
        marked.Told[size_t(gameIndex(GameKind::Game649))] = DrawingNumber{2026, 11, 3};
        QCOMPARE(untoldDrawings(marked, GameKind::Game649, all).size(), std::size_t(1));
        QCOMPARE(untoldDrawings(marked, GameKind::Game649, all).front().DrawNo, quint16(12));
        // A later mark set by another program is never moved back.
        marked.Told[size_t(gameIndex(GameKind::Game649))] = DrawingNumber{2026, 13, 1};
        // The archive ends at draw 12, one before the mark; setting the mark back would have later
        // drawings told twice.
        markTold(marked, GameKind::Game649, all);
        QCOMPARE(marked.Told[size_t(gameIndex(GameKind::Game649))],
                 std::optional(DrawingNumber{2026, 13, 1}));
    }
};

QTEST_GUILESS_MAIN(TestTicketBook)
#include "test_ticket_book.moc"
