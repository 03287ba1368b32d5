// SPDX-License-Identifier: GPL-3.0-or-later
// The dates and prizes side files are written only in a form their reader takes: a save that would make
// a file the program then refuses is refused with its reason, and the file is left as it was. A date is
// shown by its draw alone, whatever else the year holds.
#include "analysis/analysis_csv.h"
#include "analysis/ticket_results.h"
#include "sidefiles/draw_dates.h"
#include "sidefiles/draw_prizes.h"
#include "support/archive_fixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kavro;
using namespace kavro::test;

namespace {

// Checks that the prizes and dates files survive a save and a reload, that bad input is refused
// without touching the file, and that listings and ticket wins pick the right draw's date and the
// right drawing's amount. The save tests put a small file in a temporary folder, save learned data
// over it, then compare both the parsed result and the raw bytes. prizesOf builds the table they
// start from, for 85/2026 drawing 2 with three winners and a total of three times the amount.
// Amounts are whole hundredths, so 4730 is written 47.30.
DrawPrizes prizesOf(const QString& tier, qint64 amount) {
    DrawPrizes prizes;
    prizes.Year = 2026;
    prizes.Draw = 85;
    prizes.Drawing = 2;
    prizes.Currency = QStringLiteral("euro");
    prizes.Tiers = {{tier, 3, amount, amount * 3}};
    prizes.Top = Jackpot{250000000, false};
    return prizes;
}

} // namespace

class TestSideFiles : public QObject {
    Q_OBJECT

private slots:
    void prizesWritten_data() {
        QTest::addColumn<QString>("tier");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("reason"); // empty: saved and read back the same
        QTest::newRow("a page's tier") << "4 числа" << qint64(4730) << "";
        // Place marks in a tier must come through as plain text, both in the file and in the line
        // shown.
        QTest::newRow("%1 in a tier") << "4 %1 числа %2" << qint64(4730) << "";
        // The total is the tighter case: three times this amount is 99999999999999 hundredths, or
        // 999999999999.99, which still has twelve digits before the point.
        QTest::newRow("twelve digits") << "4 числа" << qint64(33'333'333'333'333LL) << "";
        QTest::newRow("thirteen digits") << "4 числа" << qint64(100'000'000'000'000LL) << "над 12 цифри";
        QTest::newRow("negative") << "4 числа" << qint64(-1) << "отрицателна";
        // The comma separates the fields of a row, so such a tier is refused and not stored in
        // quotes.
        QTest::newRow("a comma in a tier") << "4, числа" << qint64(4730) << "не може да бъде записано";
        QTest::newRow("a tier of 41 letters")
            << QString(41, u'ч') << qint64(4730) << "не може да бъде записано";
    }

    void prizesWritten() {
        QFETCH(QString, tier);
        QFETCH(qint64, amount);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        // The file starts in the older form without a drawing column, so a save also has to carry
        // its row over to the newer form.
        const QByteArray before =
            "game,year,draw,tier,winners,amount,total,currency\n6/49,2026,84,3 числа,1,5.30,5.30,euro\n";
        writeFile(folder.path(), DrawPrizesFileName, before);
        const DrawPrizes learned = prizesOf(tier, amount);
        const SaveResult saved = SaveLearnedPrizes(folder.path(), {learned});
        // Loaded after the save in both cases: a refused save leaves the old file, which must
        // still read without a refusal.
        const PrizeBookReading read = LoadPrizeBook(folder.path());
        QVERIFY2(read.Refusal.isEmpty(), qPrintable(read.Refusal));
        if (!reason.isEmpty()) {
            QVERIFY2(!saved && saved.Error.contains(reason), qPrintable(saved.Error));
            QCOMPARE(readFile(folder.path(), DrawPrizesFileName), before);
            return;
        }
        QVERIFY2(saved, qPrintable(saved.Error));
        const DrawPrizes* back = read.Book.find(GameKind::Game649, 2026, 85, 2);
        // The amounts belong to drawing 2 alone; asking for drawing 1 of the same draw finds
        // nothing.
        QVERIFY(back && back->Tiers.size() == 1 && !read.Book.find(GameKind::Game649, 2026, 85, 1));
        QCOMPARE(back->Tiers[0].Tier, tier);
        QCOMPARE(back->Tiers[0].Amount, amount);
        QCOMPARE(back->Tiers[0].Total, amount * 3);
        QCOMPARE(read.Book.find(GameKind::Game649, 2026, 84)->Tiers[0].Amount, qint64(530)); // the older form
        // The expected line is joined with + and not filled in with arg, which would replace the
        // %1 inside a tier.
        QCOMPARE(prizeLines(*back, std::nullopt).at(1), tier + ": печеливши 3, по " +
                                                            moneyText(amount, "euro") + ", общо " +
                                                            moneyText(amount * 3, "euro"));
    }

    // Rows the reader refuses, in either form of the file.
    void prizesRefused_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray older = "game,year,draw,tier,winners,amount,total,currency\n";
        const QByteArray header = "game,year,draw,drawing,tier,winners,amount,total,currency\n";
        // Two fields where the older header calls for eight; the row must be refused by its count
        // before any field is read by position.
        QTest::newRow("a short row of the older form") << older + ",лева\n"
                                                       << "ред 2: полетата не са осем";
        // Eight fields fit the older header but not this one: the header decides the form for the
        // whole file.
        QTest::newRow("a row of the older form under the header")
            << header + "6/49,2026,85,4 числа,3,1.00,3.00,euro\n"
            << "ред 2: полетата не са девет";
        QTest::newRow("drawing 0") << header + "6/49,2026,85,0,4 числа,3,1.00,3.00,euro\n"
                                   << "ред 2: не е ред";
        QTest::newRow("thirteen digits") << header + "6/49,2026,85,1,4 числа,3,1000000000000.00,3.00,euro\n"
                                         << "ред 2: печалбата";
    }

    void prizesRefused() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const PrizeBookReading read = parsePrizeBook(bytes);
        QVERIFY2(read.Refusal.startsWith(reason), qPrintable(read.Refusal));
        // A refusal leaves no half-read book behind.
        QVERIFY(read.Book.all().empty());
    }

    // A file that would grow past what its reader takes is not written.
    void prizesPastTheReadersBound() {
        QTemporaryDir folder;
        DrawPrizes many = prizesOf(QStringLiteral("4 числа"), 4730);
        // The tier alone takes 51 bytes in UTF-8, so a row for every 40 bytes of the bound is sure
        // to pass it.
        many.Tiers.assign(LargestPrizesFile / 40,
                          {QStringLiteral("4 числа и много думи след тях"), 3, 4730, 14190});
        const SaveResult saved = SaveLearnedPrizes(folder.path(), {many});
        QVERIFY2(!saved && saved.Error.contains(QStringLiteral("над допустимите")), qPrintable(saved.Error));
        QVERIFY(!QFileInfo::exists(QDir(folder.path()).filePath(DrawPrizesFileName)));
        // The same folder takes a small table afterwards, so the refusal left nothing behind that
        // blocks a later save.
        QVERIFY(SaveLearnedPrizes(folder.path(), {prizesOf(QStringLiteral("4 числа"), 4730)}));
    }

    // A date the file holds is kept, a new one added; one its reader would refuse is not written.
    void datesWritten() {
        QTemporaryDir folder;
        const QByteArray before = "year,draw,date\n2026,85,2026-10-29\n";
        writeFile(folder.path(), DrawDatesFileName, before);
        DrawDates learned;
        // Differs from the 29 October in the file; the date already held wins.
        learned.set(2026, 85, QDate(2026, 10, 30));
        learned.set(2026, 86, QDate(2026, 11, 1));
        QVERIFY(SaveLearnedDates(folder.path(), learned));
        const DrawDates read = LoadDrawDates(folder.path()).Dates;
        QCOMPARE(read.date(2026, 85), std::optional(QDate(2026, 10, 29)));
        QCOMPARE(read.date(2026, 86), std::optional(QDate(2026, 11, 1)));
        const QByteArray after = readFile(folder.path(), DrawDatesFileName);
        // One value out of range per pair: the year 1800, the draw 1000, the draw -1.
        for (const auto& [year, draw] : {std::pair(1800, 1), std::pair(2026, 1000), std::pair(2026, -1)}) {
            DrawDates wrong;
            wrong.set(year, draw, QDate(2026, 1, 1));
            const SaveResult saved = SaveLearnedDates(folder.path(), wrong);
            QVERIFY2(!saved && saved.Error.contains(QStringLiteral("не може да бъде записана")),
                     qPrintable(saved.Error));
        }
        // Compared once after the three attempts, against the bytes left by the good save.
        QCOMPARE(readFile(folder.path(), DrawDatesFileName), after);
    }

    // A draw stored without a known date (91/2026 typed in) shows none and takes no other draw's date
    // away: 84/2026 keeps its shipped date in every listing.
    void anUndatedDrawLeavesTheOthersDated() {
        const GameArchive archive =
            archiveOf({record(2026, 84, 1, {1, 2, 3, 4, 5, 6}), record(2026, 91, 1, {7, 8, 9, 10, 11, 12})});
        const DrawDates& dates = shippedDrawDates();
        QCOMPARE(latestDrawText(archive, dates), QStringLiteral("Последен тираж: 91/2026"));
        const AnalysisDrawings drawings = collectDrawings(archive, GameKind::Game649);
        // The result is indexed by the number itself: 1 was last drawn in 84/2026, which has a
        // date, and 7 in 91/2026, which has none.
        const std::vector<QString> last = lastDrawnDates(drawings, archive, OverdueNumbers(drawings), dates);
        QCOMPARE(last[1], QStringLiteral("25.10.2026"));
        QCOMPARE(last[7], QString());
        // Bit n stands for number n, so bit 0 stays clear.
        const NumberMask ticket = 0b1111110; // 1 to 6
        QCOMPARE(
            TicketCheckCsv(archive, drawings, CheckTickets(drawings, std::span(&ticket, 1)), &dates).at(1),
            QStringLiteral("1,0,2026,84,1,6,2026-10-25"));
    }

    // Each drawing of a 5/35 draw pays by its own table: a win in drawing 2 is told drawing 2's amount.
    void aWinIsToldItsDrawingsAmount() {
        const GameArchive archive =
            archiveOf({record(2026, 50, 1, {1, 2, 3, 4, 5, 0}), record(2026, 50, 2, {1, 2, 3, 4, 9, 0})});
        PrizeBook prizes;
        for (int drawing : {1, 2}) {
            // Gives 1030 for drawing 1 and 2030 for drawing 2, shown as 10,30 and 20,30.
            DrawPrizes table = prizesOf(QStringLiteral("4 числа"), 1000 * drawing + 30);
            table.Game = GameKind::Game535;
            table.Draw = 50;
            table.Drawing = drawing;
            prizes.put(table);
        }
        // The numbers are 1, 2, 3, 4 and 30. Both drawings hold the first four and neither holds
        // 30, so both wins fall in the same tier and just the drawing tells the amounts apart.
        BookTicket ticket{1,  GameKind::Game535,    0b11110 | (NumberMask(1) << 30),
                          {}, DrawNumber{2026, 50}, {}};
        const std::vector<int> played = playedSlots(ticket, archive);
        const std::vector<TicketWin> wins = ticketWins(ticket, archive, played);
        QCOMPARE(wins.size(), std::size_t(2));
        QVERIFY(ticketWinLine(ticket, wins[0], {}, prizes).endsWith(QStringLiteral("4 числа: 10,30 €")));
        QVERIFY2(ticketWinLine(ticket, wins[1], {}, prizes).endsWith(QStringLiteral("4 числа: 20,30 €")),
                 qPrintable(ticketWinLine(ticket, wins[1], {}, prizes)));
    }
};

QTEST_GUILESS_MAIN(TestSideFiles)
#include "test_side_files.moc"
