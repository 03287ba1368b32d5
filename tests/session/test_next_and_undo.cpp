// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's way to the next record's slot, and the undo of its last delete through the same save.
#include "archive/archive_files.h"
#include "session/editor_commands.h"
#include "session/next_record.h"
#include "session/start_up.h"
#include "session/undo_delete.h"
#include "support/archive_fixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kavro;
using namespace kavro::test;

// Each test writes archive files into a temporary folder, runs start-up to load them into a run
// state, and moves the editor by setting its slot spinner and then showing that slot. From there
// it either asks for the next record's slot or deletes a record and undoes the delete. The results
// are read from three places that have to agree: the editor's fields, the slots in memory and the
// bytes of the file. An undo needs the deleted record in hand, so it is taken from the editor's
// slot before the delete empties it.
Q_DECLARE_METATYPE(kavro::DrawRecord)

namespace {

// Start-up finds a game's archive by these names; under another name the file would be ignored and
// the game would start empty.
const QString File649 = QStringLiteral("649.dat");
const QString File642 = QStringLiteral("642.dat");

// The editor gets a fixed date so that the upper bound of its year spinner does not follow the
// clock. It is set before start-up, because start-up puts the editor on a slot and a later
// assignment would lose that.
RunState startedOn(const QDir& folder) {
    RunState state;
    state.Editor = EditorState(QDate(2026, 12, 15));
    RunStartUp(state, folder);
    return state;
}

// Deletes the record of `slot` of 6/49 as the editor does, and returns what the delete took away.
DeletedRecord deleteSlot649(RunState& state, const QDir& folder, int slot) {
    state.Editor.Slot.setPosition(slot);
    ShowEditorSlot(state, GameKind::Game649);
    // Taken before the delete, since afterwards the slot yields no record. The result is
    // dereferenced unchecked, so `slot` must be occupied.
    const DeletedRecord deleted = *RecordAtEditorSlot(state, GameKind::Game649);
    DeleteEditorSlot(state, GameKind::Game649, folder);
    return deleted;
}

} // namespace

class TestNextAndUndo : public QObject {
    Q_OBJECT

private slots:
    void nextProposesTheNextRegularDraw_data() {
        QTest::addColumn<QList<DrawRecord>>("records"); // in slots 0, 1, ..; a record of year 0 leaves a gap
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("draw");

        const DrawRecord gap{};
        // The two drawings of draw 11 count as one draw: the proposal is draw 12, in slot 3 after
        // the last record.
        QTest::newRow("after a regular draw")
            << QList<DrawRecord>{record(2024, 10, 1, {}), record(2024, 11, 1, {}), record(2024, 11, 2, {})}
            << 3 << 2024 << 12;
        // Draw 601 takes up a slot but not a number in the sequence: the count goes on from 12 to
        // 13, not to 602.
        QTest::newRow("after an extraordinary draw")
            << QList<DrawRecord>{record(2024, 12, 1, {}), record(2024, 601, 1, {})} << 2 << 2024 << 13;
        QTest::newRow("after the New Year draw")
            << QList<DrawRecord>{record(2024, 50, 1, {}), record(2024, 999, 1, {})} << 2 << 2024 << 51;
        // The year comes from the last record, 2024, whose only draw is 999. Draw 100 belongs to
        // 2023, so the count starts at 1 and not at 101.
        QTest::newRow("a new year counts from 1")
            << QList<DrawRecord>{record(2023, 100, 1, {}), record(2024, 999, 1, {})} << 2 << 2024 << 1;
        // The new slot follows the last occupied one: slot 3 gives slot 4, and the gaps at 1 and 2
        // are not offered.
        QTest::newRow("empty slots below the last record")
            << QList<DrawRecord>{record(2020, 5, 1, {}), gap, gap, record(2020, 6, 1, {})} << 4 << 2020 << 7;
    }

    void nextProposesTheNextRegularDraw() {
        QFETCH(QList<DrawRecord>, records);
        QTemporaryDir folder;
        std::map<int, DrawRecord> bySlot;
        for (int i = 0; i < records.size(); ++i)
            bySlot[i] = records[i];
        writeFile(folder.path(), File649, imageOf(bySlot));
        RunState state = startedOn(folder.path());
        // Leaves the last record, where start-up put the editor, so the proposal cannot depend on
        // standing there. Showing slot 0 also makes it the remembered slot.
        state.Editor.Slot.setPosition(0);
        ShowEditorSlot(state, GameKind::Game649);

        QVERIFY(ProposeNextRecord(state, GameKind::Game649));
        // QTEST reads the column with the type of the value given, so the cast has to match the
        // `int` of addColumn.
        QTEST(int(state.Editor.Slot.position()), "slot");
        QTEST(int(state.Editor.Year.position()), "year");
        QTEST(int(state.Editor.Draw.position()), "draw");
        QCOMPARE(state.Editor.Drawing.position(), 1);
        QVERIFY(state.Editor.StoreEnabled && !state.Editor.DeleteEnabled);
        QCOMPARE(state.rememberedSlot(GameKind::Game649), state.Editor.Slot.position());
    }

    void nextOnAnEmptyOrFullArchive() {
        QTemporaryDir folder;
        // One record in the last slot is enough to count as full, although every slot below it is
        // empty.
        writeFile(folder.path(), File642,
                  imageOf({{SlotCapacity - 1, record(2020, 1, 1, {1, 2, 3, 4, 5, 6})}}));
        RunState state = startedOn(folder.path());

        QVERIFY(ProposeNextRecord(state, GameKind::Game649)); // no file: the first slot
        QCOMPARE(state.Editor.Slot.position(), 0);
        QCOMPARE(state.Editor.Draw.position(), 1);

        SelectGame(state, GameKind::Game642);
        // An empty slot in the middle, away from the last record, so that a refused proposal that
        // still moved the editor would show.
        state.Editor.Slot.setPosition(7);
        ShowEditorSlot(state, GameKind::Game642);
        const EditorState before = state.Editor;
        QVERIFY(!ProposeNextRecord(state, GameKind::Game642)); // no slot after the last one
        QCOMPARE(state.Editor.Slot, before.Slot);
        QCOMPARE(state.Editor.Draw, before.Draw);
    }

    void undoRestoresTheDeletedRecord() {
        QTemporaryDir folder;
        const QByteArray original = imageOf(occupiedRange(0, 9));
        writeFile(folder.path(), File649, original);
        RunState state = startedOn(folder.path());
        state.Editor.Slot.setPosition(4);
        ShowEditorSlot(state, GameKind::Game649);

        const std::optional<DeletedRecord> deleted = RecordAtEditorSlot(state, GameKind::Game649);
        QVERIFY(deleted);
        QCOMPARE(DeleteEditorSlot(state, GameKind::Game649, folder.path()).Outcome, EditOutcome::Done);
        QVERIFY(!RecordAtEditorSlot(state, GameKind::Game649));
        // Shows that the delete reached the file; without this the comparison with `original`
        // after the undo would prove nothing.
        QVERIFY(readFile(folder.path(), File649) != original);

        // Moves the editor off slot 4, so the undo has to take the slot from the deleted record
        // and bring the editor back to it.
        state.Editor.Slot.setPosition(9);
        ShowEditorSlot(state, GameKind::Game649);
        const EditResult undone = UndoDelete(state, *deleted, folder.path());
        QCOMPARE(undone.Outcome, EditOutcome::Done);
        QCOMPARE(undone.Output, QStringList{QStringLiteral("Изтритият запис беше възстановен")});
        QCOMPARE(readFile(folder.path(), File649), original);
        QCOMPARE(state.Editor.Slot.position(), 4);
        QVERIFY(!state.Editor.StoreEnabled && state.Editor.DeleteEnabled);
        QCOMPARE(state.Editor.Numbers[0], QStringLiteral("1"));
    }

    // Another program stored a record into the slot since the delete: it stays.
    void undoKeepsARecordStoredSinceTheDelete() {
        QTemporaryDir folder;
        writeFile(folder.path(), File649, imageOf(occupiedRange(0, 9)));
        RunState state = startedOn(folder.path());
        const DeletedRecord deleted = deleteSlot649(state, folder.path(), 4);

        std::map<int, DrawRecord> others = occupiedRange(0, 9);
        others[4] = record(2001, 44, 2, {7, 8, 9, 10, 11, 12});
        // Written after the delete, so memory still has slot 4 empty while the file has it filled;
        // only a look at the file can tell the undo.
        writeFile(folder.path(), File649, imageOf(others));
        const EditResult undone = UndoDelete(state, deleted, folder.path());
        QCOMPARE(undone.Outcome, EditOutcome::Refused);
        QCOMPARE(readFile(folder.path(), File649), imageOf(others));
        QVERIFY(!state.archive(GameKind::Game649).Slots[4].isOccupied());
    }

    // The record goes back into its own game; the editor stays where it is in the selected one.
    void undoAfterAGameSwitch() {
        QTemporaryDir folder;
        writeFile(folder.path(), File649, imageOf(occupiedRange(0, 9)));
        writeFile(folder.path(), File642, imageOf(occupiedRange(0, 4)));
        RunState state = startedOn(folder.path());
        // Slot 9 is the last record, so the count of 6/49 drops with the delete and must be back
        // at 10 after the undo.
        const DeletedRecord deleted = deleteSlot649(state, folder.path(), 9);

        SelectGame(state, GameKind::Game642);
        state.Editor.Slot.setPosition(2);
        ShowEditorSlot(state, GameKind::Game642);
        QCOMPARE(UndoDelete(state, deleted, folder.path()).Outcome, EditOutcome::Done);
        QCOMPARE(state.archive(GameKind::Game649).RecordCount, 10);
        QCOMPARE(readFile(folder.path(), File649), imageOf(occupiedRange(0, 9)));
        QCOMPARE(state.Editor.Slot.position(), 2);
        // A recount alone would set this to 4, the last record of 6/42; slot 2 has to survive the
        // undo in the other game.
        QCOMPARE(state.rememberedSlot(GameKind::Game642), 2);
        QCOMPARE(state.StatusTexts[0], QStringLiteral("6/49   10 записа"));
    }
};

QTEST_GUILESS_MAIN(TestNextAndUndo)
#include "test_next_and_undo.moc"
