// SPDX-License-Identifier: GPL-3.0-or-later
// An update that brings new draws checks the player's tickets against them, and keeps the dates and
// prizes of the pages it read; against a local site that holds draws 85 to 90 of 2026.
#include "analysis/ticket_results.h"
#include "archive/archive_files.h"
#include "sidefiles/draw_dates.h"
#include "sidefiles/draw_prizes.h"
#include "support/archive_fixture.h"
#include "support/local_http_server.h"
#include "support/result_pages_html.h"
#include "update/result_prizes.h"
#include "update/results_update.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <bit>

using namespace kavro;
using namespace kavro::test;

namespace {

// Multiplying by 5 modulo 37 gives a start from 1 to 37, and the largest offset is 12, so the
// numbers stay within 1 to 49, rise in order and do not repeat. Draw 85: 425 % 37 = 18, start 19,
// numbers 19, 21, 22, 26, 28, 31. Neighbouring draws get different starts, so a page read for the
// wrong draw shows up as wrong numbers.
std::array<quint16, 6> numbersOf(int draw) {
    const int start = (draw * 5) % 37 + 1;
    return {quint16(start),     quint16(start + 2), quint16(start + 3),
            quint16(start + 7), quint16(start + 9), quint16(start + 12)};
}

// Draws are one day apart from 85 on 26.10.2026, so 90 falls on 31.10.2026. Draw 84 comes out as
// 25.10.2026, the date the first test expects to be known without a page.
QDate dateOf(int draw) { return QDate(2026, 10, 26).addDays(draw - 85); }

// A results page as the operator's: a side bar's block of another draw, then the draw block with the
// title and its date, the numbers, the jackpot and the prize table, amounts with a decimal point.
QByteArray pageOf(int draw) {
    // The side block uses the same tir_result and tir_title classes as the real one and stands
    // first, with draw 1 of 2020. A reader that takes the first title it meets would get the wrong
    // draw and date, and the date and prize checks would fail.
    QString html = QStringLiteral("<html><body><div class=\"side s6x42\"><div class=\"tir_result\"><h2 "
                                  "class=\"tir_title\">Тираж 1 - 01.01.2020</h2></div></div><div "
                                  "class=\"tir_result\"><h2 class=\"tir_title\"> Тираж %1 - %2 </h2>")
                       .arg(draw)
                       .arg(dateOf(draw).toString(QStringLiteral("dd.MM.yyyy")));
    html += QStringLiteral("<div class=\"tir_numbers\"><div class=\"row\">");
    for (quint16 number : numbersOf(draw))
        html += QStringLiteral("<span class=\"ball-white\">%1</span>").arg(number);
    html += QStringLiteral("</div></div><div class=\"tir_jackpot\"><div class=\"row\"><div>Джакпот</div><div "
                           "class=\"sum\">2 345 678.90 <span class=\"small\">euro</span></div></div></div>"
                           "<div class=\"tir_pechalbi\"><table><tr><th>&nbsp;числа</th><th>Брой печалби</th>"
                           "<th>Размер на печалбата</th><th>Обща сума на печалбите</th></tr>");
    // Indexed by tier, in cents: 3 numbers pay 12.50, 4 pay 45.20, 5 pay 3120.75. Entries 0 to 2
    // are fillers that keep the index equal to the tier.
    const int cents[] = {0, 0, 0, 1250, 4520, 312075, 0};
    // The winners column is 0 for the six and 10 * (7 - tier) below it: 20 fives, 30 fours, 40
    // threes. The total is a flat 1000.00 in each row, deliberately not winners times amount, so a
    // total that was computed instead of read would not match.
    for (int tier = 6; tier >= 3; --tier)
        html += QStringLiteral("<tr><td>%1 числа</td><td>%2</td>")
                    .arg(tier)
                    .arg(tier == 6 ? 0 : 10 * (7 - tier)) +
                prizeCell(cents[tier], QStringLiteral("euro")) + prizeCell(100000, QStringLiteral("euro")) +
                QStringLiteral("</tr>");
    html += QStringLiteral("</table></div></div></body></html>");
    return html.toUtf8();
}

// The yearly text file stops at draw 84, so 85 to 90 can come only from the result pages. Draw 90
// is served at the address of the latest page and has no numbered address here, while 85 to 89
// have one each.
void serveSite(LocalHttpServer& server) {
    server.set(QStringLiteral("/statistika/6x49"),
               HttpAnswer(200, "<html><body><a href=\"/f/649_2026.txt\">2026</a></body></html>"));
    QByteArray file;
    for (int draw = 80; draw <= 84; ++draw)
        file += QStringLiteral("Тираж %1/2026, Теглене 1: %2 %3 %4 %5 %6 %7\n")
                    .arg(draw)
                    .arg(numbersOf(draw)[0])
                    .arg(numbersOf(draw)[1])
                    .arg(numbersOf(draw)[2])
                    .arg(numbersOf(draw)[3])
                    .arg(numbersOf(draw)[4])
                    .arg(numbersOf(draw)[5])
                    .toUtf8();
    server.set(QStringLiteral("/f/649_2026.txt"), HttpAnswer(200, file, "text/plain"));
    server.set(QStringLiteral("/results/6x49"), HttpAnswer(200, pageOf(90)));
    for (int draw = 85; draw < 90; ++draw)
        server.set(QStringLiteral("/results/6x49/2026-%1").arg(draw), HttpAnswer(200, pageOf(draw)));
}

// Number n sets bit n, and bit 0 stays clear because the numbers start at 1. The cast comes before
// the shift, since shifting a plain int by up to 49 would overflow it.
NumberMask maskOf(std::initializer_list<int> numbers) {
    NumberMask mask = 0;
    for (int number : numbers)
        mask |= NumberMask(1) << number;
    return mask;
}

// The columns of six of a system that hold `tier` numbers of the drawing, one column at a time.
quint64 columnsByHand(NumberMask ticket, NumberMask drawn, int tier) {
    // Brute force, kept apart from the code under test: every subset of the ticket's numbers is a
    // bit pattern over their indexes, and those with six bits are the columns. Eight numbers give
    // 256 patterns and 28 columns. The work doubles with each number, and the 1u shift needs fewer
    // than 32 of them.
    const std::vector<int> numbers = maskNumbers(ticket);
    quint64 count = 0;
    for (quint32 pick = 0; pick < (1u << numbers.size()); ++pick) {
        if (std::popcount(pick) != 6)
            continue;
        NumberMask column = 0;
        for (std::size_t i = 0; i < numbers.size(); ++i)
            if (pick & (1u << i))
                column |= NumberMask(1) << numbers[i];
        // The comparison adds 1 when the column holds exactly `tier` drawn numbers, not at least
        // that many, so a column is counted in one tier.
        count += std::popcount(column & drawn) == tier;
    }
    return count;
}

// An empty result means the sample data is absent, and the tests that need it then skip instead of
// failing. The page of draw 50 stands for the whole set; the other pages are not looked for here.
QString realPagesFolder() {
    const QString data = sampleDataFolder();
    return !data.isEmpty() && QDir(data).exists(QStringLiteral("pages/6x49_2026-50.html"))
               ? QDir(data).filePath(QStringLiteral("pages"))
               : QString();
}

// A file that cannot be opened gives empty bytes, so a missing sample page would be served as an
// empty answer with status 200 and show up later as a failed check.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The operator's three real pages on 127.0.0.1: the latest (55/2026), 50 and 51; every other draw is
// missing, as one the site no longer offers.
void serveRealPages(LocalHttpServer& server, const QString& pages) {
    // The statistics page links a 2025 file alone, so the 2026 drawings have to come from the
    // result pages.
    server.set(QStringLiteral("/statistika/6x49"),
               HttpAnswer(200, statisticsHtml({{2025, "/f/649_2025.txt"}})));
    server.set(QStringLiteral("/results/6x49"),
               HttpAnswer(200, fileBytes(pages + "/6x49_latest_2026-55.html")));
    for (int draw : {50, 51})
        server.set(QStringLiteral("/results/6x49/2026-%1").arg(draw),
                   HttpAnswer(200, fileBytes(pages + QStringLiteral("/6x49_2026-%1.html").arg(draw))));
}

// The real 6/49 archive up to draw 49 of 2026, and the real drawings of 50, 51 and 55.
GameArchive realArchiveBefore50(std::vector<DrawRecord>& served) {
    // Splits the real archive in two: what the folder holds before the update is returned, and the
    // drawings the site will serve are appended to `served`. Draws 52 to 54 go to neither, since
    // the site has no page for them. RecordCount bounds the loop, so the recount has to come
    // before it.
    GameArchive real;
    LoadArchive(real, GameKind::Game649, QDir(sampleDataFolder()));
    RecountRecords(real);
    std::vector<DrawRecord> kept;
    for (int slot = 0; slot < real.RecordCount; ++slot) {
        const DrawRecord& drawing = real.Slots[size_t(slot)];
        if (drawing.Year < 2026 || drawing.DrawNo < 50)
            kept.push_back(drawing);
        else if (drawing.DrawNo == 50 || drawing.DrawNo == 51 || drawing.DrawNo == 55)
            served.push_back(drawing);
    }
    return archiveOf(kept);
}

// Runs one update of 6/49 against the given site with a fetcher of its own, so two calls share
// nothing but the folder and the server.
UpdateOutcome update(const QUrl& source, const QDir& folder) {
    PageFetcher fetcher;
    UpdateOptions options;
    options.Source = source;
    return UpdateResults({GameKind::Game649}, folder, fetcher, options);
}

// Compares beginnings, so a case can leave out the variable tail of a message. An empty `start`
// matches any line, which is why the caller tests for it first.
bool hasLine(const QStringList& lines, const QString& start) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QString& line) { return line.startsWith(start); });
}

// No date is passed, so the heading ends at the draw number, without the date in brackets. A draw
// missing from the book gives an empty list.
QStringList prizesOf(const PrizeBook& book, int draw) {
    const DrawPrizes* prizes = book.find(GameKind::Game649, 2026, draw);
    return prizes ? prizeLines(*prizes, std::nullopt) : QStringList();
}

} // namespace

// Each test sets up its own local server and temporary folder, fills the folder with an archive
// and side files, runs the update, then checks both the report lines and what the folder holds
// afterwards. Nothing is shared between tests, so they can run in any order. The two tests on real
// pages skip when the sample data is absent.
class TestTicketNews : public QObject {
    Q_OBJECT

private slots:
    void updateReportsTheTicketsThatWon() {
        LocalHttpServer server;
        serveSite(server);
        QTemporaryDir folder;
        std::vector<DrawRecord> held;
        // The same five draws the yearly file lists, with the same numbers, so that file brings
        // neither news nor a conflict and the new draws are exactly 85 to 90.
        for (int draw = 80; draw <= 84; ++draw)
            held.push_back(record(2026, quint16(draw), 1, numbersOf(draw)));
        QVERIFY(SaveArchive(archiveOf(held), GameKind::Game649, folder.path()));

        // A ticket that wins in 85 and 86 but plays only 85; a system; one for draws already held; one
        // of another game.
        const std::array<quint16, 6> n85 = numbersOf(85);
        const std::array<quint16, 6> n86 = numbersOf(86);
        // Ticket 1 holds 19, 21, 22 and 26 of draw 85. Ticket 2 has eight numbers, five of them
        // (24, 26, 27, 31, 33) from draw 86, and no end draw. Ticket 3 has three numbers of draw
        // 85, but its two draws are 80 and 81, so it must not be reported.
        const std::vector<BookTicket> tickets = {
            {0, GameKind::Game649, maskOf({n85[0], n85[1], n85[2], n85[3], 48, 49}), QStringLiteral("Семеен"),
             DrawNumber{2026, 85}, 1},
            {0,
             GameKind::Game649,
             maskOf({n86[0], n86[1], n86[2], n86[3], n86[4], 44, 45, 46}),
             {},
             DrawNumber{2026, 85},
             std::nullopt},
            {0, GameKind::Game649, maskOf({n85[0], n85[1], n85[2], 47, 48, 49}), {}, DrawNumber{2026, 80}, 2},
            {0, GameKind::Game535, maskOf({1, 2, 3, 4, 5}), {}, DrawNumber{2026, 85}, std::nullopt},
        };
        // The loop takes a copy because the id is filled in on the way. It is asked of the book
        // being changed, inside the callback, so it takes account of the tickets saved before. The
        // check further down relies on the ids running from 1 in list order, as it leaves out
        // ticket 3 by its id.
        for (BookTicket ticket : tickets)
            QVERIFY(SaveTicketBookChange(folder.path(), [&](TicketBook& book) {
                ticket.Id = book.nextId();
                book.Tickets.push_back(ticket);
                return QString();
            }));

        // The fetcher and options are kept for the second run at the end of this test.
        PageFetcher fetcher;
        UpdateOptions options;
        options.Source = server.url();
        const UpdateOutcome outcome = UpdateResults({GameKind::Game649}, folder.path(), fetcher, options);
        const QStringList lines = updateLines(outcome);
        QVERIFY2(outcome.succeeded(), qPrintable(lines.join(u'\n')));
        QCOMPARE(outcome.Games.at(0).NewCount, 6);

        // What each ticket won in 85..90, counted by hand.
        QStringList expected{QStringLiteral("Моите фишове, 6/49:")};
        const TicketBook book = LoadTicketBook(folder.path()).Book;
        for (const BookTicket& ticket : book.Tickets) {
            if (ticket.Game != GameKind::Game649 || ticket.Id == 3)
                continue;
            // The last draw is the first one plus the count minus one: 84 + 1 = 85 for ticket 1.
            // Without a count the ticket plays on to 90, the newest draw served. The 84 is right
            // because both tickets counted here start at 85.
            for (int draw = 85; draw <= (ticket.Draws ? 84 + *ticket.Draws : 90); ++draw) {
                const NumberMask drawn =
                    drawingMask(record(2026, quint16(draw), 1, numbersOf(draw)), GameKind::Game649);
                const int hits = std::popcount(drawn & ticket.Numbers);
                if (hits < 3)
                    continue;
                QString line = QStringLiteral("%1: %2 числа в тираж %3/2026 (%4)")
                                   .arg(ticketTitle(ticket))
                                   .arg(hits)
                                   .arg(draw)
                                   .arg(dateOf(draw).toString(QStringLiteral("dd.MM.yyyy")));
                // Nobody won the 6 of the page: a tier of 0 winners of 0.00 has no known amount.
                const QString amounts[] = {{}, {}, {}, "12,50 €", "45,20 €", "3 120,75 €", {}};
                // A ticket of six numbers is a single column, so its line carries one amount, that
                // of its own tier. A system is broken down by tier instead. Ticket 2 hits five in
                // draw 86, and its 28 columns split into 3 with five, 15 with four and 10 with
                // three.
                if (std::popcount(ticket.Numbers) == 6) {
                    if (!amounts[hits].isEmpty())
                        line += QStringLiteral("; %1 числа: %2").arg(hits).arg(amounts[hits]);
                } else {
                    QStringList tiers;
                    // Tiers run from six down, as the report lists them, and those without a
                    // winning column are left out; for ticket 2 that drops the six.
                    for (int tier = 6; tier >= 3; --tier)
                        if (const quint64 columns = columnsByHand(ticket.Numbers, drawn, tier))
                            tiers << QStringLiteral("%1 числа – %2").arg(tier).arg(columns) +
                                         (amounts[tier].isEmpty() ? QString() : " по " + amounts[tier]);
                    line += QStringLiteral("; печеливши колони: ") + tiers.join(QStringLiteral(", "));
                }
                expected << line;
            }
        }
        // The heading and at least two wins. Without this, a change to the made-up numbers could
        // leave the comparison with next to nothing to check.
        QVERIFY(expected.size() >= 3);
        const qsizetype at = lines.indexOf(expected.first());
        QVERIFY2(at >= 0, qPrintable(lines.join(u'\n')));
        // Compares everything from the heading to the end of the report, so the ticket lines must
        // come last and in book order, and an extra line for ticket 3 or the 5/35 ticket would
        // fail here.
        QCOMPARE(lines.mid(at), expected);

        // The dates and prizes came with the pages, and are there for the next run.
        const DrawDates dates = LoadDrawDates(folder.path()).Dates;
        for (int draw = 85; draw <= 90; ++draw)
            QCOMPARE(dates.date(2026, draw), std::optional<QDate>(dateOf(draw)));
        QCOMPARE(dates.date(2026, 84), std::optional<QDate>(QDate(2026, 10, 25))); // shipped
        const PrizeBookReading prizes = LoadPrizeBook(folder.path());
        QVERIFY(prizes.Refusal.isEmpty());
        // Points into `prizes`, which must stay alive while `latest` is used.
        const DrawPrizes* latest = prizes.Book.latest(GameKind::Game649);
        QVERIFY(latest);
        QCOMPARE(latest->Draw, 90);
        QCOMPARE(prizeLines(*latest, dates.date(2026, 90)),
                 (QStringList{"Печалби от 6/49, тираж 90/2026 (31.10.2026)",
                              "6 числа: печеливши 0, по 0,00 €, общо 1 000,00 €",
                              "5 числа: печеливши 20, по 3 120,75 €, общо 1 000,00 €",
                              "4 числа: печеливши 30, по 45,20 €, общо 1 000,00 €",
                              "3 числа: печеливши 40, по 12,50 €, общо 1 000,00 €",
                              "Джакпот: 2 345 678,90 €, Няма"}));

        // Nothing new: no ticket lines.
        const UpdateOutcome again = UpdateResults({GameKind::Game649}, folder.path(), fetcher, options);
        QVERIFY(!updateLines(again).contains(expected.first()));
    }

    // The operator's own pages: the update stores their drawings, and their dates, jackpots and prize
    // tables with cents and currency; a ticket with four numbers of 50/2026 is told that draw's amount. A
    // second update changes nothing.
    void realPagesBringTheirPrizes() {
        const QString pages = realPagesFolder();
        if (pages.isEmpty())
            QSKIP("no real archives and result pages beside the project (../shared/data)");
        LocalHttpServer server;
        serveRealPages(server, pages);
        QTemporaryDir folder;
        std::vector<DrawRecord> served;
        // This call also fills `served`, so the count can be checked only after it.
        QVERIFY(SaveArchive(realArchiveBefore50(served), GameKind::Game649, folder.path()));
        QCOMPARE(served.size(), std::size_t(3));
        // The id is set by hand because the expected line names the ticket by it: a ticket without
        // a name is shown as "Фиш 1". Six numbers make one column, so the line gives a single
        // amount.
        QVERIFY(SaveTicketBookChange(folder.path(), [](TicketBook& book) {
            book.Tickets.push_back(
                {1, GameKind::Game649, maskOf({1, 2, 3, 4, 17, 33}), {}, DrawNumber{2026, 50}, {}});
            return QString();
        }));

        const UpdateOutcome outcome = update(server.url(), folder.path());
        const QStringList lines = updateLines(outcome);
        QVERIFY2(outcome.succeeded(), qPrintable(lines.join(u'\n')));
        QVERIFY2(
            lines.contains(QStringLiteral("Фиш 1: 4 числа в тираж 50/2026 (28.06.2026); 4 числа: 47,30 €")),
            qPrintable(lines.join(u'\n')));
        GameArchive stored;
        LoadArchive(stored, GameKind::Game649, folder.path());
        RecountRecords(stored);
        // Searches only the first RecordCount slots, as the ones after them hold no drawings.
        for (const DrawRecord& drawing : served)
            QVERIFY(std::any_of(stored.Slots.begin(), stored.Slots.begin() + stored.RecordCount,
                                [&](const DrawRecord& held) { return held == drawing; }));

        const PrizeBookReading prizes = LoadPrizeBook(folder.path());
        QVERIFY2(prizes.Refusal.isEmpty(), qPrintable(prizes.Refusal));
        // Three entries for 50, 51 and 55: the missing pages of 52 to 54 neither stop the update
        // nor leave empty entries in the book.
        QCOMPARE(prizes.Book.all().size(), std::size_t(3));
        QCOMPARE(
            prizesOf(prizes.Book, 50),
            (QStringList{"Печалби от 6/49, тираж 50/2026", "6 числа: печеливши 0, по 0,00 €, общо 0,00 €",
                         "5 числа: печеливши 12, по 2 128,70 €, общо 25 544,40 €",
                         "4 числа: печеливши 597, по 47,30 €, общо 28 238,10 €",
                         "3 числа: печеливши 11447, по 5,30 €, общо 60 669,10 €",
                         "Джакпот: 2 287 643,62 €, Няма"}));
        QCOMPARE(prizesOf(prizes.Book, 51).at(3),
                 QStringLiteral("4 числа: печеливши 835, по 26,70 €, общо 22 294,50 €"));
        QCOMPARE(prizesOf(prizes.Book, 55).at(3),
                 QStringLiteral("4 числа: печеливши 574, по 46,90 €, общо 26 920,60 €"));
        const DrawDates dates = LoadDrawDates(folder.path()).Dates;
        QCOMPARE(dates.date(2026, 50), std::optional(QDate(2026, 6, 28)));
        QCOMPARE(dates.date(2026, 55), std::optional(QDate(2026, 7, 16)));

        // Read between the two updates and compared byte for byte, so a changed order or number
        // format would fail as well as a changed value.
        const QByteArray prizesFile = readFile(folder.path(), DrawPrizesFileName);
        const UpdateOutcome again = update(server.url(), folder.path());
        QVERIFY2(again.succeeded(), qPrintable(updateLines(again).join(u'\n')));
        QCOMPARE(readFile(folder.path(), DrawPrizesFileName), prizesFile);
    }

    // A held draw whose prizes are not known (an update cut short after its archive save) gets them at
    // the next update, while the site offers its page; a page that conflicts with the archive gives
    // neither date nor prizes; a date other than the known one is named and kept out; a side file that
    // cannot be saved fails the update.
    void realPagesAgainstTheFolder_data() {
        QTest::addColumn<QByteArray>("heldDates");  // draw_dates.csv, or empty
        QTest::addColumn<QByteArray>("heldPrizes"); // prizes.csv, or empty
        QTest::addColumn<bool>("conflict");         // 51/2026 held with other numbers
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<int>>("priced"); // the draws whose prizes the folder then holds
        // All three drawings are already held, so the report says there are no new draws, yet the
        // folder must end up with prizes for all three.
        QTest::newRow("held draws without prizes") << QByteArray() << QByteArray() << false << true
                                                   << "6/49: няма нови тегления" << QList<int>{50, 51, 55};
        // The line is empty, so no message is checked. The update as a whole fails, but 50 and 55
        // still get their prizes; only 51 goes without.
        QTest::newRow("a conflicting page")
            << QByteArray() << QByteArray() << true << false << "" << QList<int>{50, 55};
        // A differing date is no failure: the update succeeds and the prizes of 51 are still taken
        // from the same page.
        QTest::newRow("another date")
            << QByteArray("year,draw,date\n2026,51,2026-07-03\n") << QByteArray() << false << true
            << "тираж 51/2026: страницата дава дата 02.07.2026, а известната е 03.07.2026; датата не е "
               "променена"
            << QList<int>{50, 51, 55};
        // The file has a cut-off header and no rows. The update fails and no prizes can be read
        // from the folder afterwards. The expected line ends at the colon, so the reason after it
        // is left open.
        QTest::newRow("a damaged prizes file") << QByteArray() << QByteArray("game,year\n") << false << false
                                               << "Печалбите не са записани: " << QList<int>{};
    }

    void realPagesAgainstTheFolder() {
        QFETCH(QByteArray, heldDates);
        QFETCH(QByteArray, heldPrizes);
        QFETCH(bool, conflict);
        QFETCH(bool, succeeds);
        QFETCH(QString, line);
        QFETCH(QList<int>, priced);
        const QString pages = realPagesFolder();
        if (pages.isEmpty())
            QSKIP("no real archives and result pages beside the project (../shared/data)");
        LocalHttpServer server;
        serveRealPages(server, pages);
        QTemporaryDir folder;
        std::vector<DrawRecord> served;
        GameArchive held = realArchiveBefore50(served);
        // Adds the served drawings to the held archive, so the update finds nothing new. The loop
        // copies each drawing, so the false numbers for 51 go into the archive and leave `served`
        // as it was.
        for (DrawRecord drawing : served) {
            if (conflict && drawing.DrawNo == 51)
                drawing.Numbers = {1, 2, 3, 4, 5, 6};
            // RecordCount is the index of the first free slot, and raising it makes the new
            // drawing part of the archive that is saved.
            held.Slots[size_t(held.RecordCount++)] = drawing;
        }
        QVERIFY(SaveArchive(held, GameKind::Game649, folder.path()));
        // The side files must be in place before the update runs. An empty column means the file
        // is not created at all, which is a different case from an empty file.
        if (!heldDates.isEmpty())
            writeFile(folder.path(), DrawDatesFileName, heldDates);
        if (!heldPrizes.isEmpty())
            writeFile(folder.path(), DrawPrizesFileName, heldPrizes);

        const UpdateOutcome outcome = update(server.url(), folder.path());
        const QStringList lines = updateLines(outcome);
        QVERIFY2(outcome.succeeded() == succeeds, qPrintable(lines.join(u'\n')));
        QVERIFY2(line.isEmpty() || hasLine(lines, line), qPrintable(lines.join(u'\n')));
        QList<int> found;
        const PrizeBookReading kept = LoadPrizeBook(folder.path());
        // The draws are collected in the order the book yields them, and the list comparison is
        // strict about order, so `priced` has to be written in rising draw order.
        for (const auto& [key, prizes] : kept.Book.all())
            found << prizes.Draw;
        QCOMPARE(found, priced);
        if (conflict)
            QCOMPARE(LoadDrawDates(folder.path()).Dates.date(2026, 51),
                     std::optional(QDate(2026, 7, 2))); // shipped
        // The folder's own date, 3 July, must survive the page that says 2 July.
        if (!heldDates.isEmpty())
            QCOMPARE(LoadDrawDates(folder.path()).Dates.date(2026, 51), std::optional(QDate(2026, 7, 3)));
    }
};

// Runs the tests with a QCoreApplication and no display, enough for the network code. The moc file
// is included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestTicketNews)
#include "test_ticket_news.moc"
