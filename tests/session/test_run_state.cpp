// SPDX-License-Identifier: GPL-3.0-or-later
// The run state: spinner clamping, recounting with remembered slots, and the start-up sequence.
#include "session/archive_store.h"
#include "session/start_up.h"
#include "support/archive_fixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kavro;
using namespace kavro::test;

// The tests climb from the spinner through the recount to the whole start-up. A spinner holds its
// position within its bounds, which is how a remembered slot of -1 ends up as slot 0 in the
// editor. The recount derives each game's record count, status text and remembered slot from the
// slots in memory, and start-up does the same for archives read from files. Tests that fill slots
// by hand must therefore recount before they look at any of these values.
class TestRunState : public QObject {
    Q_OBJECT

private slots:
    void spinnerKeepsItsPositionInRange_data() {
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("upper");
        QTest::addColumn<int>("given");
        QTest::addColumn<int>("expectedLower");
        QTest::addColumn<int>("expectedUpper");
        QTest::addColumn<int>("expectedPosition");

        QTest::newRow("drawing 0 reads back as 1") << 1 << 4 << 0 << 1 << 4 << 1;
        QTest::newRow("year 2021 reads back as 2020") << 1958 << 2020 << 2021 << 1958 << 2020 << 2020;
        QTest::newRow("remembered -1 selects slot 0") << 0 << 15000 << -1 << 0 << 15000 << 0;
        QTest::newRow("slot 15000 stays") << 0 << 15000 << 15000 << 0 << 15000 << 15000;
        // Bounds and position stop at 32767, the largest signed 16-bit value, so both 65535s come
        // back as 32767.
        QTest::newRow("year beyond 16 bits") << 1958 << 65535 << 65535 << 1958 << 32767 << 32767;
        // The lower bound wins: the upper is raised from 1990 to 2000, which leaves 2000 as the
        // only position for 1995.
        QTest::newRow("upper below lower") << 2000 << 1990 << 1995 << 2000 << 2000 << 2000;
    }

    void spinnerKeepsItsPositionInRange() {
        QFETCH(int, lower);
        QFETCH(int, upper);
        QFETCH(int, given);

        Spinner spinner(0, 0, 0);
        // The range goes first. Setting the position while the range is still 0..0 would clamp it
        // to 0, and 2021 in 1958..2020 would then end up at 1958 instead of 2020.
        spinner.setRange(lower, upper);
        spinner.setPosition(given);
        QTEST(int(spinner.lower()), "expectedLower");
        QTEST(int(spinner.upper()), "expectedUpper");
        QTEST(int(spinner.position()), "expectedPosition");
    }

    void spinnerStepStopsAtABound() {
        Spinner drawing(1, 4, 3);
        // The return value tells whether the position moved: true from 3 to 4, false once it
        // stands at the upper bound.
        QVERIFY(drawing.stepBy(1));
        QCOMPARE(int(drawing.position()), 4);
        QVERIFY(!drawing.stepBy(1));
        QCOMPARE(int(drawing.position()), 4);

        Spinner narrowed(0, 100, 80);
        narrowed.setRange(0, 50); // a new range brings the position along
        QCOMPARE(int(narrowed.position()), 50);
    }

    void statusPanelsStayEmptyUntilTheFirstCount() {
        RunState state;
        for (const QString& text : state.StatusTexts)
            QVERIFY(text.isEmpty());
        // A recount fills the panels even for games without a record, which then read 0.
        RecountArchives(state);
        QCOMPARE(state.StatusTexts[0], QStringLiteral("6/49   0 записа"));
        QCOMPARE(state.StatusTexts[2], QStringLiteral("5/35   0 записа"));
    }

    void recountRemembersTheLastRecordOfEveryGame() {
        RunState state;
        // The numbers are all zero, yet the slot counts as occupied, because the year alone
        // decides that.
        state.archive(GameKind::Game649).Slots[0] = record(1958, 1, 1, {});
        state.archive(GameKind::Game649).Slots[40] = record(1959, 2, 1, {});
        state.archive(GameKind::Game535).Slots[15000] = record(1990, 3, 1, {});
        // Three different starting values, so that a slot kept by the recount can be told from one
        // that was set.
        state.RememberedSlot = {5, 6, 7};

        RecountArchives(state);
        // The count is the last occupied slot plus one, not the number of records: two records,
        // the later in slot 40, give 41.
        QCOMPARE(int(state.archive(GameKind::Game649).RecordCount), 41);
        QCOMPARE(int(state.archive(GameKind::Game642).RecordCount), 0);
        QCOMPARE(int(state.archive(GameKind::Game535).RecordCount), 15001);
        QCOMPARE(state.RememberedSlot, (std::array<qint16, 3>{40, 6, 15000})); // 6/42 holds nothing: kept
        QCOMPARE(state.StatusTexts[2], QStringLiteral("5/35   15001 записа"));

        // The only record deleted: the count drops to 0 and the remembered slot stays.
        state.archive(GameKind::Game535).Slots[15000] = DrawRecord{};
        RecountArchives(state);
        QCOMPARE(int(state.archive(GameKind::Game535).RecordCount), 0);
        QCOMPARE(int(state.rememberedSlot(GameKind::Game535)), 15000);
        QCOMPARE(state.StatusTexts[2], QStringLiteral("5/35   0 записа"));
    }

    void startUpPutsTheEditorOnTheLastRecord_data() {
        QTest::addColumn<QByteArray>("file649"); // null: no file
        QTest::addColumn<QByteArray>("file642");
        QTest::addColumn<int>("slotSpinner");
        QTest::addColumn<QList<int>>("remembered");
        QTest::addColumn<QList<int>>("recordCounts");

        // Slots 10 to 19 stay empty, so the count expected for this archive is 20 + 1 = 21 with
        // only 11 records in it.
        std::map<int, DrawRecord> gapped = occupiedRange(0, 9);
        gapped[20] = record(2001, 1, 1, {1, 2, 3, 4, 5, 6});

        // Only 6/49 goes from -1 to 0: it is the selected game, and showing its slot 0 in the
        // editor remembers that slot. The other two keep -1.
        QTest::newRow("no files") << QByteArray() << QByteArray() << 0 << QList<int>{0, -1, -1}
                                  << QList<int>{0, 0, 0};
        QTest::newRow("6/49 slots 0..99") << imageOf(occupiedRange(0, 99)) << QByteArray() << 99
                                          << QList<int>{99, -1, -1} << QList<int>{100, 0, 0};
        // The slot spinner stays at 0 because the editor shows 6/49, while slot 20 is only
        // remembered for 6/42.
        QTest::newRow("6/42 slots 0..9 and 20")
            << QByteArray() << imageOf(gapped) << 0 << QList<int>{0, 20, -1} << QList<int>{0, 21, 0};
        QTest::newRow("6/49 only slot 15000")
            << imageOf({{15000, record(2020, 1, 1, {})}}) << QByteArray() << 15000
            << QList<int>{15000, -1, -1} << QList<int>{15001, 0, 0};
    }

    void startUpPutsTheEditorOnTheLastRecord() {
        QFETCH(QByteArray, file649);
        QFETCH(QByteArray, file642);
        QFETCH(QList<int>, remembered);
        QFETCH(QList<int>, recordCounts);

        QTemporaryDir folder;
        if (!file649.isNull())
            writeFile(folder.path(), QStringLiteral("649.dat"), file649);
        if (!file642.isNull())
            writeFile(folder.path(), QStringLiteral("642.dat"), file642);

        RunState state;
        RunStartUp(state, folder.path());
        QTEST(int(state.Editor.Slot.position()), "slotSpinner");
        for (GameKind game : AllGames) {
            // The expected lists are in gameIndex order: 6/49, 6/42, 5/35.
            QCOMPARE(int(state.rememberedSlot(game)), remembered[gameIndex(game)]);
            QCOMPARE(int(state.archive(game).RecordCount), recordCounts[gameIndex(game)]);
        }
        QCOMPARE(state.SelectedGame, GameKind::Game649);
    }

    // Start-up sets the year chooser for each game in turn and so leaves it on the range of 5/35; a
    // game switch puts it on the range of the game selected, even the game already selected.
    void yearChooserFollowsTheSelectedGame() {
        QTemporaryDir folder;
        writeFile(folder.path(), QStringLiteral("649.dat"),
                  imageOf({{0, record(1958, 1, 1, {})}, {1, record(2021, 1, 1, {})}}));
        // The years of the two files differ at both ends, so the chooser's range shows which game
        // it was set from.
        writeFile(folder.path(), QStringLiteral("535.dat"),
                  imageOf({{0, record(1989, 1, 1, {})}, {1, record(1990, 1, 1, {})}}));

        RunState state;
        RunStartUp(state, folder.path());
        QCOMPARE(state.YearChooser, Spinner(1989, 1990, 1990));
        SelectGame(state, GameKind::Game642);
        // 6/42 has no file and so no year, which collapses the range to 0..0.
        QCOMPARE(state.YearChooser, Spinner(0, 0, 0));
        SelectGame(state, GameKind::Game649);
        QCOMPARE(state.YearChooser, Spinner(1958, 2021, 2021));
        // Moves the chooser off the highest year, so that selecting 6/49 again has something to
        // reset.
        state.YearChooser.setPosition(1990);
        SelectGame(state, GameKind::Game649);
        QCOMPARE(state.YearChooser.position(), 2021);
    }
};

QTEST_GUILESS_MAIN(TestRunState)
#include "test_run_state.moc"
