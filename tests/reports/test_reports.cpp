// SPDX-License-Identifier: GPL-3.0-or-later
// The frequency reports, the general statistics and the year view, on small archives built for each
// case, damaged ones among them, and on the real archives where they are present.
#include "base/utf8_text.h"
#include "reports/frequency_reports.h"
#include "reports/general_statistics.h"
#include "reports/year_view.h"
#include "search/combination_search.h"
#include "search/repeated_search.h"
#include "session/archive_store.h"
#include "session/year_range.h"
#include "support/archive_fixture.h"

#include <QTest>

#include <functional>
#include <limits>
#include <vector>

using namespace kavro;
using namespace kavro::test;

// Test tables keep their values through Qt's meta-type system, and this opens it to the enum for
// addColumn and QFETCH. The macro has to stand outside any namespace, with the full name of the
// type.
Q_DECLARE_METATYPE(kavro::GameKind)

namespace {

// Drawings of 6/49 in which number n comes out counts[n - 1] times; zeros fill the last drawing.
GameArchive archiveWithCounts(const std::vector<int>& counts) {
    // The numbers are first laid out in one long row, each repeated by its count, and then cut
    // into sixes. Counts of 5, 3, 5, 3 and 45 tens make 466 numbers, so 78 records, the last
    // holding four numbers and two zeros.
    std::vector<quint16> drawn;
    for (int number = 1; number <= int(counts.size()); ++number)
        drawn.insert(drawn.end(), counts[number - 1], quint16(number));
    std::vector<DrawRecord> records;
    // A record may hold the same number several times, such as 1, 1, 1, 1, 1, 2. That is no real
    // drawing, but it serves for reports that only count.
    for (size_t i = 0; i < drawn.size(); i += 6) {
        DrawRecord r = record(2000, quint16(records.size() + 1), 1, {});
        // The second condition stops at the end of the row; the places left over keep the zeros
        // that the record was made with.
        for (size_t k = 0; k < 6 && i + k < drawn.size(); ++k)
            r.Numbers[k] = drawn[i + k];
        records.push_back(r);
    }
    return archiveOf(records);
}

// Numbers past the end of counts get 0, so a call without counts gives the lines of an archive in
// which nothing was drawn.
QStringList countLines(int highest, const std::vector<int>& counts = {}) {
    QStringList lines;
    for (int number = 1; number <= highest; ++number)
        lines << QStringLiteral("%1 - %2").arg(number).arg(number <= int(counts.size()) ? counts[number - 1]
                                                                                        : 0);
    return lines;
}

// The numbers of the count lines, in the order printed.
QList<int> numbersInOrder(const QStringList& countLines) {
    // Takes the part before the first " - ", so "12 - 5" gives 12.
    QList<int> numbers;
    for (const QString& line : countLines)
        numbers << line.section(QStringLiteral(" - "), 0, 0).toInt();
    return numbers;
}

using YearAndDraw = QList<QPair<int, int>>;

} // namespace

// The reports return their lines as a list, and the tests cut the headings off with mid(): three
// lines for the frequency reports and two for the year reports and the general statistics. A
// change to a heading's length moves these offsets.
class TestReports : public QObject {
    Q_OBJECT

private slots:
    // Every figure of every report goes through this: digits made in pairs, blanks before them.
    void decimalRightAligned_data() {
        QTest::addColumn<uint>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0u << 0 << "0";
        QTest::newRow("9 in 3") << 9u << 3 << "  9";
        QTest::newRow("10") << 10u << 0 << "10";
        QTest::newRow("99 in 2") << 99u << 2 << "99";
        // The width is a least width: a figure with more digits is written whole and shifts what
        // follows.
        QTest::newRow("100 in 2: wider pushes on") << 100u << 2 << "100";
        QTest::newRow("1958") << 1958u << 0 << "1958";
        QTest::newRow("12345 in 7") << 12345u << 7 << "  12345";
        QTest::newRow("largest") << 4294967295u << 0 << "4294967295";
        QTest::newRow("pad longer than the blanks copied at once") << 7u << 20 << QString(19, u' ') + "7";
        // Each side of every power of ten, where the count of digits changes.
        for (quint64 power = 10; power <= 1000000000; power *= 10) {
            // The values are 64-bit because the step after 1000000000 does not fit 32 bits. The
            // last power itself, and one more than it, still fit the uint of the column. For 100
            // the rows are 99, 100 and 101.
            for (quint64 value : {power - 1, power, power + 1})
                QTest::addRow("%llu", value) << uint(value) << 0 << QString::number(value);
        }
    }
    void decimalRightAligned() {
        QFETCH(uint, value);
        QFETCH(int, width);
        QFETCH(QString, text);
        // The letters on both sides show that the figure starts right after the text before it and
        // that the next text starts right after its last digit.
        Utf8Text out;
        out.text("a");
        out.decimal(value, width);
        out.text("b");
        QCOMPARE(out.toString(), "a" + text + "b");
        Utf8Text negative;
        // The remainder lies between 0 and 2147483647, so the negation cannot overflow. The value
        // 4294967295 is tested as -2147483647, while 2147483648 would give 0, which must be
        // written without a minus.
        negative.signedDecimal(-qint32(value % 2147483648u));
        QCOMPARE(negative.toString(), value % 2147483648u ? "-" + QString::number(value % 2147483648u) : "0");
    }

    void signedDecimalOfTheLeast() {
        Utf8Text out;
        // The least value has no positive counterpart in 32 bits, so simply negating it would
        // overflow. The row-driven test cannot reach it and leaves it to this one.
        out.signedDecimal(std::numeric_limits<qint32>::min());
        QCOMPARE(out.toString(), "-2147483648");
    }

    void emptyArchiveGivesEveryReportWithZeros_data() {
        QTest::addColumn<GameKind>("game");
        QTest::addColumn<int>("highest");
        QTest::addColumn<QString>("combinations");
        // These are the numbers of ways to choose 6 of 49, 6 of 42 and 5 of 35. They depend on the
        // game alone, so an empty archive shows them in full.
        QTest::newRow("6/49") << GameKind::Game649 << 49 << "КАВРО  6/49 има 13,983,816 комбинаций";
        QTest::newRow("6/42") << GameKind::Game642 << 42 << "КАВРО  6/42 има 5,245,786 комбинаций";
        QTest::newRow("5/35") << GameKind::Game535 << 35 << "КАВРО  5/35 има 324,632 комбинаций";
    }

    void emptyArchiveGivesEveryReportWithZeros() {
        QFETCH(GameKind, game);
        QFETCH(int, highest);
        QFETCH(QString, combinations);
        const GameArchive empty;
        const QString label = gameLabel(game);

        QCOMPARE(ReportFrequencies(game, empty),
                 QStringList({"Статистика на числата от " + label, "кое число колко пъти се е падало", ""}) +
                     countLines(highest));
        // With every count at 0 there is nothing to exchange, so the sorted report keeps the
        // numbers in the order 1, 2, 3 and so on.
        QCOMPARE(ReportSortedFrequencies(game, empty),
                 QStringList({"Статистика на числата от " + label + " сортирана",
                              "кое число колко пъти се е падало", ""}) +
                     countLines(highest));
        QCOMPARE(ReportGeneralStatistics(game, empty),
                 QStringList({"Обща статистика за " + label, "=========================", "0 тиража",
                              "0 Извънредни тиража", "0 Новогодишни тиража", "0 тегления",
                              "от 0 година до 0 година", combinations}));
        // Year 0 is also what an empty slot holds. Here no slots are in range, so just the heading
        // and the blank line remain.
        QCOMPARE(ReportYearDrawings(game, empty, 0),
                 QStringList({"Преглед на тиражите от " + label + " от 0 година", ""}));
        // A year without drawings still lists every number of the game with 0, unlike the view of
        // the drawings, which has no lines to show.
        QCOMPARE(ReportYearFrequencies(game, empty, 2000),
                 QStringList({"Статистика на числата " + label + " за 2000 година", ""}) +
                     countLines(highest));

        // A fresh state has no archive loaded, so the chooser has to end up with both bounds and
        // the value at 0.
        RunState state;
        UpdateYearRange(state, game);
        QCOMPARE(state.YearChooser, Spinner(0, 0, 0));
    }

    void sortedReportOrdersTiesAsTheExchangeSortLeavesThem_data() {
        QTest::addColumn<std::vector<int>>("counts"); // of the numbers 1, 2, ...; 10 for the rest
        QTest::addColumn<QList<int>>("firstNumbers");
        // Comparing each place with the later ones and exchanging when the later count is smaller,
        // 5, 3, 5, 3 goes from 1, 2, 3, 4 to 2, 1, 3, 4 and then, exchanging 1 with 4, to 2, 4, 3,
        // 1. A stable sort would give 2, 4, 1, 3, so replacing the sort changes the printed order
        // of ties.
        QTest::newRow("5, 3, 5, 3") << std::vector<int>{5, 3, 5, 3} << QList<int>{2, 4, 3, 1};
        QTest::newRow("descending") << std::vector<int>{4, 3, 2, 1} << QList<int>{4, 3, 2, 1};
        QTest::newRow("all equal") << std::vector<int>{} << QList<int>{1, 2, 3, 4};
    }

    void sortedReportOrdersTiesAsTheExchangeSortLeavesThem() {
        QFETCH(std::vector<int>, counts);
        QFETCH(QList<int>, firstNumbers);
        // The counts given in the rows are below 10, so filling the rest with 10 keeps the numbers
        // under test at the head of the report. The empty row becomes 49 equal counts.
        counts.resize(49, 10);
        const QStringList lines = ReportSortedFrequencies(GameKind::Game649, archiveWithCounts(counts));
        QCOMPARE(lines.size(), 3 + 49);
        const QList<int> order = numbersInOrder(lines.mid(3));
        // Only the numbers named in the row have a fixed place here; the remaining ones are
        // checked below for presence and count.
        QCOMPARE(order.mid(0, firstNumbers.size()), firstNumbers);

        // Every number once, counts ascending, each with its own count.
        QList<int> sortedNumbers = order;
        std::sort(sortedNumbers.begin(), sortedNumbers.end());
        QCOMPARE(sortedNumbers.size(), 49);
        QCOMPARE(sortedNumbers.front(), 1);
        QCOMPARE(sortedNumbers.back(), 49);
        // 49 whole numbers with least 1, greatest 49 and no two alike can only be 1 to 49, each
        // once.
        QVERIFY(std::adjacent_find(sortedNumbers.begin(), sortedNumbers.end()) == sortedNumbers.end());
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(lines[3 + i], QStringLiteral("%1 - %2").arg(order[i]).arg(counts[order[i] - 1]));
    }

    // Zeros of empty slots and values with no counter change no line; a damaged slot whose Year is 0
    // still counts its numbers; 5/35 never counts the sixth number; slots past RecordCount are not read.
    void countingTakesOnlyTheDrawnNumbersOfTheRange() {
        // The third record has Year 0 but holds numbers. Of these 7, 7 and 9 have counters in
        // 6/49, while 50, 51 and 65535 lie beyond the last one and must not touch memory outside
        // the counters.
        GameArchive archive = archiveOf({
            record(2000, 1, 1, {1, 2, 3, 4, 5, 6}),
            {},
            record(0, 0, 0, {7, 7, 51, 65535, 50, 9}),
            record(2001, 2, 1, {1, 2, 3, 4, 5, 30}),
        });
        // Index 4 is the first past the four records above. If it were read, the count of 1 would
        // rise by six.
        archive.Slots[4] = record(2002, 3, 1, {1, 1, 1, 1, 1, 1});

        std::vector<int> expected649(49);
        for (int number : {1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 6, 30, 7, 7, 9})
            ++expected649[number - 1];
        QCOMPARE(ReportFrequencies(GameKind::Game649, archive).mid(3), countLines(49, expected649));

        // The sixth numbers 6, 30 and 9 would all fit the 35 counters, so it is their place in the
        // record, not their size, that keeps them out.
        std::vector<int> expected535(35);
        for (int number : {1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 7, 7})
            ++expected535[number - 1];
        QCOMPARE(ReportFrequencies(GameKind::Game535, archive).mid(3), countLines(35, expected535));

        // Same archive, same report: counters start from zero every run.
        QCOMPARE(ReportFrequencies(GameKind::Game535, archive),
                 ReportFrequencies(GameKind::Game535, archive));
    }

    // Each slot as (Year, DrawNo); a Year of 0 is an empty slot of the range.
    void generalStatisticsCountsRunsAndSlots_data() {
        QTest::addColumn<YearAndDraw>("slotsHeld");
        QTest::addColumn<QStringList>("counts"); // the lines between the rule and the combinations

        using Slots = YearAndDraw;
        // Neighbouring drawings with the same draw number make one draw, so two drawings of draw
        // 12 give 1 draw and 2 drawings.
        QTest::newRow("two drawings of one draw")
            << Slots{{2000, 12}, {2000, 12}}
            << QStringList{"1 тиража", "0 Извънредни тиража", "0 Новогодишни тиража", "2 тегления",
                           "от 2000 година до 2000 година"};
        // Empty slots are no drawings: they neither count nor part a draw, nor give a year.
        QTest::newRow("empty slot inside a draw")
            << Slots{{2000, 12}, {0, 0}, {2000, 12}}
            << QStringList{"1 тиража", "0 Извънредни тиража", "0 Новогодишни тиража", "2 тегления",
                           "от 2000 година до 2000 година"};
        QTest::newRow("two empty slots first and inside a draw")
            << Slots{{0, 0}, {2000, 12}, {0, 0}, {0, 0}, {2000, 12}}
            << QStringList{"1 тиража", "0 Извънредни тиража", "0 Новогодишни тиража", "2 тегления",
                           "от 2000 година до 2000 година"};
        // The year plays no part in telling draws apart: draw 12 of 1999 followed directly by draw
        // 12 of 2000 counts once.
        QTest::newRow("one draw across two years")
            << Slots{{1999, 12}, {2000, 12}}
            << QStringList{"1 тиража", "0 Извънредни тиража", "0 Новогодишни тиража", "2 тегления",
                           "от 1999 година до 2000 година"};
        // Only neighbours are joined. The numbers 12, 13, 12 make three runs, and so three draws.
        QTest::newRow("same draw not adjacent")
            << Slots{{2000, 12}, {2000, 13}, {2001, 12}}
            << QStringList{"3 тиража", "0 Извънредни тиража", "0 Новогодишни тиража", "3 тегления",
                           "от 2000 година до 2001 година"};
        // With 600 and 699 taken in and 599 and 700 left out, the extraordinary count is 2; 999 is
        // the New Year one. The special draws are part of the total of 5 as well.
        QTest::newRow("bounds of the special draws")
            << Slots{{2000, 599}, {2000, 600}, {2000, 699}, {2000, 700}, {2000, 999}}
            << QStringList{"5 тиража", "2 Извънредни тиража", "1 Новогодишни тиража", "5 тегления",
                           "от 2000 година до 2000 година"};
        // The special figures count drawings while the first figure counts draws: 650 twice and
        // 999 twice are 2 draws, yet each special figure is 2.
        QTest::newRow("extraordinary draw of two drawings")
            << Slots{{2000, 650}, {2000, 650}, {2000, 999}, {2000, 999}}
            << QStringList{"2 тиража", "2 Извънредни тиража", "2 Новогодишни тиража", "4 тегления",
                           "от 2000 година до 2000 година"};
        // The outcome is that of a run counter whose previous draw number starts at 9999: the
        // first two drawings open no new draw, and 5 opens the only one. All three still count as
        // drawings and give their years.
        QTest::newRow("9999 in slot 0 is no draw")
            << Slots{{2000, 9999}, {2000, 9999}, {2001, 5}}
            << QStringList{"1 тиража", "0 Извънредни тиража", "0 Новогодишни тиража", "3 тегления",
                           "от 2000 година до 2001 година"};
    }

    void generalStatisticsCountsRunsAndSlots() {
        QFETCH(YearAndDraw, slotsHeld);
        QFETCH(QStringList, counts);
        std::vector<DrawRecord> records;
        // A year of 0 becomes a default record, so the slot is empty in all its fields and not
        // just in its year.
        for (const auto& [year, draw] : slotsHeld)
            records.push_back(year ? record(quint16(year), quint16(draw), 1, {1, 2, 3, 4, 5, 6})
                                   : DrawRecord{});
        const QStringList lines = ReportGeneralStatistics(GameKind::Game642, archiveOf(records));
        QCOMPARE(lines.size(), 8);
        // Skips the title and the rule, and leaves out the eighth line with the combinations,
        // which does not depend on the slots.
        QCOMPARE(lines.mid(2, 5), counts);
    }

    void yearRangeFollowsTheArchive_data() {
        QTest::addColumn<QList<int>>("years"); // of slots 0, 1, ...
        QTest::addColumn<Spinner>("chooser");
        // The arguments of Spinner are the lower bound, the upper bound and the chosen value. The
        // bounds come from the smallest and largest year wherever they stand, and the choice falls
        // on the largest.
        QTest::newRow("years out of order")
            << QList<int>{1995, 1990, 2021, 2000} << Spinner(1990, 2021, 2021);
        QTest::newRow("empty slot inside") << QList<int>{1990, 0, 1991} << Spinner(1990, 1991, 1991);
        // The 0 of an empty slot must not become the lower bound, even when it is the first value
        // met.
        QTest::newRow("empty slot first") << QList<int>{0, 1995, 1991} << Spinner(1991, 1995, 1995);
        // 40000 fits the unsigned Year field but is above 32767, the largest signed 16-bit value,
        // so the bound stops there.
        QTest::newRow("year beyond 16 bits") << QList<int>{2000, 40000} << Spinner(2000, 32767, 32767);
        // Both years are above the limit, so the lower bound is held at 32767 too.
        QTest::newRow("every year beyond") << QList<int>{50000, 40000} << Spinner(32767, 32767, 32767);
    }

    void yearRangeFollowsTheArchive() {
        QFETCH(QList<int>, years);
        RunState state;
        // Starts from bounds and a value that no row expects, so a field left unset by the update
        // shows up as a failure.
        state.YearChooser = Spinner(0, 100, 7);
        std::vector<DrawRecord> records;
        for (int year : years)
            records.push_back(year ? record(quint16(year), 1, 1, {1, 2, 3, 4, 5, 6}) : DrawRecord{});
        state.archive(GameKind::Game535) = archiveOf(records);
        UpdateYearRange(state, GameKind::Game535);
        // QTEST compares with the column of that name in the current row, so the expected value
        // needs no QFETCH.
        QTEST(state.YearChooser, "chooser");
    }

    void yearReportsTakeTheSlotsOfTheYearInSlotOrder() {
        // The years on both sides hold only 9s or 7s, so a drawing taken from the wrong year is
        // easy to see in the output.
        const GameArchive archive = archiveOf({
            record(1999, 50, 1, {9, 9, 9, 9, 9, 9}),
            record(2000, 12, 2, {3, 11, 17, 25, 35, 44}),
            {},
            record(2000, 3, 1, {1, 2, 3, 4, 5, 6}),
            record(2001, 1, 1, {7, 7, 7, 7, 7, 7}),
        });
        // Draw 12 comes before draw 3 because the lines follow the slots; nothing is sorted by
        // draw number.
        QCOMPARE(ReportYearDrawings(GameKind::Game649, archive, 2000),
                 QStringList({"Преглед на тиражите от 6/49 от 2000 година", "",
                              "12 тираж 2 теглене - 3,11,17,25,35,44", "3 тираж 1 теглене - 1,2,3,4,5,6"}));
        // For 5/35 the sixth number, 44 in one record and 6 in the other, is left out of the line.
        QCOMPARE(ReportYearDrawings(GameKind::Game535, archive, 2000).mid(2),
                 QStringList({"12 тираж 2 теглене - 3,11,17,25,35", "3 тираж 1 теглене - 1,2,3,4,5"}));
        // The archive has an empty slot whose Year is 0. Asking for year 0 must still give only
        // the two heading lines and not show that slot as a drawing.
        QCOMPARE(ReportYearDrawings(GameKind::Game649, archive, 0).size(), 2);
        QCOMPARE(ReportYearDrawings(GameKind::Game649, archive, 1998).size(), 2);

        std::vector<int> counts(35);
        for (int number : {3, 11, 17, 25, 35, 1, 2, 3, 4, 5})
            ++counts[number - 1];
        QCOMPARE(ReportYearFrequencies(GameKind::Game535, archive, 2000),
                 QStringList({"Статистика на числата 5/35 за 2000 година", ""}) + countLines(35, counts));
        // The same rule for the counts: year 0 selects nothing, so each number has 0.
        QCOMPARE(ReportYearFrequencies(GameKind::Game649, archive, 0).mid(2), countLines(49));
    }

    // Every report and search over an archive with empty slots among and before its records answers as
    // over the same records without them.
    void emptySlotsAreNoDrawings() {
        // The records include a draw of two drawings, two combinations that occur twice and the
        // special numbers 650 and 999, so the reports compared below have more than zeros to agree
        // on.
        const std::vector<DrawRecord> records{
            record(2000, 12, 1, {1, 2, 3, 4, 5, 6}),     record(2000, 12, 2, {7, 8, 9, 10, 11, 12}),
            record(2000, 13, 1, {1, 2, 3, 4, 5, 6}),     record(2001, 650, 1, {2, 4, 6, 8, 10, 12}),
            record(2001, 999, 1, {7, 8, 9, 10, 11, 12}),
        };
        std::vector<DrawRecord> gapped{DrawRecord{}, DrawRecord{}};
        for (const DrawRecord& each : records) {
            gapped.push_back(each);
            gapped.push_back(DrawRecord{});
        }
        // Takes off the last empty slot so that the archive ends with a record: two empty slots in
        // front, one between neighbours, 11 slots in all.
        gapped.pop_back();
        const GameArchive plain = archiveOf(records);
        const GameArchive withGaps = archiveOf(gapped);
        const SearchFields fields{"1", "2", "3", "4", "5", "6"};
        for (GameKind game : AllGames) {
            // Runs one report on both archives and compares the complete output. The lambdas
            // passed in fix the game and the other arguments, so functions with different
            // parameters fit one type.
            const auto same = [&](const std::function<QStringList(const GameArchive&)>& report) {
                return report(plain) == report(withGaps);
            };
            QVERIFY(same([&](const GameArchive& a) { return ReportGeneralStatistics(game, a); }));
            QVERIFY(same([&](const GameArchive& a) { return ReportFrequencies(game, a); }));
            QVERIFY(same([&](const GameArchive& a) { return ReportSortedFrequencies(game, a); }));
            QVERIFY(same([&](const GameArchive& a) { return SearchRepeatedDrawings(a, game); }));
            QVERIFY(same([&](const GameArchive& a) { return SearchCombination(a, game, fields); }));
            // Year 0 is among them because only the archive with gaps has slots that could wrongly
            // match it.
            for (quint16 year : {0, 2000, 2001}) {
                QVERIFY(same([&](const GameArchive& a) { return ReportYearDrawings(game, a, year); }));
                QVERIFY(same([&](const GameArchive& a) { return ReportYearFrequencies(game, a, year); }));
            }
            // If empty slots were counted, the lowest year here would be 0.
            const YearSpan span = ArchiveYearSpan(withGaps);
            QCOMPARE(span.Lowest, quint16(2000));
            QCOMPARE(span.Highest, quint16(2001));
        }
        // Two combinations occur twice, 1 to 6 and 7 to 12. Each adds three lines to the single
        // leading line, 7 in all; the drawing of even numbers occurs once and adds none.
        QCOMPARE(SearchRepeatedDrawings(withGaps, GameKind::Game649).size(), 1 + 2 * 3);
    }

    void realArchivesGiveSensibleFigures() {
        const QString folder = sampleDataFolder();
        if (folder.isEmpty())
            QSKIP("the real archives are not here");
        RunState state;
        LoadAllArchives(state, QDir(folder));
        const GameArchive& archive = state.archive(GameKind::Game649);

        const QStringList general = ReportGeneralStatistics(GameKind::Game649, archive);
        // Index 5 is the drawings line, after the title, the rule and three counts of draws. It
        // leaves out empty slots, so it equals RecordCount only if the real archive has none.
        QCOMPARE(general[5], QStringLiteral("%1 тегления").arg(archive.RecordCount));
        QCOMPARE(general[6], QStringLiteral("от 1958 година до 2026 година"));

        // Every drawing of the real archive holds six numbers of 1..49.
        quint64 drawn = 0;
        for (const QString& line : ReportFrequencies(GameKind::Game649, archive).mid(3))
            drawn += line.section(QStringLiteral(" - "), 1).toULongLong();
        // A zero or a number above 49 has no counter, so a single bad value in the archive would
        // leave the sum short of six per record.
        QCOMPARE(drawn, quint64(6) * archive.RecordCount);

        UpdateYearRange(state, GameKind::Game649);
        QCOMPARE(state.YearChooser, Spinner(1958, 2026, 2026));
        // Two of the lines are headings, so more than 50 lines means at least 49 drawings in that
        // year.
        QVERIFY(ReportYearDrawings(GameKind::Game649, archive, 2026).size() > 50);
    }
};

QTEST_GUILESS_MAIN(TestReports)
#include "test_reports.moc"
