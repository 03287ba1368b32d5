// SPDX-License-Identifier: GPL-3.0-or-later
// The repeated drawings search: its groups on small archives, the indexed search held against the
// pairwise one on many random archives, and the repeats that the real archives hold (the benchmark
// holds it against the pairwise search on those, which is too slow for a test).
#include "search/repeated_search.h"
#include "session/archive_store.h"
#include "support/archive_fixture.h"
#include "support/pairwise_repeated_search.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <vector>

using namespace kavro;
using namespace kavro::test;

using Records = std::vector<DrawRecord>;
// Lets the test tables carry a whole vector of records as one column.
Q_DECLARE_METATYPE(Records)

namespace {

// Numbers from a small alphabet, so that equal and overlapping sets, repeats inside a drawing, zeros
// and values above 50 all come up often.
quint16 randomNumber(QRandomGenerator& random) {
    // The upper end of bounded is excluded, so the index runs from 0 to 14 and stays inside the
    // fifteen values.
    static constexpr quint16 Alphabet[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 35, 42, 49, 50, 51, 65535};
    return Alphabet[random.bounded(int(std::size(Alphabet)))];
}

// Fills the slots of `archive` below its new RecordCount; one archive serves every seed.
void fillRandomArchive(GameArchive& archive, quint32 seed) {
    QRandomGenerator random(seed);
    // Gives 0 to 119 records, so an empty archive can come up too.
    const int count = random.bounded(0, 120);
    // Slots from count upwards keep what earlier seeds wrote. After 100 records and then 40, slots
    // 40 to 99 still hold old drawings, which a search running past RecordCount would meet.
    std::vector<DrawRecord>& records = archive.Slots;
    for (int slot = 0; slot < count; ++slot) {
        DrawRecord& r = records[slot];
        r = record(quint16(random.bounded(1958, 2023)), quint16(random.bounded(1000)),
                   quint16(random.bounded(1, 5)), {});
        // Of 100 values, 12 give a deleted slot, 4 an empty one with numbers left, 34 a reused
        // drawing and 50 fresh numbers. Slot 0 has no earlier drawing to reuse, so those 34 give
        // it fresh numbers as well.
        const int kind = random.bounded(100);
        if (kind < 12) {
            r = DrawRecord{}; // deleted
        } else if (kind < 16) {
            // A year of 0 alone makes the slot empty, so a search that judged by the numbers would
            // wrongly take it for a drawing.
            r.Year = 0; // empty, but with numbers left in it
            for (quint16& n : r.Numbers)
                n = randomNumber(random);
        } else if (kind < 50 && slot > 0) {
            // An earlier drawing's numbers again, shuffled, sometimes with one of them repeated.
            r.Numbers = records[random.bounded(slot)].Numbers;
            std::shuffle(r.Numbers.begin(), r.Numbers.end(), random);
            // One time in four a field is overwritten by another: {1,2,3,4,5,6} can become
            // {2,2,3,4,5,6}. The later drawing then lacks the 1 of the earlier one, while all its
            // own numbers are in the earlier one. If both indexes are equal, nothing changes.
            if (random.bounded(4) == 0)
                r.Numbers[random.bounded(6)] = r.Numbers[random.bounded(6)];
        } else {
            for (quint16& n : r.Numbers)
                n = randomNumber(random);
        }
    }
    archive.RecordCount = quint16(count);
}

} // namespace

class TestRepeatedSearch : public QObject {
    Q_OBJECT

private slots:
    // A report is the heading and then, for each group, a blank line, the earlier drawing and the
    // later ones that repeat it. Without repeats the heading stands alone.
    void groups_data() {
        QTest::addColumn<GameKind>("game");
        QTest::addColumn<Records>("records");
        QTest::addColumn<QStringList>("expected");

        const DrawRecord a = record(1990, 1, 1, {1, 2, 3, 4, 5, 6});
        const DrawRecord b = record(2001, 17, 2, {6, 5, 4, 3, 2, 1});
        const DrawRecord c = record(2020, 99, 4, {3, 1, 2, 6, 4, 5});
        const DrawRecord fiveOfSix = record(1995, 3, 1, {1, 2, 3, 4, 5, 7});
        const DrawRecord deleted{};
        const QString heading649 = QStringLiteral("Търсене на повтарящи се тегления в 6/49");
        const QString lineA = QStringLiteral("1990 година 1 тираж 1 теглене  1,2,3,4,5,6");
        const QString lineB = QStringLiteral("2001 година 17 тираж 2 теглене  6,5,4,3,2,1");
        const QString lineC = QStringLiteral("2020 година 99 тираж 4 теглене  3,1,2,6,4,5");

        QTest::newRow("no records") << GameKind::Game649 << Records{} << QStringList{heading649};
        QTest::newRow("one record") << GameKind::Game649 << Records{a} << QStringList{heading649};
        QTest::newRow("another order, other year and draw")
            << GameKind::Game649 << Records{a, fiveOfSix, b} << QStringList{heading649, "", lineA, lineB};
        // Each drawing opens a group over the later ones only: a lists b and c, b lists c, and c
        // has nothing after it. N equal drawings thus give N - 1 groups.
        QTest::newRow("three equal: (a, b, c) then (b, c)")
            << GameKind::Game642 << Records{a, b, c}
            << QStringList{
                   "Търсене на повтарящи се тегления в 6/42", "", lineA, lineB, lineC, "", lineB, lineC};
        QTest::newRow("five of six") << GameKind::Game649 << Records{a, fiveOfSix} << QStringList{heading649};
        // The two deleted slots are equal to each other and must still not form a group.
        QTest::newRow("deleted slots are no drawings")
            << GameKind::Game649 << Records{deleted, a, deleted} << QStringList{heading649};
        // Every number of the earlier drawing among the later one's: not the other way round.
        QTest::newRow("repeat inside the earlier drawing")
            << GameKind::Game649 << Records{record(1999, 5, 1, {2, 2, 1, 3, 4, 5}), a}
            << QStringList{heading649, "", "1999 година 5 тираж 1 теглене  2,2,1,3,4,5", lineA};
        // The earlier drawing's 6 is missing from the later one, so there is no group, although
        // the same two records in the other order give one. The rule has a direction, and
        // comparing sorted numbers for equality would not keep it.
        QTest::newRow("repeat inside the later drawing")
            << GameKind::Game649 << Records{a, record(1999, 5, 1, {2, 2, 1, 3, 4, 5})}
            << QStringList{heading649};

        // 5/35: the sixth field is not compared or written; deleted slots between change nothing.
        const DrawRecord d = record(1990, 1, 1, {1, 2, 3, 4, 5, 0});
        // The sixth fields are 0 and 33, so these two would not match if that field were compared.
        const DrawRecord e = record(2005, 7, 1, {5, 4, 3, 2, 1, 33});
        QTest::newRow("5/35 five numbers, sixth field ignored")
            << GameKind::Game535 << Records{d, e}
            << QStringList{"Търсене на повтарящи се тегления в 5/35", "",
                           "1990 година 1 тираж 1 теглене  1,2,3,4,5",
                           "2005 година 7 тираж 1 теглене  5,4,3,2,1"};
        QTest::newRow("5/35 deleted slots between")
            << GameKind::Game535
            << Records{deleted, d, deleted, record(1995, 3, 1, {9, 10, 11, 12, 13, 14}), deleted, e}
            << QStringList{"Търсене на повтарящи се тегления в 5/35", "",
                           "1990 година 1 тираж 1 теглене  1,2,3,4,5",
                           "2005 година 7 тираж 1 теглене  5,4,3,2,1"};
    }

    void groups() {
        QFETCH(GameKind, game);
        QFETCH(Records, records);
        QFETCH(QStringList, expected);
        QCOMPARE(SearchRepeatedDrawings(archiveOf(records), game), expected);
    }

    // The pairwise search serves as the reference. Whole reports are compared, so the order of
    // groups and lines must agree as well as the drawings found.
    void indexedSearchWritesThePairwiseLines() {
        GameArchive archive;
        // Fixed seeds make each run try the same cases, and a failure can be repeated from the
        // seed that is printed.
        for (quint32 seed = 1; seed <= 100; ++seed) {
            fillRandomArchive(archive, seed);
            // The same records are searched under each game, so 5/35 may group by five fields what
            // the six-number games keep apart.
            for (GameKind game : AllGames) {
                const QStringList indexed = SearchRepeatedDrawings(archive, game);
                const QStringList pairwise = PairwiseRepeatedDrawings(archive, game);
                // Compared first without the macro, so that the game and seed are printed only for
                // a failing case. QCOMPARE then reports the difference and ends the test.
                if (indexed != pairwise) {
                    qInfo("game %s, seed %u", qPrintable(gameLabel(game)), seed);
                    QCOMPARE(indexed, pairwise);
                }
            }
        }
    }

    // Every slot of 5/35 holds the same drawing: each would list every later one.
    void reportTooLargeForMemoryIsCut() {
        GameArchive archive;
        std::fill(archive.Slots.begin(), archive.Slots.end(), record(2021, 1, 1, {1, 2, 3, 4, 5, 0}));
        archive.RecordCount = SlotCapacity;
        const QStringList lines = SearchRepeatedDrawings(archive, GameKind::Game535);
        // The heading counts towards the limit and the closing notice does not: 200000 lines and
        // one more.
        QCOMPARE(lines.size(), RepeatedReportLineLimit + 1);
        QCOMPARE(lines.mid(1, 3), (QStringList{"", "2021 година 1 тираж 1 теглене  1,2,3,4,5",
                                               "2021 година 1 тираж 1 теглене  1,2,3,4,5"}));
        QCOMPARE(lines.last(), RepeatedReportCutLine());
        // The check above ties the last line to its function; this one fixes the wording and the
        // limit itself.
        QCOMPARE(lines.last(), QStringLiteral("... списъкът е прекъснат след 200000 реда"));
    }

    // N equal drawings, each listing every later one: at these counts a group would open on the last
    // lines before the limit.
    void cutReportEndsOnARepeat_data() {
        // Group k takes N - k + 2 lines: a blank, the opening drawing and N - k repeats. For 651
        // drawings the heading and 492 groups make 199999 lines, and for 4897 the heading and 41
        // groups make 199999 too. The one line left cannot hold a group, which needs at least
        // three.
        QTest::addColumn<int>("recordCount");
        QTest::newRow("651") << 651;
        QTest::newRow("4897") << 4897;
        // The heading and 398 groups make 199996 lines. The four left take a blank, the opening
        // drawing and two of its 301 repeats.
        QTest::newRow("700, cut inside a group") << 700;
    }

    void cutReportEndsOnARepeat() {
        QFETCH(int, recordCount);
        GameArchive archive;
        std::fill_n(archive.Slots.begin(), recordCount, record(2000, 1, 1, {1, 2, 3, 4, 5, 6}));
        archive.RecordCount = quint16(recordCount);
        const QStringList lines = SearchRepeatedDrawings(archive, GameKind::Game649);
        // An upper bound, not an exact size: a report that leaves out a group with no room for a
        // repeat ends short of the limit.
        QVERIFY(lines.size() <= RepeatedReportLineLimit + 1);
        QCOMPARE(lines.last(), RepeatedReportCutLine());
        // An empty line stands only at the start of a group, so the last one marks where the last
        // group begins.
        const qsizetype lastGroup = lines.lastIndexOf(QString());
        // Counts the lines after that blank: the opening drawing, at least one repeat and the cut
        // notice make 3. A group cut straight after its opening drawing would give 2.
        QVERIFY2(lines.size() - 1 - lastGroup >= 3, "the last group shows no repeat");
    }

    // The counts and first groups belong to the sample archives as they stand, so they have to be
    // updated whenever that data changes.
    void realArchivesHoldRepeats_data() {
        QTest::addColumn<GameKind>("game");
        QTest::addColumn<int>("groups");
        QTest::addColumn<QStringList>("firstGroup");

        QTest::newRow("6/49") << GameKind::Game649 << 6
                              << QStringList{"", "1962 година 13 тираж 1 теглене  6,7,11,18,22,32",
                                             "2014 година 21 тираж 1 теглене  6,7,11,18,22,32"};
        QTest::newRow("6/42") << GameKind::Game642 << 8
                              << QStringList{"", "1997 година 72 тираж 1 теглене  15,19,21,31,39,42",
                                             "2006 година 26 тираж 2 теглене  15,19,21,31,39,42"};
        QTest::newRow("5/35") << GameKind::Game535 << 95
                              << QStringList{"", "1990 година 1 тираж 1 теглене  15,18,21,22,34",
                                             "2010 година 43 тираж 2 теглене  15,18,21,22,34"};
    }

    void realArchivesHoldRepeats() {
        QFETCH(GameKind, game);
        QFETCH(int, groups);
        QFETCH(QStringList, firstGroup);
        const QString sample = sampleDataFolder();
        // The sample data need not be present. Without it the row is skipped and not failed.
        if (sample.isEmpty())
            QSKIP("no real archives beside the project (../shared/data)");
        RunState state;
        LoadAllArchives(state, QDir(sample));
        const GameArchive& archive = state.archive(game);

        const QStringList lines = SearchRepeatedDrawings(archive, game);
        // Each group begins with one empty line and no other line is empty, so counting empty
        // lines counts the groups.
        QCOMPARE(lines.count(QString()), groups);
        // Skips the heading and takes the blank, the opening drawing and its first repeat. On a
        // shorter report mid returns fewer lines, and the comparison fails without reading past
        // the end.
        QCOMPARE(lines.mid(1, 3), firstGroup);
    }
};

QTEST_GUILESS_MAIN(TestRepeatedSearch)
#include "test_repeated_search.moc"
