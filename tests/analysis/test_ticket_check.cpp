// SPDX-License-Identifier: GPL-3.0-or-later
// The ticket check: tickets read as typed and from files, hits counted 64 drawings to a word, and the
// report's lines, totals and sizes on the small archive of analysis_fixture.h.
#include "analysis/analysis_csv.h"
#include "analysis/analysis_lines.h"
#include "support/analysis_fixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <bit>

using namespace kavro;
using namespace kavro::test;

namespace {

AnalysisDrawings drawings() { return collectDrawings(analysisArchive(), GameKind::Game649); }

} // namespace

class TestTicketCheck : public QObject {
    Q_OBJECT

private slots:
    // Hits are read 64 drawings to a word: words full of hits, a word without any, and a last word
    // that is only partly filled, against a count of each drawing on its own, in both orders.
    void checkTicketsAcrossWords() {
        AnalysisDrawings dense;
        const NumberMask ticket = maskOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
        for (int i = 0; i < 64 * 3 + 5; ++i) {
            const int shared = i / 64 == 1 ? 0 : 3 + i % 4; // the second word shares nothing
            NumberMask mask = 0;
            for (int n = 0; n < 6; ++n)
                mask |= NumberMask(1) << (n < shared ? 1 + (i + n) % 12 : 20 + n);
            dense.slotOf.push_back(i);
            dense.masks.push_back(mask);
        }
        const NumberMask tickets[] = {ticket};
        const TicketCheck check = CheckTickets(dense, tickets).front();
        std::vector<std::pair<int, int>> expected, found;
        std::array<int, NumberFieldCount + 1> counts{};
        for (int i = 0; i < dense.size(); ++i) {
            const int hits = std::popcount(dense.masks[size_t(i)] & ticket);
            if (hits >= LeastListedHits) {
                expected.emplace_back(i, hits);
                ++counts[size_t(hits)];
            }
        }
        std::vector<TicketHit> inSlotOrder;
        ListedInSlotOrder(check, inSlotOrder);
        for (const TicketHit& hit : inSlotOrder)
            found.emplace_back(hit.drawing, hit.hits);
        QCOMPARE(found, expected);
        // The check itself lists the most hits first.
        std::stable_sort(expected.begin(), expected.end(),
                         [](auto a, auto b) { return a.second > b.second; });
        found.clear();
        for (const TicketHit& hit : check.listed)
            found.emplace_back(hit.drawing, hit.hits);
        QCOMPARE(found, expected);
        QCOMPARE(check.drawingsByHits, counts);
        QCOMPARE(int(expected.size()), 64 * 2 + 5);
    }

    // A damaged record's line can be longer than the room a drawing's line is cached in: it is then
    // written whole every time it is listed.
    void longDrawingLineWrittenWholeEachTime() {
        const GameArchive archive = archiveOf({record(65535, 65535, 65535, {1, 2, 3, 65535, 65535, 65535})});
        const AnalysisDrawings all = collectDrawings(archive, GameKind::Game649);
        const NumberMask tickets[] = {maskOf({1, 2, 3, 4, 5, 6}), maskOf({1, 2, 3, 7, 8, 9})};
        const QString drawing =
            QStringLiteral("65535 година 65535 тираж 65535 теглене  1,2,3,65535,65535,65535");
        QVERIFY(drawing.toUtf8().size() > 80);
        const QString line = "      3  " + drawing;
        const QStringList lines = TicketCheckLines(archive, all, CheckTickets(all, tickets));
        QCOMPARE(lines.count(line), 2);
    }

    void readTicket_data() {
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qulonglong>("ticket"); // 0: refused
        QTest::addColumn<QString>("error");
        const int g649 = int(GameKind::Game649), g535 = int(GameKind::Game535);
        QTest::newRow("blanks") << g649 << "1 2 3 4 5 6" << qulonglong(maskOf({1, 2, 3, 4, 5, 6})) << "";
        QTest::newRow("commas and blanks")
            << g649 << " 6, 5,,4  3,2 1 " << qulonglong(maskOf({1, 2, 3, 4, 5, 6})) << "";
        QTest::newRow("five for 5/35")
            << g535 << "31,32,33,34,35" << qulonglong(maskOf({31, 32, 33, 34, 35})) << "";
        QTest::newRow("full system of 12")
            << g649 << "1 2 3 4 5 6 7 8 9 10 11 49"
            << qulonglong(maskOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 49})) << "";
        QTest::newRow("five for 6/49")
            << g649 << "1 2 3 4 5" << 0ull << "фишът трябва да има от 6 до 12 различни числа от 1 до 49";
        QTest::newRow("13 numbers") << g649 << "1 2 3 4 5 6 7 8 9 10 11 12 13" << 0ull
                                    << "фишът трябва да има от 6 до 12 различни числа от 1 до 49";
        QTest::newRow("50 in 6/49") << g649 << "1 2 3 4 5 50" << 0ull << "50 не е от 1 до 49";
        QTest::newRow("36 in 5/35") << g535 << "1 2 3 4 36" << 0ull << "36 не е от 1 до 35";
        QTest::newRow("0") << g649 << "0 1 2 3 4 5" << 0ull << "0 не е от 1 до 49";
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
        QCOMPARE(reading.Refusal, error);
        QCOMPARE(qulonglong(reading.ticket), ticket);
    }

    void ticketFileSkipsBlankLinesAndNamesTheBadOne() {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("tickets.txt"));
        writeFile(folder.path(), QStringLiteral("tickets.txt"), "1 2 3 4 5 6\n\n7,8,9,10,11,12\n");
        const TicketFileReading good = ReadTicketFile(path, GameKind::Game649);
        QCOMPARE(good.Refusal, QString());
        QCOMPARE(good.tickets,
                 (std::vector<NumberMask>{maskOf({1, 2, 3, 4, 5, 6}), maskOf({7, 8, 9, 10, 11, 12})}));

        writeFile(folder.path(), QStringLiteral("tickets.txt"), "1 2 3 4 5 6\n\n7,8,9\n");
        QCOMPARE(ReadTicketFile(path, GameKind::Game649).Refusal,
                 path + QStringLiteral(", ред 3: фишът трябва да има от 6 до 12 различни числа от 1 до 49"));
        writeFile(folder.path(), QStringLiteral("tickets.txt"), "\n \n");
        QCOMPARE(ReadTicketFile(path, GameKind::Game649).Refusal,
                 QStringLiteral("във файла %1 няма фишове").arg(path));
        QVERIFY(!ReadTicketFile(folder.filePath(QStringLiteral("none.txt")), GameKind::Game649)
                     .Refusal.isEmpty());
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
        QCOMPARE(collectLines(WriteTicketSummaryLines, all, checks), QStringList{lines.first()} + totals);
        // One ticket has no totals: its own counts are them.
        const std::vector<TicketCheck> one = CheckTickets(all, std::vector<NumberMask>{tickets.front()});
        QVERIFY(!TicketCheckLines(archive, all, one).contains(QStringLiteral("Общо за 1 фиш")));
    }

    // The window asks before a long check by this count, so it must be the lines' own.
    void ticketCheckLineCountIsTheLinesCount() {
        const GameArchive archive = analysisArchive();
        const AnalysisDrawings all = drawings();
        const std::vector<NumberMask> sets[] = {
            {maskOf({1, 2, 3, 4, 5, 6})},
            {maskOf({40, 41, 42, 43, 44, 45})}, // hits nothing: no list
            {maskOf({1, 2, 3, 4, 5, 6}), maskOf({10, 11, 12, 20, 21, 1, 2, 3}),
             maskOf({40, 41, 42, 43, 44, 45})},
        };
        for (const std::vector<NumberMask>& tickets : sets) {
            const std::vector<TicketCheck> checks = CheckTickets(all, tickets);
            QCOMPARE(TicketCheckLineCount(GameKind::Game649, checks),
                     qint64(TicketCheckLines(archive, all, checks).size()));
        }
    }

    // kavro-cli refuses a check whose report would be too large by these sizes: they must be the
    // written bytes', in both forms, for plain and system tickets, with and without dates.
    void ticketCheckByteCountsAreTheWrittenBytes() {
        const GameArchive archive = analysisArchive();
        const AnalysisDrawings all = drawings();
        const std::vector<NumberMask> tickets = {maskOf({1, 2, 3, 4, 5, 6}), maskOf({40, 41, 42, 43, 44, 45}),
                                                 maskOf({10, 11, 12, 20, 21, 1, 2, 3})};
        const std::vector<TicketCheck> checks = CheckTickets(all, tickets);
        QCOMPARE(TicketCheckLineBytes(archive, all, checks),
                 qint64(TicketCheckLines(archive, all, checks).join(u'\n').toUtf8().size() + 1));
        QCOMPARE(TicketCheckCsvBytes(archive, all, checks),
                 qint64(TicketCheckCsv(archive, all, checks).join(u'\n').toUtf8().size() + 1));
        DrawDates dates;
        dates.set(2000, 2, QDate(2000, 1, 9));
        dates.set(2001, 3, QDate(2001, 1, 14));
        QCOMPARE(TicketCheckLineBytes(archive, all, checks, &dates),
                 qint64(TicketCheckLines(archive, all, checks, &dates).join(u'\n').toUtf8().size() + 1));
        QCOMPARE(TicketCheckCsvBytes(archive, all, checks, &dates),
                 qint64(TicketCheckCsv(archive, all, checks, &dates).join(u'\n').toUtf8().size() + 1));
        QVERIFY(TicketCheckCsvBytes(archive, all, checks, &dates) >
                TicketCheckCsvBytes(archive, all, checks));
    }
};

QTEST_GUILESS_MAIN(TestTicketCheck)
#include "test_ticket_check.moc"
