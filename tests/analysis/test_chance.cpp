// SPDX-License-Identifier: GPL-3.0-or-later
// The chance reports against hand-computed tables, against every combination of "5/35" counted one by
// one, and against textbook values of the χ² and binomial tails.
#include "analysis/analysis_lines.h"
#include "analysis/chance_lines.h"
#include "analysis/ticket_prizes.h"
#include "archive/exact_chance.h"
#include "archive/ticket_pattern.h"
#include "base/fraction_text.h"
#include "support/analysis_fixture.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace kavro;
using namespace kavro::test;

// Most expected values are literals or short formulas worked out by hand, so a change in the
// counting code cannot shift both sides of a comparison at once.
class TestChance : public QObject {
    Q_OBJECT

private slots:
    void hitWaysMatchHandComputedTables_data() {
        QTest::addColumn<int>("game");
        QTest::addColumn<qulonglong>("combinations");
        QTest::addColumn<QString>("csv");
        // The ways for h hits are C(6, h) · C(43, 6 − h): five hits give 6 · 43 = 258, and
        // 13983816 / 258 = 54200.84.
        QTest::newRow("6/49") << int(GameKind::Game649) << 13983816ull
                              << "hits,ways,one_in\n6,1,13983816.00\n5,258,54200.84\n4,13545,1032.40\n"
                                 "3,246820,56.66\n2,1851150,7.55\n1,5775588,2.42\n0,6096454,2.29\n";
        QTest::newRow("6/42") << int(GameKind::Game642) << 5245786ull
                              << "hits,ways,one_in\n6,1,5245786.00\n5,216,24286.05\n4,9450,555.11\n"
                                 "3,142800,36.74\n2,883575,5.94\n1,2261952,2.32\n0,1947792,2.69\n";
        // Five numbers are drawn here, so the table starts at 5 hits: four hits give 5 · 30 = 150
        // ways.
        QTest::newRow("5/35") << int(GameKind::Game535) << 324632ull
                              << "hits,ways,one_in\n5,1,324632.00\n4,150,2164.21\n3,4350,74.63\n"
                                 "2,40600,8.00\n1,137025,2.37\n0,142506,2.28\n";
    }
    void hitWaysMatchHandComputedTables() {
        QFETCH(int, game);
        QFETCH(qulonglong, combinations);
        QFETCH(QString, csv);
        const GameInfo& info = gameInfo(GameKind(game));
        QCOMPARE(combinationCount(info), combinations);
        // A combination has exactly one hit count against a given ticket, so the ways over 0..K
        // hits must add up to all combinations with nothing left over or counted twice.
        quint64 total = 0;
        for (int hits = 0; hits <= info.NumbersPerDrawing; ++hits)
            total += hitWays(info, hits);
        QCOMPARE(total, combinations);
        QCOMPARE(collectLines(WriteOddsCsv, GameKind(game)).join(u'\n') + u'\n', csv);
    }

    void oddsLinesNameThePrizeTiers() {
        const QStringList lines = OddsLines(GameKind::Game649);
        QCOMPARE(lines.first(), QStringLiteral("Шансове и печалби в 6/49: 13983816 комбинации"));
        // The comparison covers the whole line, padding included, so a changed column width fails
        // here. Three hits is the lowest tier marked "да".
        QVERIFY(lines.contains(QStringLiteral("      3      246820        56,66       да")));
        QVERIFY(lines.contains(QStringLiteral("      2     1851150         7,55       не")));
        // (1 + 258 + 13545 + 246820) of 13983816.
        QCOMPARE(lines.last(),
                 QStringLiteral("Шанс за каквато и да е печалба с един фиш: 1 към 53,66 (1,86%)"));
        QVERIFY(OddsLines(GameKind::Game535)
                    .contains(QStringLiteral("Печалба носят от 3 до 5 познати числа във всяко теглене.")));
    }

    void systemColumnsSplitAHit() {
        // A column takes j of the 4 drawn numbers and 6 − j of the other 4, so the count is C(4,
        // j) · C(4, 6 − j): for j = 3 that is 4 · 4 = 16. One hit would need 5 of the other 4, so
        // no column has fewer than 2.
        const GameInfo& info = gameInfo(GameKind::Game649);
        // 4 hits on an 8-number system: 6 columns hold all 4, 16 hold 3, 6 hold 2; 28 = C(8, 6) in all.
        QCOMPARE(systemColumns(info, 8, 4, 4), 6ull);
        QCOMPARE(systemColumns(info, 8, 4, 3), 16ull);
        QCOMPARE(systemColumns(info, 8, 4, 2), 6ull);
        // Only 4 numbers of the system were drawn, so no column can hold 5 of them.
        QCOMPARE(systemColumns(info, 8, 4, 5), 0ull);
        // A system of 6 numbers is a single column that keeps all its hits.
        QCOMPARE(systemColumns(info, 6, 4, 4), 1ull);
        // The result, about 1.2e17, fits in 64 bits although 60! is far too large for them, so the
        // factorials cannot be multiplied out first.
        QCOMPARE(binomial(60, 30), 118264581564861424ull);
    }

    void prizesPerTier_data() {
        QTest::addColumn<int>("game");
        QTest::addColumn<qulonglong>("ticket");
        QTest::addColumn<std::vector<int>>("drawingsByHits"); // 3..K
        QTest::addColumn<std::vector<quint64>>("prizes");     // 3..K
        const qulonglong eight = maskOf({1, 2, 3, 4, 5, 6, 7, 8});
        // A plain ticket is one column, so each winning drawing brings exactly one prize and the
        // two lists agree.
        QTest::newRow("plain ticket") << int(GameKind::Game649) << qulonglong(maskOf({1, 2, 3, 4, 5, 6}))
                                      << std::vector<int>{7, 3, 2, 1} << std::vector<quint64>{7, 3, 2, 1};
        // One drawing yields prizes in two tiers, 16 threes and 6 fours. The remaining 6 of the 28
        // columns hold two hits and win nothing.
        QTest::newRow("4 hits on 8 numbers")
            << int(GameKind::Game649) << eight << std::vector<int>{0, 1, 0, 0}
            << std::vector<quint64>{16, 6, 0, 0};
        // A six on 8 numbers: C(6, j) · C(2, 6 − j) columns of j hits.
        QTest::newRow("6 hits on 8 numbers")
            << int(GameKind::Game649) << eight << std::vector<int>{0, 0, 0, 1}
            << std::vector<quint64>{0, 15, 12, 1};
        // Three hits on 12 numbers: C(9, 2) columns hold all three.
        QTest::newRow("3 hits on 12 numbers, 5/35")
            << int(GameKind::Game535) << qulonglong(maskOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}))
            << std::vector<int>{2, 0, 0} << std::vector<quint64>{72, 0, 0};
    }
    void prizesPerTier() {
        QFETCH(int, game);
        QFETCH(qulonglong, ticket);
        QFETCH(std::vector<int>, drawingsByHits);
        QFETCH(std::vector<quint64>, prizes);
        TicketCheck check;
        check.ticket = ticket;
        // The index of drawingsByHits is the hit count itself, so the first value of a row, for 3
        // hits, lands at index 3.
        std::copy(drawingsByHits.begin(), drawingsByHits.end(), check.drawingsByHits.begin() + 3);
        const auto won = prizeColumns(check, GameKind(game));
        // Compares as many tiers as the row lists: four for 6/49, three for 5/35.
        QCOMPARE(std::vector<quint64>(won.begin() + 3, won.begin() + 3 + long(prizes.size())), prizes);
    }

    void ticketCheckLinesShowASystemsPrizes() {
        const GameArchive archive = analysisArchive();
        const AnalysisDrawings drawings = collectDrawings(archive, GameKind::Game649);
        // The system 1..8 hits 6, 6, 3, 6 and 1 numbers in the five drawings of the fixture.
        const NumberMask ticket[] = {maskOf({1, 2, 3, 4, 5, 6, 7, 8})};
        const QStringList lines = TicketCheckLines(archive, drawings, CheckTickets(drawings, ticket));
        // Three sixes (two of 1..6, one of 1..5 and 7) and a three (1 2 3).
        const qsizetype at =
            lines.indexOf(QStringLiteral("Печалби по категории (система от 8 числа: 28 колони по 6)"));
        // indexOf gives -1 when the heading is missing; the test then stops here instead of
        // comparing lines from a wrong offset.
        QVERIFY(at > 0);
        // Each six gives 15 fours, 12 fives and 1 six, so three of them give 45, 36 and 3. The 10
        // threes come from the drawing with three hits, C(5, 3) = 10. The drawing with one hit
        // adds nothing.
        QCOMPARE(lines.mid(at + 1, 5),
                 QStringList({"Познати  Печалби", "      3       10", "      4       45", "      5       36",
                              "      6        3"}));
    }

    // Every "5/35" combination's pattern counted one by one equals the counts by formula.
    void patternWaysEqualEveryCombinationCounted() {
        const GameInfo& info = gameInfo(GameKind::Game535);
        // One map per pattern, in the order odd, low, consecutive, sum. The index must match the
        // order of figures.tables, because the two are paired by position below.
        std::array<std::map<int, quint64>, 4> counted;
        // Bits 0..34 stand for the numbers 1..35.
        for (NumberMask mask = (NumberMask(1) << 5) - 1; mask < (NumberMask(1) << 35);) {
            // Shifted up by one because number n is bit n in a ticket mask, while this loop counts
            // from bit 0.
            const TicketPattern pattern = patternOf(mask << 1, info);
            ++counted[0][pattern.odd];
            ++counted[1][pattern.low];
            ++counted[2][pattern.consecutive];
            // Integer division rounds the sum down to the start of its band, the value that the
            // formula's rows carry.
            ++counted[3][pattern.sum / SumBand * SumBand];
            // The next mask with as many bits set.
            const NumberMask lowest = mask & -mask;
            // Adding the lowest set bit clears the lowest run of ones and carries into the zero
            // above it.
            const NumberMask ripple = mask + lowest;
            // Puts the rest of that run back at the bottom. For 10110: lowest 00010, ripple 11000,
            // the xor 01110 shifted by 2 is 00011, divided by 00010 is 1, so the next mask is
            // 11001, again with three bits. The mask must not be 0, or this divides by zero;
            // starting from five set bits ensures that.
            mask = ripple | (((mask ^ ripple) >> 2) / lowest);
        }
        // Without drawings the observed counts are 0 and only the ways by formula are left to
        // compare.
        const PatternFigures figures = Patterns(AnalysisDrawings{GameKind::Game535, {}, {}});
        for (size_t t = 0; t < figures.tables.size(); ++t) {
            std::map<int, quint64> byFormula;
            for (const PatternRow& row : figures.tables[t].rows) {
                QCOMPARE(row.observed, 0);
                // The formula may list values that no combination can have. The counted maps hold
                // only values that occurred, so rows with 0 ways are left out before comparing.
                if (row.ways > 0)
                    byFormula[row.value] = row.ways;
            }
            QVERIFY2(byFormula == counted[t], figures.tables[t].name);
        }
    }

    void halfOfAllCombinationsHaveNoAdjacentPair() {
        const PatternFigures figures = Patterns(AnalysisDrawings{GameKind::Game649, {}, {}});
        // Table 2 is the one for adjacent pairs, and its first row stands for no pair at all.
        const PatternRow& none = figures.tables[2].rows.front();
        QCOMPARE(none.value, 0);
        // Six numbers without neighbours can be chosen in C(44, 6) = 7059052 ways, which is 50.48%
        // of 13983816. Multiplying by 100 first turns the fraction into a percentage.
        QCOMPARE(fractionText(none.ways * 100, figures.combinations, 2, DecimalPoint), QByteArray("50.48"));
    }

    void patternsOfTheFixture() {
        // Odd counts 3, 4, 3, 3, 2; adjacent pairs 5, 4, 4, 5, 1; sums 21, 22, 39, 21, 42 (the damaged
        // drawing holds 1, 20 and 21).
        const QStringList csv =
            collectLines(WritePatternCsv, Patterns(collectDrawings(analysisArchive(), GameKind::Game649)));
        QCOMPARE(csv.first(), QStringLiteral("pattern,value,observed,expected"));
        // 5 · C(25, 2) · C(24, 4) / C(49, 6) = 5 · 300 · 10626 / 13983816.
        QVERIFY(csv.contains(QStringLiteral("odd,2,1,1.14")));
        // 5 · C(25, 3) · C(24, 3) / C(49, 6) = 5 · 2300 · 2024 / 13983816 = 1.66.
        QVERIFY(csv.contains(QStringLiteral("odd,3,3,1.66")));
        QVERIFY(csv.contains(QStringLiteral("consecutive,5,2,0.00")));
        QVERIFY(csv.contains(QStringLiteral("consecutive,4,2,0.00")));
        // One adjacent pair leaves five separate runs, of which any one may be the pair: 5 · C(44,
        // 5) = 5430040 ways, times 5 drawings over 13983816 gives 1.94.
        QVERIFY(csv.contains(QStringLiteral("consecutive,1,1,1.94")));
        QVERIFY(csv.contains(QStringLiteral("sum,40,1,0.01")));
        // The sums 21, 22, 39 and 21 all fall in the band that starts at 20; 42 falls in the next
        // one.
        QVERIFY(csv.contains(QStringLiteral("sum,20,4,0.00")));
    }

    void chiSquareTail_data() {
        QTest::addColumn<double>("statistic");
        QTest::addColumn<int>("df");
        QTest::addColumn<double>("expected");
        // Two degrees of freedom: e^(−x/2) exactly; one: erfc(√(x/2)); the rest from printed tables.
        QTest::newRow("df 2, small") << 0.5 << 2 << std::exp(-0.25);
        // e^(−50) is about 2e-22. Taking 1 minus the lower tail would round to 0 in a double, so
        // the upper tail has to be computed directly.
        QTest::newRow("df 2, far tail") << 100.0 << 2 << std::exp(-50.0);
        QTest::newRow("df 1") << 3.841459 << 1 << std::erfc(std::sqrt(3.841459 / 2));
        QTest::newRow("df 1, near 0") << 1e-6 << 1 << std::erfc(std::sqrt(0.5e-6));
        // The degrees of freedom 48, 41 and 34 are one less than the highest numbers 49, 42 and
        // 35.
        QTest::newRow("df 48 at 5%") << 65.170769 << 48 << 0.05;
        QTest::newRow("df 48 at 1%") << 73.683 << 48 << 0.01;
        QTest::newRow("df 41 at 1%") << 64.950 << 41 << 0.01;
        QTest::newRow("df 34 at 50%") << 33.336 << 34 << 0.5;
        // Any statistic is at least 0, so the upper tail from 0 is the whole distribution.
        QTest::newRow("zero") << 0.0 << 48 << 1.0;
    }
    void chiSquareTail() {
        QFETCH(double, statistic);
        QFETCH(int, df);
        QFETCH(double, expected);
        const double p = chiSquareUpperTail(statistic, df);
        // The tolerance is relative, so the tiny far tail is checked as strictly as the values
        // near 1; its width leaves room for the rounding of the printed tables.
        QVERIFY2(std::fabs(p - expected) <= 2e-4 * expected, qPrintable(QString::number(p, 'g', 12)));
    }

    void binomialTail_data() {
        QTest::addColumn<int>("trials");
        QTest::addColumn<int>("successes");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("expected");
        // Two or three successes of three: (3 + 1) / 8 = 0.5.
        QTest::newRow("two of three fair") << 3 << 2 << 0.5 << 0.5;
        QTest::newRow("all of ten fair") << 10 << 10 << 0.5 << 1.0 / 1024;
        QTest::newRow("none needed") << 10 << 0 << 0.3 << 1.0;
        // Expected 0 leaves a tolerance of 0, so the function must return exactly 0 here.
        QTest::newRow("more than played") << 10 << 11 << 0.3 << 0.0;
        // 1 − (1 − p)^n.
        QTest::newRow("at least one") << 10000 << 1 << 1e-4 << -std::expm1(10000 * std::log1p(-1e-4));
        // Far in the tail, where the terms underflow unless taken in logarithms.
        QTest::newRow("all of 2000") << 2000 << 2000 << 0.5 << std::pow(0.5, 2000);
    }
    void binomialTail() {
        QFETCH(int, trials);
        QFETCH(int, successes);
        QFETCH(double, p);
        QFETCH(double, expected);
        const double tail = binomialUpperTail(trials, successes, p);
        QVERIFY2(std::fabs(tail - expected) <= 1e-9 * expected, qPrintable(QString::number(tail, 'g', 12)));
    }

    void binomialTailAgreesWithDirectSums() {
        const int n = 60;
        // Close to the 1.86% chance of a prize in 6/49.
        const double p = 0.0186;
        // About 60 · 0.0186 = 1.1 successes are expected, so x runs from below the mean to well
        // out in the tail.
        for (int x = 0; x <= 8; ++x) {
            double direct = 0;
            for (int k = x; k <= n; ++k)
                direct += double(binomial(n, k)) * std::pow(p, k) * std::pow(1 - p, n - k);
            // The small absolute part absorbs rounding in the direct sum; the relative part scales
            // with the result.
            QVERIFY(std::fabs(binomialUpperTail(n, x, p) - direct) <= 1e-12 + 1e-9 * direct);
        }
    }

    void fairness() {
        // "5/35": seven drawings that take every number once, then seven of 1..5 in the next decade.
        std::vector<DrawRecord> records;
        // i = 0 gives 1..5 and i = 6 gives 31..35. The years are 1988 for the first four drawings
        // and 1989 for the other three. The sixth field is 0 because 5/35 draws five numbers.
        for (int i = 0; i < 7; ++i) {
            const quint16 first = quint16(5 * i + 1);
            records.push_back(record(
                quint16(1988 + i / 4), 1, 1,
                {first, quint16(first + 1), quint16(first + 2), quint16(first + 3), quint16(first + 4), 0}));
        }
        for (int i = 0; i < 7; ++i)
            records.push_back(record(quint16(1993 + i), 1, 1, {1, 2, 3, 4, 5, 0}));
        const GameArchive archive = archiveOf(records);
        const FairnessFigures figures = Fairness(archive, collectDrawings(archive, GameKind::Game535));
        // The whole period comes first, then one row for each decade that has drawings.
        QCOMPARE(figures.rows.size(), size_t(3));
        // Whole: counts 8 for 1..5, 1 for the rest, against 2: (5 · 36 + 30 · 1) / 2 · 34 / 30 = 119.
        const FairnessRow& whole = figures.rows[0];
        // from and to are the first and last years with drawings, not the bounds of a decade; 34
        // is 35 − 1.
        QCOMPARE((std::array{whole.from, whole.to, whole.drawings, whole.degreesOfFreedom}),
                 (std::array{1988, 1999, 14, 34}));
        QCOMPARE(whole.statistic, 119.0);
        QVERIFY(whole.pValue < 1e-10);
        const FairnessRow& eighties = figures.rows[1];
        QCOMPARE((std::array{eighties.from, eighties.to, eighties.drawings}), (std::array{1988, 1989, 7}));
        // Each number came up once, exactly the expected 7 · 5 / 35 = 1, so nothing deviates and p
        // is 1.
        QCOMPARE(eighties.statistic, 0.0);
        QCOMPARE(eighties.pValue, 1.0);
        // Seven of 1..5 against 1: (5 · 36 + 30) · 34 / 30 = 238.
        QCOMPARE(figures.rows[2].statistic, 238.0);
        // Number 1: 8 against 2, σ = √(14 · 1/7 · 6/7).
        QCOMPARE(figures.numbers[1].drawn, 8);
        // 14 drawings of 5 numbers spread over 35 give 2 per number. The numbers table is indexed
        // by the number itself, so entry 1 is number 1.
        QCOMPARE(figures.numbers[1].expected, 2.0);
        // σ² = 14 · 6 / 49 = 12 / 7, so 8 drawn against 2 lies 6 / 1.31, about 4.6 deviations,
        // above expectation.
        QVERIFY(std::fabs(figures.numbers[1].deviations - 6 / std::sqrt(12.0 / 7)) < 1e-12);

        const QStringList lines = FairnessLines(GameKind::Game535, figures);
        QCOMPARE(lines.first(), QStringLiteral("Честни ли са тегленията? 5/35 (14 тегления)"));
        QVERIFY(lines.contains(
            QStringLiteral("1988–1989         7        0,00    1,0000  в рамките на случайността")));
        QVERIFY(lines.contains(
            QStringLiteral("1993–1999         7      238,00  < 0,0001  отклонението е по-голямо, "
                           "отколкото случайността обикновено дава (p < 0,0001)")));
        // The CSV uses a decimal point where the report text uses a comma. The tiny p-value is
        // formatted from the figure itself, so this checks the layout of the row and not the
        // value.
        QCOMPARE(collectLines(WriteFairnessCsv, figures).mid(0, 3),
                 QStringList({"from,to,drawings,statistic,df,p_value",
                              "1988,1999,14,119.0000,34," + QString::number(whole.pValue, 'g', 6),
                              "1988,1989,7,0.0000,34,1"}));
    }
};

QTEST_GUILESS_MAIN(TestChance)
#include "test_chance.moc"
