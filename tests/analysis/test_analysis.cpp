// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis routines on the small archive of analysis_fixture.h, where every figure is checked by
// eye, and on the real archives against the repeated drawings search.
#include "analysis/analysis_csv.h"
#include "analysis/analysis_lines.h"
#include "analysis/shared_numbers.h"
#include "archive/drawing_line.h"
#include "base/counted_words.h"
#include "search/repeated_search.h"
#include "session/archive_store.h"
#include "support/analysis_fixture.h"

#include <QTest>

#include <bit>
#include <random>

using namespace kavro;
using namespace kavro::test;

namespace {

// Checks what the analysis routines return against figures worked out by hand, brute-force counts
// and the repeated drawings search. This helper turns the fixture archive into the collected form
// that most tests start from: number masks in archive order, each with the slot it came from. The
// table tests build their text in a _data function and only compare it in the test of the same
// name, so the routines run while the rows are being made. The real-archive test runs only where
// sample data is present.
AnalysisDrawings drawings() { return collectDrawings(analysisArchive(), GameKind::Game649); }

} // namespace

// Qt Test runs each private slot as a test. A slot named with _data fills the table first, and its
// partner then runs once per row, so the two names must stay matched and the column names must
// equal those fetched.
class TestAnalysis : public QObject {
    Q_OBJECT

private slots:
    void drawingsSkipEmptySlotsAndDamagedValues() {
        const AnalysisDrawings found = drawings();
        // Slot 1 is empty, so drawing indexes and slots part from there: drawing 1 is slot 2 and
        // drawing 4 is slot 5. Anything that needs the record of a drawing must go through slotOf.
        QCOMPARE(found.slotOf, (std::vector<int>{0, 2, 3, 4, 5}));
        // Drawing 3 is slot 4, whose fields are stored as 6,5,4,3,2,1; a mask keeps no order, so
        // it equals that of slot 0.
        QCOMPARE(found.masks[3], maskOf({1, 2, 3, 4, 5, 6}));
        // Only three numbers of slot 5 count. The drawing stays in the list with a shorter mask
        // instead of being dropped, so it still adds to every total and gap.
        QCOMPARE(found.masks[4], maskOf({1, 20, 21}));
        // A five-number game never reads the sixth field.
        QCOMPARE(drawingMask(record(2000, 1, 1, {1, 2, 3, 4, 5, 6}), GameKind::Game535),
                 maskOf({1, 2, 3, 4, 5}));
    }

    // Every pair of drawings that shares K or more numbers, once, in order of earlier then later
    // drawing, against all pairs counted one by one: drawings of 4 to 6 numbers, some repeated whole,
    // and a rank too wide for 32 bits with the drawing (6 of 49 numbers on 600 drawings).
    void sharedNumbersAgreeWithEveryPair_data() {
        QTest::addColumn<int>("game");
        QTest::addColumn<int>("atLeast");
        for (GameKind game : {GameKind::Game649, GameKind::Game535}) {
            // Where atLeast is more than a drawing of the game has numbers, no pair can qualify,
            // and the search must return an empty list.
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
        // The seed depends only on the row, and mt19937 gives the same sequence everywhere, so a
        // failing row fails again with the same drawings.
        std::mt19937 random(quint32(game * 10 + atLeast));
        for (int i = 0; i < 600; ++i) {
            NumberMask mask = 0;
            // Every fiftieth drawing from 7 on copies the one at half its index: 7 copies 3, 57
            // copies 28. Half the index is always an earlier drawing, so the mask read is already
            // there.
            if (i % 50 == 7) {
                mask = drawings.masks[size_t(i / 2)];
            } else {
                // Drawings 3, 100, 197 and so on get four numbers, as a damaged record would.
                // Drawing 7 copies drawing 3, so a short drawing is among the repeated ones too.
                const int count = i % 97 == 3 ? 4 : gameInfo(drawings.game).NumbersPerDrawing;
                // A number drawn twice leaves the mask as it was, so the loop runs until enough
                // different bits are set. The shift is 1 to highest, which keeps bit 0 unused.
                while (std::popcount(mask) < count)
                    mask |= NumberMask(1) << (1 + random() % quint32(highest));
            }
            drawings.slotOf.push_back(i);
            drawings.masks.push_back(mask);
        }
        std::vector<SharedPair> expected;
        // The earlier index is the outer loop, which fixes the order expected of the search: all
        // pairs of drawing 0 first, then those of drawing 1, each by rising later index.
        for (int earlier = 0; earlier < drawings.size(); ++earlier) {
            for (int later = earlier + 1; later < drawings.size(); ++later) {
                const int shared =
                    std::popcount(drawings.masks[size_t(earlier)] & drawings.masks[size_t(later)]);
                if (shared >= atLeast)
                    expected.push_back({earlier, later, shared});
            }
        }
        const std::vector<SharedPair> found = SharedNumbers(drawings, atLeast);
        // The sizes go first so that a failure prints both counts; the whole comparison after it
        // also checks the order and the shared count of each pair.
        QCOMPARE(found.size(), expected.size());
        QVERIFY(found == expected);
    }

    // One table per command: the CSV on the small archive, which holds every figure.
    void csv_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("expected");
        const GameArchive archive = analysisArchive();
        const AnalysisDrawings all = drawings();
        // The second ticket is a system of eight numbers, so its hits are counted over all eight:
        // 10,11,12,1,2,3 gives 6 in slot 3, and 1,20,21 gives 3 in slot 5. The first ticket has
        // only the number 1 in slot 5, and that drawing is not listed.
        const NumberMask tickets[] = {maskOf({1, 2, 3, 4, 5, 6}), maskOf({10, 11, 12, 20, 21, 1, 2, 3})};
        // Draw 2 of 2000 dated, the others not: the date is the last column, empty where not known.
        DrawDates dates;
        dates.set(2000, 2, QDate(2000, 1, 9));
        QTest::newRow("check: 6, 5, 3 and 6 hits; the system hits 6 and 3")
            << TicketCheckCsv(archive, all, CheckTickets(all, tickets), &dates)
            << QStringList{"ticket,slot,year,draw,drawing,hits,date",
                           "1,0,2000,1,1,6,",
                           "1,2,2000,2,1,5,2000-01-09",
                           "1,3,2001,1,1,3,",
                           "1,4,2001,2,1,6,",
                           "2,0,2000,1,1,3,",
                           "2,2,2000,2,1,3,2000-01-09",
                           "2,3,2001,1,1,6,",
                           "2,4,2001,2,1,3,",
                           "2,5,2001,3,1,3,"};
        // The last two drawings are 1 to 6 and the short 1,20,21, so 1 counts twice, 2 to 6 once
        // and 7 not at all.
        QTest::newRow("recent: the last two drawings")
            << RecentCsv(RecentNumbers(all, 2)).mid(0, 8)
            << QStringList{"number,count", "1,2", "2,1", "3,1", "4,1", "5,1", "6,1", "7,0"};
        QTest::newRow("recent: more than there are is all")
            << RecentCsv(RecentNumbers(all, 99)).mid(0, 4)
            << QStringList{"number,count", "1,5", "2,4", "3,4"};
        // Row 0 is the header, so the row index is the number itself. Number 6 came in drawings 0
        // and 3 of five: one drawing has passed since, and its longest gap is the two between. The
        // gap still open counts as well, which gives 7 a longest of 3, and the never drawn 49 has
        // 5 and 5.
        const QStringList overdue = OverdueCsv(OverdueNumbers(all));
        QTest::newRow("overdue")
            << QStringList{overdue[0], overdue[1], overdue[6], overdue[7], overdue[20], overdue[49]}
            << QStringList{
                   "number,since,longest,drawn", "1,0,0,5", "6,1,2,2", "7,3,3,1", "20,0,4,1", "49,5,5,0"};
        const QStringList pairs = PairCsv(PairCounts(all));
        QTest::newRow("pairs: by count, then a, then b")
            << pairs.mid(0, 6) + QStringList{pairs.last()}
            << QStringList{"a,b,count", "1,2,4", "1,3,4", "2,3,4", "1,4,3", "1,5,3", "48,49,0"};
        // Pairs never drawn have a row too: 49 * 48 / 2 = 1176 pairs and the header make 1177.
        QTest::newRow("pairs: one row per pair")
            << QStringList{QString::number(pairs.size())} << QStringList{QString::number(1 + 49 * 48 / 2)};
        QTest::newRow("triplets: top 3")
            << TripletCsv(TopTriplets(all, 3)) << QStringList{"a,b,c,count", "1,2,3,4", "1,2,4,3", "1,2,5,3"};
        // Slots are printed here, not drawing indexes: drawings 0, 1 and 3 appear as 0, 2 and 4.
        QTest::newRow("shared 4") << SharedCsv(all, SharedNumbers(all, 4))
                                  << QStringList{"earlier,later,shared", "0,2,5", "0,4,6", "2,4,5"};
        QTest::newRow("shared 6") << SharedCsv(all, SharedNumbers(all, 6))
                                  << QStringList{"earlier,later,shared", "0,4,6"};
    }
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
        DrawDates dates;
        dates.set(2000, 2, QDate(2000, 1, 9));
        // The five drawings hit 5, 6, 3, 5 and 1. The table starts at 3 hits and keeps the empty
        // row for 4, while the drawing with one hit appears in neither part. Equal hits stay in
        // archive order.
        QTest::newRow("check: counts, then the best drawings first, each with its date where known")
            << TicketCheckLines(archive, all, CheckTickets(all, ticket), &dates)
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
                           "      6  2000 година 2 тираж 1 теглене  1,2,3,4,5,7  09.01.2000",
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
        // The middle column counts the drawings that lie between the two, not slots: drawings 0
        // and 3 have two between them, although their slots are 0 and 4.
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

    // Counts agree with their nouns, and decimals have a comma, wherever a text prints them.
    void countedWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one drawing") << counted(1, Noun::Drawing) << "1 теглене";
        QTest::newRow("no drawings") << counted(0, Noun::Drawing) << "0 тегления";
        // Only exactly 1 takes the singular in Bulgarian; 21 is plural although it ends in 1.
        QTest::newRow("21 drawings") << drawingCount(21) << "21 тегления";
        QTest::newRow("one draw") << counted(1, Noun::Draw) << "1 тираж";
        QTest::newRow("two draws") << counted(2, Noun::Draw) << "2 тиража";
        QTest::newRow("one number") << counted(1, Noun::Number) << "1 число";
        QTest::newRow("six numbers") << counted(6, Noun::Number) << "6 числа";
        QTest::newRow("one ticket") << counted(1, Noun::Ticket) << "1 фиш";
        QTest::newRow("one line") << counted(1, Noun::Line) << "1 ред";
        QTest::newRow("one column") << counted(1, Noun::Column) << "1 колона";
        QTest::newRow("one record") << counted(1, Noun::Record) << "1 запис";
        QTest::newRow("written") << [] {
            Utf8Text text;
            writeCounted(text, 1, Noun::Pair);
            text.text(", ");
            writeCounted(text, 3, Noun::Pair);
            return text.toString();
        }() << "1 двойка, 3 двойки";
        QTest::newRow("previous drawing") << previousDrawings(1) << "предишното теглене";
        QTest::newRow("previous drawings") << previousDrawings(100) << "предишните 100 тегления";
        // The function takes a percentage, not a fraction: 200 / 33 = 6.0606, cut to two decimals.
        QTest::newRow("share") << percentText(100.0 * 2 / 33) << "6,06%";
        QTest::newRow("decimal") << decimalComma(0.25, 2) << "0,25";
        // The collected drawings name the game in the title, and an empty list with no checks must
        // still give that title.
        QTest::newRow("a title of no drawings")
            << TicketCheckLines(analysisArchive(), AnalysisDrawings{GameKind::Game535, {}, {}}, {}).first()
            << "Проверка на фишове в 5/35 (0 тегления)";
    }
    void countedWords() {
        QFETCH(QString, text);
        // QTEST fetches the named column itself and compares it with the text.
        QTEST(text, "expected");
    }

    void lines() {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        QCOMPARE(lines, expected);
    }

    void yearNumbersCountOnlyThatYear() {
        const NumberTally counts = YearNumbers(analysisArchive(), GameKind::Game649, 2000);
        // Drawings 0 and 1 are those of 2000: both hold 1, only the second holds 7, and 10 came
        // first in 2001.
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
        if (sampleDataFolder().isEmpty())
            QSKIP("no real archives beside the project");
        RunState state;
        LoadAllArchives(state, QDir(sampleDataFolder()));
        const GameArchive& archive = state.archive(kind);
        const AnalysisDrawings all = collectDrawings(archive, kind);
        // The title line is dropped, and the empty line added below closes the last group, since a
        // group is checked only when an empty line is met.
        QStringList report = SearchRepeatedDrawings(archive, kind).mid(1);
        report << QString();
        int groups = 0;
        QStringList group;
        for (const QString& line : report) {
            if (!line.isEmpty()) {
                group << line;
                continue;
            }
            if (!group.isEmpty()) {
                // The numbers are the last field of a drawing line, joined by commas without
                // spaces, so they can be read back as a ticket. A group whose numbers are refused
                // as a ticket is passed over and not counted.
                const TicketReading ticket = ReadTicket(group.first().section(u' ', -1), kind);
                if (ticket.Refusal.isEmpty()) {
                    const NumberMask tickets[] = {ticket.ticket};
                    QStringList fullHits;
                    const std::vector<TicketCheck> checks = CheckTickets(all, tickets);
                    for (const TicketHit& hit : checks.front().listed) {
                        if (hit.hits == gameInfo(kind).NumbersPerDrawing)
                            fullHits << FormatDrawingLine(archive.Slots[all.slotOf[hit.drawing]], kind);
                    }
                    // Only the tail is compared, because the ticket also hits equal drawings
                    // before the group's first. With the same numbers in drawings A, B and C, a
                    // group that starts at B has two lines and must equal the last two of three
                    // hits.
                    QCOMPARE(fullHits.mid(fullHits.size() - group.size()), group);
                    ++groups;
                }
            }
            group.clear();
        }
        qInfo("%d groups checked", groups);
    }
};

// Runs the tests under QCoreApplication, with no display needed. The moc include has to follow,
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestAnalysis)
#include "test_analysis.moc"
