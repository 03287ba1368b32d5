// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis routines on the small archive of analysis_fixture.h, where every figure is checked by
// eye, and on the real archives against the repeated drawings search.
#include "analysis/analysis_csv.h"
#include "analysis/analysis_lines.h"
#include "analysis/shared_numbers.h"
#include "archive/counted_words.h"
#include "search/match_count.h"
#include "search/repeated_search.h"
#include "session/archive_store.h"
#include "support/analysis_fixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <bit>
#include <random>

using namespace kavro;
using namespace kavro::test;

namespace {

// The five drawings of the small archive, in slots 0, 2, 3, 4 and 5: the numbers 1 to 6; 1 to 5
// with 7; 1, 2, 3 with 10, 11, 12; 1 to 6 again; and 1, 20, 21. An index into this list is not a
// slot number, because slot 1 is empty and skipped.
AnalysisDrawings drawings() { return collectDrawings(analysisArchive(), GameKind::Game649); }

} // namespace

// Qt Test runs each private slot as a test and, where a slot of the same name ending in _data
// exists, runs the test once for each row that slot adds. Expected values come from two places:
// figures written out by hand for the small archive, and slow but plain counting for generated
// drawings. The small archive's slots, years and numbers are therefore built into many literals
// below, and a change to the fixture means working those out again. The tests share no state, so
// their order does not matter.
class TestAnalysis : public QObject {
    Q_OBJECT

private slots:
    // The masks are indexed by drawing: masks[3] belongs to slot 4, which holds 6,5,4,3,2,1 in
    // that order and still equals the mask of 1 to 6. Slot 5 keeps its place with the three
    // numbers that can be used, so a damaged drawing still counts as a drawing.
    void drawingsSkipEmptySlotsAndDamagedValues() {
        const AnalysisDrawings found = drawings();
        QCOMPARE(found.slotOf, (std::vector<int>{0, 2, 3, 4, 5}));
        QCOMPARE(found.masks[3], maskOf({1, 2, 3, 4, 5, 6}));
        QCOMPARE(found.masks[4], maskOf({1, 20, 21}));
        // A five-number game never reads the sixth field.
        QCOMPARE(drawingMask(record(2000, 1, 1, {1, 2, 3, 4, 5, 6}), GameKind::Game535),
                 maskOf({1, 2, 3, 4, 5}));
    }

    // Hits are read 64 drawings to a word: words full of hits, a word without any, and a last word
    // that is only partly filled, against a count of each drawing on its own, in both orders.
    void checkTicketsAcrossWords() {
        // Filled by hand rather than through collectDrawings, so that the number of drawings and
        // the hits of each one can be chosen freely. slotOf and masks must grow together, one
        // entry each per drawing.
        AnalysisDrawings dense;
        const NumberMask ticket = maskOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        // Three full words of 64 and a last one with 5 drawings, 197 in all.
        for (int i = 0; i < 64 * 3 + 5; ++i) {
            // Outside the second word the hits run 3, 4, 5, 6 and start again, so every listed
            // count appears in each full word.
            const int shared = i / 64 == 1 ? 0 : 3 + i % 4; // the second word shares nothing
            NumberMask mask = 0;
            // The first `shared` numbers are taken from the ticket's 1 to 12, wrapping around, and
            // the others from 20 to 25, which the ticket does not have. For i = 5, shared is 4 and
            // the drawing is 6, 7, 8, 9, 24, 25. Six steps around a circle of 12 cannot meet, so
            // the hits are exactly `shared`.
            for (int n = 0; n < 6; ++n)
                mask |= NumberMask(1) << (n < shared ? 1 + (i + n) % 12 : 20 + n);
            dense.slotOf.push_back(i);
            dense.masks.push_back(mask);
        }
        const NumberMask tickets[] = {ticket};
        const TicketCheck check = CheckTickets(dense, tickets).front();
        std::vector<std::pair<int, int>> expected, found;
        // Indexed by the number of hits. Entries below LeastListedHits stay zero, and the
        // comparison with drawingsByHits covers the whole array, so the check must leave them at
        // zero too: the 64 drawings without a hit appear in no count.
        std::array<int, NumberFieldCount + 1> counts{};
        for (int i = 0; i < dense.size(); ++i) {
            const int hits = std::popcount(dense.masks[size_t(i)] & ticket);
            if (hits >= LeastListedHits) {
                expected.emplace_back(i, hits);
                ++counts[size_t(hits)];
            }
        }
        // The check keeps its list with the most hits first; ListedInSlotOrder gives the same hits
        // back in the order of the drawings, which is how `expected` was filled.
        std::vector<TicketHit> inSlotOrder;
        ListedInSlotOrder(check, inSlotOrder);
        for (const TicketHit& hit : inSlotOrder)
            found.emplace_back(hit.drawing, hit.hits);
        QCOMPARE(found, expected);
        // The check itself lists the most hits first.
        std::stable_sort(expected.begin(), expected.end(),
                         [](auto a, auto b) { return a.second > b.second; });
        // The sort above has to be a stable one: drawings with equal hits must stay in slot order,
        // and a plain sort could swap them and fail a correct list.
        found.clear();
        for (const TicketHit& hit : check.listed)
            found.emplace_back(hit.drawing, hit.hits);
        QCOMPARE(found, expected);
        QCOMPARE(check.drawingsByHits, counts);
        // Guards the test's own data: two full words and the last 5 drawings give 133 listed hits.
        // If the generator or LeastListedHits changed, both sides above could still agree on a
        // much weaker case.
        QCOMPARE(int(expected.size()), 64 * 2 + 5);
    }

    // Every pair of drawings that shares K or more numbers, once, in order of earlier then later
    // drawing, against all pairs counted one by one: drawings of 4 to 6 numbers, some repeated whole,
    // and a rank too wide for 32 bits with the drawing (6 of 49 numbers on 600 drawings).
    void sharedNumbersAgreeWithEveryPair_data() {
        // The game travels as an int and is cast back in the test. The type streamed into a row
        // must be the type of its column, hence the casts here and in the other tables.
        QTest::addColumn<int>("game");
        QTest::addColumn<int>("atLeast");
        for (GameKind game : {GameKind::Game649, GameKind::Game535}) {
            // Goes up to NumberFieldCount for 5/35 as well. Its drawings have at most 5 numbers
            // here, so with atLeast at 6 the expected list is empty and SharedNumbers must return
            // nothing.
            for (int atLeast = 1; atLeast <= NumberFieldCount; ++atLeast)
                QTest::addRow("%s, %d", gameInfo(game).GameLabel, atLeast) << int(game) << atLeast;
        }
    }
    void sharedNumbersAgreeWithEveryPair() {
        QFETCH(int, game);
        QFETCH(int, atLeast);
        AnalysisDrawings drawings;
        drawings.game = GameKind(game);
        const int highest = gameInfo(drawings.game).HighestNumber;
        // A fixed seed for each row, so a failure comes back with the same drawings on the next
        // run. std::mt19937 gives the same sequence on every standard library.
        std::mt19937 random(quint32(game * 10 + atLeast));
        // The number of drawings matters: there are 13,983,816 ways to choose 6 of 49, and times
        // 600 that is about 8.4 billion, past the 4,294,967,296 values of 32 bits. Far fewer
        // drawings would no longer reach the wide case.
        for (int i = 0; i < 600; ++i) {
            NumberMask mask = 0;
            // Drawings 7, 57, 107 and so on repeat the one at half their index, which already
            // exists because i / 2 is below i. Drawing 7 copies drawing 3, one of those with only
            // 4 numbers, so a short drawing is repeated too.
            if (i % 50 == 7) {
                mask = drawings.masks[size_t(i / 2)];
            } else {
                const int count = i % 97 == 3 ? 4 : gameInfo(drawings.game).NumbersPerDrawing;
                // A number drawn twice sets the same bit again, so the loop goes on until enough
                // different bits are set. Bit n stands for number n; bit 0 stays clear because the
                // numbers start at 1.
                while (std::popcount(mask) < count)
                    mask |= NumberMask(1) << (1 + random() % quint32(highest));
            }
            drawings.slotOf.push_back(i);
            drawings.masks.push_back(mask);
        }
        // Two nested loops over every pair, about 180,000 of them for 600 drawings. The loops give
        // the order that SharedNumbers promises: by earlier drawing, then by later.
        std::vector<SharedPair> expected;
        for (int earlier = 0; earlier < drawings.size(); ++earlier) {
            for (int later = earlier + 1; later < drawings.size(); ++later) {
                const int shared =
                    std::popcount(drawings.masks[size_t(earlier)] & drawings.masks[size_t(later)]);
                if (shared >= atLeast)
                    expected.push_back({earlier, later, shared});
            }
        }
        const std::vector<SharedPair> found = SharedNumbers(drawings, atLeast);
        // The sizes are compared first because QCOMPARE prints both values when they differ, while
        // the QVERIFY below can only say that the lists are not equal.
        QCOMPARE(found.size(), expected.size());
        QVERIFY(found == expected);
    }

    // A damaged record's line can be longer than the room a drawing's line is cached in: it is then
    // written whole every time it is listed.
    void longDrawingLineWrittenWholeEachTime() {
        // Only 1, 2 and 3 are numbers of the game, so each ticket below hits three, yet the line
        // prints all six fields as they are stored.
        const GameArchive archive = archiveOf({record(65535, 65535, 65535, {1, 2, 3, 65535, 65535, 65535})});
        const AnalysisDrawings all = collectDrawings(archive, GameKind::Game649);
        const NumberMask tickets[] = {maskOf({1, 2, 3, 4, 5, 6}), maskOf({1, 2, 3, 7, 8, 9})};
        const QString drawing =
            QStringLiteral("65535 година 65535 тираж 65535 теглене  1,2,3,65535,65535,65535");
        // The line has 63 characters, but its 18 Cyrillic letters take two bytes each in UTF-8,
        // which makes 81 bytes. One digit fewer and the line would no longer be longer than 80.
        QVERIFY(drawing.toUtf8().size() > 80);
        const QString line = "      3  " + drawing;
        const QStringList lines = TicketCheckLines(archive, all, CheckTickets(all, tickets));
        // One drawing, listed once under each of the two tickets. The second listing shows that
        // nothing cut short was kept from the first.
        QCOMPARE(lines.count(line), 2);
    }

    void readTicket_data() {
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qulonglong>("ticket"); // 0: refused
        QTest::addColumn<QString>("error");
        const int g649 = int(GameKind::Game649), g535 = int(GameKind::Game535);
        QTest::newRow("blanks") << g649 << "1 2 3 4 5 6" << qulonglong(maskOf({1, 2, 3, 4, 5, 6})) << "";
        // Commas and blanks separate numbers in any mixture, doubled or at the ends, and the order
        // of the numbers does not matter.
        QTest::newRow("commas and blanks")
            << g649 << " 6, 5,,4  3,2 1 " << qulonglong(maskOf({1, 2, 3, 4, 5, 6})) << "";
        QTest::newRow("five for 5/35")
            << g535 << "31,32,33,34,35" << qulonglong(maskOf({31, 32, 33, 34, 35})) << "";
        // Both upper limits at once: 12 numbers is the largest ticket, and 49 the highest number
        // of this game.
        QTest::newRow("full system of 12")
            << g649 << "1 2 3 4 5 6 7 8 9 10 11 49"
            << qulonglong(maskOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 49})) << "";
        // The least count is the game's own numbers per drawing: these five are too few for 6/49,
        // while five are enough in the 5/35 row above.
        QTest::newRow("five for 6/49")
            << g649 << "1 2 3 4 5" << 0ull << "фишът трябва да има от 6 до 12 различни числа от 1 до 49";
        QTest::newRow("13 numbers") << g649 << "1 2 3 4 5 6 7 8 9 10 11 12 13" << 0ull
                                    << "фишът трябва да има от 6 до 12 различни числа от 1 до 49";
        QTest::newRow("50 in 6/49") << g649 << "1 2 3 4 5 50" << 0ull << "50 не е от 1 до 49";
        QTest::newRow("36 in 5/35") << g535 << "1 2 3 4 36" << 0ull << "36 не е от 1 до 35";
        QTest::newRow("0") << g649 << "0 1 2 3 4 5" << 0ull << "0 не е от 1 до 49";
        // There are only five different numbers here, so the message about the count would fit as
        // well; the repeated number is the one that must be reported.
        QTest::newRow("repeated") << g649 << "1 2 3 4 5 5" << 0ull << "5 е повторено";
        QTest::newRow("letters") << g649 << "1 2 3 a 5 6" << 0ull << "„a“ не е число";
        QTest::newRow("empty") << g649 << "" << 0ull
                               << "фишът трябва да има от 6 до 12 различни числа от 1 до 49";
    }
    void readTicket() {
        QFETCH(int, game);
        QFETCH(QString, text);
        QFETCH(qulonglong, ticket);
        QFETCH(QString, error);
        const TicketReading reading = ReadTicket(text, GameKind(game));
        // The whole message is compared, since it is the text a player reads. A refused ticket
        // must also come back as 0, so that no half-read mask can be taken for a ticket.
        QCOMPARE(reading.error, error);
        QCOMPARE(qulonglong(reading.ticket), ticket);
    }

    void ticketFileSkipsBlankLinesAndNamesTheBadOne() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("tickets.txt"));
        writeFile(folder.path(), QStringLiteral("tickets.txt"), "1 2 3 4 5 6\n\n7,8,9,10,11,12\n");
        const TicketFileReading good = ReadTicketFile(path, GameKind::Game649);
        QCOMPARE(good.error, QString());
        QCOMPARE(good.tickets,
                 (std::vector<NumberMask>{maskOf({1, 2, 3, 4, 5, 6}), maskOf({7, 8, 9, 10, 11, 12})}));

        // The bad ticket is the second one but stands on the third line. Blank lines are skipped
        // as tickets and still counted as lines, so the number matches what an editor shows.
        writeFile(folder.path(), QStringLiteral("tickets.txt"), "1 2 3 4 5 6\n\n7,8,9\n");
        QCOMPARE(ReadTicketFile(path, GameKind::Game649).error,
                 path + QStringLiteral(", ред 3: фишът трябва да има от 6 до 12 различни числа от 1 до 49"));
        // An empty line and a line with just a blank are both skipped. A file with nothing else is
        // an error, not an empty list of tickets.
        writeFile(folder.path(), QStringLiteral("tickets.txt"), "\n \n");
        QCOMPARE(ReadTicketFile(path, GameKind::Game649).error,
                 QStringLiteral("във файла %1 няма фишове").arg(path));
        // For a missing file it is enough that there is some error; its wording is not fixed here.
        QVERIFY(
            !ReadTicketFile(folder.filePath(QStringLiteral("none.txt")), GameKind::Game649).error.isEmpty());
    }

    // One table per command: the CSV on the small archive, which holds every figure.
    void csv_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("expected");
        const GameArchive archive = analysisArchive();
        const AnalysisDrawings all = drawings();
        // The second ticket is a system of 8 numbers. It hits slot 5 three times, with 1, 20 and
        // 21, where the first ticket has a single hit and so no row. Unlike the text report, the
        // CSV keeps slot order within a ticket.
        const NumberMask tickets[] = {maskOf({1, 2, 3, 4, 5, 6}), maskOf({10, 11, 12, 20, 21, 1, 2, 3})};
        QTest::newRow("check: 6, 5, 3 and 6 hits; the system hits 6 and 3")
            << TicketCheckCsv(archive, all, CheckTickets(all, tickets))
            << QStringList{"ticket,slot,year,draw,drawing,hits",
                           "1,0,2000,1,1,6",
                           "1,2,2000,2,1,5",
                           "1,3,2001,1,1,3",
                           "1,4,2001,2,1,6",
                           "2,0,2000,1,1,3",
                           "2,2,2000,2,1,3",
                           "2,3,2001,1,1,6",
                           "2,4,2001,2,1,3",
                           "2,5,2001,3,1,3"};
        // The last two drawings are slots 4 and 5. The number 1 is in both, 2 to 6 are in slot 4
        // alone, and 7 was drawn earlier, so it has a row with 0.
        QTest::newRow("recent: the last two drawings")
            << RecentCsv(RecentNumbers(all, 2)).mid(0, 8)
            << QStringList{"number,count", "1,2", "2,1", "3,1", "4,1", "5,1", "6,1", "7,0"};
        QTest::newRow("recent: more than there are is all")
            << RecentCsv(RecentNumbers(all, 99)).mid(0, 4)
            << QStringList{"number,count", "1,5", "2,4", "3,4"};
        // The header is row 0, so overdue[n] is the row of number n. Number 6 is in the first and
        // fourth of the five drawings: one drawing since, and a longest gap of the two between.
        // Number 49 was never drawn, so both figures are all five drawings.
        const QStringList overdue = OverdueCsv(OverdueNumbers(all));
        QTest::newRow("overdue")
            << QStringList{overdue[0], overdue[1], overdue[6], overdue[7], overdue[20], overdue[49]}
            << QStringList{
                   "number,since,longest,drawn", "1,0,0,5", "6,1,2,2", "7,3,3,1", "20,0,4,1", "49,5,5,0"};
        // Pairs that never came out have rows too, which is why the last one is 48,49 with 0 and
        // the table has 49 * 48 / 2 = 1176 rows under its header.
        const QStringList pairs = PairCsv(PairCounts(all));
        QTest::newRow("pairs: by count, then a, then b")
            << pairs.mid(0, 6) + QStringList{pairs.last()}
            << QStringList{"a,b,count", "1,2,4", "1,3,4", "2,3,4", "1,4,3", "1,5,3", "48,49,0"};
        QTest::newRow("pairs: one row per pair")
            << QStringList{QString::number(pairs.size())} << QStringList{QString::number(1 + 49 * 48 / 2)};
        // Several triplets were drawn three times, 1,3,4 among them; equal counts go in the order
        // of a, b, c, so the cut after three rows falls at a fixed place.
        QTest::newRow("triplets: top 3")
            << TripletCsv(TopTriplets(all, 3)) << QStringList{"a,b,c,count", "1,2,3,4", "1,2,4,3", "1,2,5,3"};
        // SharedPair holds indexes of drawings, while the CSV writes slots: drawings 0 and 1 come
        // out as slots 0 and 2.
        QTest::newRow("shared 4") << SharedCsv(all, SharedNumbers(all, 4))
                                  << QStringList{"earlier,later,shared", "0,2,5", "0,4,6", "2,4,5"};
        QTest::newRow("shared 6") << SharedCsv(all, SharedNumbers(all, 6))
                                  << QStringList{"earlier,later,shared", "0,4,6"};
    }
    // The tables are built while csv_data adds its rows, so every analysis routine has already run
    // by the time the first row is compared here.
    void csv() {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        QCOMPARE(lines, expected);
    }

    void lines_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("expected");
        const GameArchive archive = analysisArchive();
        const AnalysisDrawings all = drawings();
        const NumberMask ticket[] = {maskOf({1, 2, 3, 4, 5, 7})};
        // The title counts all 5 drawings, while the list has 4: slot 5 has one hit and is left
        // out. The row for 4 hits is printed though its count is 0. Numbers are shown in their
        // stored order, as in 6,5,4,3,2,1.
        QTest::newRow("check: counts, then the best drawings first")
            << TicketCheckLines(archive, all, CheckTickets(all, ticket))
            << QStringList{"Проверка на фишове в 6/49 (5 тегления)",
                           "",
                           "Фиш 1: 1,2,3,4,5,7",
                           "Познати  Тегления",
                           "      3         1",
                           "      4         0",
                           "      5         2",
                           "      6         1",
                           "",
                           "Познати  Теглене",
                           "      6  2000 година 2 тираж 1 теглене  1,2,3,4,5,7",
                           "      5  2000 година 1 тираж 1 теглене  1,2,3,4,5,6",
                           "      5  2001 година 2 тираж 1 теглене  6,5,4,3,2,1",
                           "      3  2001 година 1 тираж 1 теглене  1,2,3,10,11,12"};
        QTest::newRow("recent") << RecentLines(GameKind::Game649, RecentNumbers(all, 2)).mid(0, 5)
                                << QStringList{"Числата от 6/49 в последните 2 от 5 тегления", "",
                                               "Число  Последни  Всички", "    1         2       5",
                                               "    2         1       4"};
        QTest::newRow("overdue") << OverdueLines(GameKind::Game649, 5, OverdueNumbers(all)).mid(0, 4)
                                 << QStringList{"Изоставане на числата от 6/49 (5 тегления)", "",
                                                "Число  Не е излизало  Най-дълго  Излизало",
                                                "    1              0          0         5"};
        QTest::newRow("pairs") << PairLines(GameKind::Game649, 5, PairCounts(all)).mid(0, 4)
                               << QStringList{"Двойки числа в 6/49 (5 тегления)", "", "Число  Число  Пъти",
                                              "    1      2     4"};
        QTest::newRow("triplets") << TripletLines(GameKind::Game649, 5, TopTriplets(all, 1))
                                  << QStringList{"Най-честата тройка числа в 6/49 (5 тегления)", "",
                                                 "Число  Число  Число  Пъти", "    1      2      3     4"};
        // The middle column counts drawings, not slots. Slots 0 and 2 have 0 between them although
        // slot 1 lies there, and slots 0 and 4 have 2.
        QTest::newRow("shared: drawings between them")
            << SharedLines(archive, all, 5, SharedNumbers(all, 5))
            << QStringList{"Тегления с поне 5 общи числа в 6/49 (5 тегления)",
                           "",
                           "Общи  Между  Тегления",
                           "   5      0  2000 година 1 тираж 1 теглене  1,2,3,4,5,6  |  "
                           "2000 година 2 тираж 1 теглене  1,2,3,4,5,7",
                           "   6      2  2000 година 1 тираж 1 теглене  1,2,3,4,5,6  |  "
                           "2001 година 2 тираж 1 теглене  6,5,4,3,2,1",
                           "   5      1  2000 година 2 тираж 1 теглене  1,2,3,4,5,7  |  "
                           "2001 година 2 тираж 1 теглене  6,5,4,3,2,1",
                           "",
                           "намерени 3 двойки"};
    }
    // A check of more tickets than one ends with the totals over all of them; with a system among them,
    // with the prize columns of all tickets too. The system of 7 holds the three drawings of six hits (a
    // column of 6 and six of 5 each) and one of three (four columns of 3); the plain ticket adds its own.
    void ticketCheckEndsWithTotals() {
        const GameArchive archive = analysisArchive();
        const AnalysisDrawings all = drawings();
        const std::vector<NumberMask> tickets{maskOf({1, 2, 3, 4, 5, 7}), maskOf({1, 2, 3, 4, 5, 6, 7})};
        const std::vector<TicketCheck> checks = CheckTickets(all, tickets);
        const QStringList lines = TicketCheckLines(archive, all, checks);
        // The first table adds up drawings: at six hits, 1 for the plain ticket and 3 for the
        // system make 4. The second adds up columns: 4 + 1 = 5 with three numbers, 3 * 6 + 2 = 20
        // with five, and 3 + 1 = 4 with six.
        const QStringList totals{"",
                                 "Общо за 2 фиша",
                                 "Познати  Тегления",
                                 "      3         2",
                                 "      4         0",
                                 "      5         2",
                                 "      6         4",
                                 "",
                                 "Печеливши колони по категории, общо за всички фишове",
                                 "Познати  Печалби",
                                 "      3        5",
                                 "      4        0",
                                 "      5       20",
                                 "      6        4"};
        QCOMPARE(lines.mid(lines.size() - totals.size()), totals);
        // The summary is the report without its tickets: the same title line, then the same
        // totals, including the blank line that starts them.
        QCOMPARE(collectLines(WriteTicketSummaryLines, all, checks), QStringList{lines.first()} + totals);
        // One ticket has no totals: its own counts are them.
        const std::vector<TicketCheck> one = CheckTickets(all, std::vector<NumberMask>{tickets.front()});
        QVERIFY(!TicketCheckLines(archive, all, one).contains(QStringLiteral("Общо за 1 фиш")));
    }

    // Counts agree with their nouns, and decimals have a comma, wherever a text prints them.
    void countedWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one drawing") << counted(1, Noun::Drawing) << "1 теглене";
        QTest::newRow("no drawings") << counted(0, Noun::Drawing) << "0 тегления";
        // In Bulgarian 21 takes the plural, unlike in languages where a number ending in 1 takes
        // the singular, so the singular is for 1 alone.
        QTest::newRow("21 drawings") << drawingCount(21) << "21 тегления";
        QTest::newRow("one draw") << counted(1, Noun::Draw) << "1 тираж";
        QTest::newRow("two draws") << counted(2, Noun::Draw) << "2 тиража";
        QTest::newRow("one number") << counted(1, Noun::Number) << "1 число";
        QTest::newRow("six numbers") << counted(6, Noun::Number) << "6 числа";
        QTest::newRow("one ticket") << counted(1, Noun::Ticket) << "1 фиш";
        QTest::newRow("one line") << counted(1, Noun::Line) << "1 ред";
        QTest::newRow("one column") << counted(1, Noun::Column) << "1 колона";
        QTest::newRow("one record") << counted(1, Noun::Record) << "1 запис";
        // The lambda is called on the spot. It checks the form that appends to a text being
        // written, where the other rows check the one that returns a string.
        QTest::newRow("written") << [] {
            Utf8Text text;
            writeCounted(text, 1, Noun::Pair);
            text.text(", ");
            writeCounted(text, 3, Noun::Pair);
            return text.toString();
        }() << "1 двойка, 3 двойки";
        // For one drawing the number is left out altogether, not just the noun changed.
        QTest::newRow("previous drawing") << previousDrawings(1) << "предишното теглене";
        QTest::newRow("previous drawings") << previousDrawings(100) << "предишните 100 тегления";
        QTest::newRow("share") << percentText(100.0 * 2 / 33) << "6,06%";
        QTest::newRow("decimal") << decimalComma(0.25, 2) << "0,25";
        // No drawings and no tickets still give a title, so taking the first line is valid even
        // for an empty check.
        QTest::newRow("a title of no drawings")
            << TicketCheckLines(analysisArchive(), AnalysisDrawings{GameKind::Game535, {}, {}}, {}).first()
            << "Проверка на фишове в 5/35 (0 тегления)";
    }
    void countedWords() {
        QFETCH(QString, text);
        // QTEST fetches the "expected" column itself, so it needs no QFETCH here.
        QTEST(text, "expected");
    }

    void lines() {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        QCOMPARE(lines, expected);
    }

    // The window asks before a long check by this count, so it must be the lines' own.
    void ticketCheckLineCountIsTheLinesCount() {
        const GameArchive archive = analysisArchive();
        const AnalysisDrawings all = drawings();
        // Each set gives the report another shape: one ticket with a list and no totals, one
        // ticket without a list, and several tickets with a system, which add both tables of
        // totals.
        const std::vector<NumberMask> sets[] = {
            {maskOf({1, 2, 3, 4, 5, 6})},
            {maskOf({40, 41, 42, 43, 44, 45})}, // hits nothing: no list
            {maskOf({1, 2, 3, 4, 5, 6}), maskOf({10, 11, 12, 20, 21, 1, 2, 3}),
             maskOf({40, 41, 42, 43, 44, 45})},
        };
        for (const std::vector<NumberMask>& tickets : sets) {
            const std::vector<TicketCheck> checks = CheckTickets(all, tickets);
            // QCOMPARE wants the same type on both sides, so the size of the list is cast to the
            // qint64 of the count.
            QCOMPARE(TicketCheckLineCount(GameKind::Game649, checks),
                     qint64(TicketCheckLines(archive, all, checks).size()));
        }
    }

    // kavro-cli refuses a check whose report would be too large by these sizes: they must be the
    // written bytes', in both forms, for plain and system tickets.
    void ticketCheckByteCountsAreTheWrittenBytes() {
        const GameArchive archive = analysisArchive();
        const AnalysisDrawings all = drawings();
        const std::vector<NumberMask> tickets = {maskOf({1, 2, 3, 4, 5, 6}), maskOf({40, 41, 42, 43, 44, 45}),
                                                 maskOf({10, 11, 12, 20, 21, 1, 2, 3})};
        const std::vector<TicketCheck> checks = CheckTickets(all, tickets);
        // Joining puts a line end between lines but not after the last one, hence the 1 added. The
        // size is taken after the conversion to UTF-8, because a Cyrillic letter is two bytes
        // there and one character in a QString.
        QCOMPARE(TicketCheckLineBytes(archive, all, checks),
                 qint64(TicketCheckLines(archive, all, checks).join(u'\n').toUtf8().size() + 1));
        QCOMPARE(TicketCheckCsvBytes(archive, all, checks),
                 qint64(TicketCheckCsv(archive, all, checks).join(u'\n').toUtf8().size() + 1));
    }

    void yearNumbersCountOnlyThatYear() {
        // Slots 0 and 2 are the drawings of 2000: 1 is in both, 7 is in the second alone, and 10
        // was drawn only in 2001.
        const NumberTally counts = YearNumbers(analysisArchive(), GameKind::Game649, 2000);
        QCOMPARE(counts[1], 2);
        QCOMPARE(counts[7], 1);
        QCOMPARE(counts[10], 0);
        // Year 0 is the empty slots' mark, not a year: slot 1 is never counted.
        QCOMPARE(YearNumbers(analysisArchive(), GameKind::Game649, 0)[1], 0);
    }

    // Each group of the repeated drawings report is the earlier drawing and every later one with the
    // same numbers: a ticket of the earlier drawing's numbers hits all of them, and they are the last
    // drawings it fully hits.
    void realArchivesAgreeWithRepeatedDrawings_data() {
        QTest::addColumn<int>("game");
        for (GameKind game : AllGames)
            QTest::newRow(gameInfo(game).GameLabel) << int(game);
    }
    void realArchivesAgreeWithRepeatedDrawings() {
        QFETCH(int, game);
        const GameKind kind = GameKind(game);
        // The real archives are optional, so without them the test is reported as skipped and does
        // not fail.
        if (sampleDataFolder().isEmpty())
            QSKIP("no real archives beside the project");
        RunState state;
        LoadAllArchives(state, QDir(sampleDataFolder()));
        const GameArchive& archive = state.archive(kind);
        const AnalysisDrawings all = collectDrawings(archive, kind);
        // Drops the title line. The rest is groups of drawing lines with an empty line between
        // them.
        QStringList report = SearchRepeatedDrawings(archive, kind).mid(1);
        // A group is checked when the empty line after it is met, so one more is added here for
        // the last group to be checked as well.
        report << QString();
        int groups = 0;
        QStringList group;
        for (const QString& line : report) {
            if (!line.isEmpty()) {
                group << line;
                continue;
            }
            if (!group.isEmpty()) {
                // The numbers are the last field of a drawing line and have commas but no blanks
                // between them, so the text after the last space is the whole list, in a form that
                // ReadTicket accepts.
                const TicketReading ticket = ReadTicket(group.first().section(u' ', -1), kind);
                // When the last field cannot be read as a ticket of this game, there is nothing to
                // check against, and the block is passed over without being counted.
                if (ticket.error.isEmpty()) {
                    const NumberMask tickets[] = {ticket.ticket};
                    QStringList fullHits;
                    const std::vector<TicketCheck> checks = CheckTickets(all, tickets);
                    // The list has the most hits first and equal hits in slot order, so the full
                    // hits come out from the earliest drawing to the latest, as in the report's
                    // group.
                    for (const TicketHit& hit : checks.front().listed) {
                        if (hit.hits == gameInfo(kind).NumbersPerDrawing)
                            fullHits << FormatDrawingLine(archive.Slots[all.slotOf[hit.drawing]], kind);
                    }
                    // Only the end is compared, because a group starts at its own earlier drawing:
                    // a drawing before it with the same numbers is a full hit too but does not
                    // belong to the group.
                    QCOMPARE(fullHits.mid(fullHits.size() - group.size()), group);
                    ++groups;
                }
            }
            group.clear();
        }
        qInfo("%d groups checked", groups);
    }
};

QTEST_GUILESS_MAIN(TestAnalysis)
#include "test_analysis.moc"
