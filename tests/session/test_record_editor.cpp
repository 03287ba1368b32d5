// SPDX-License-Identifier: GPL-3.0-or-later
// The record editor over the run state: showing a slot, storing and deleting with the file rewritten
// at once, the refusals, and the remembered slots that follow a change.
#include "archive/archive_files.h"
#include "session/archive_store.h"
#include "session/editor_commands.h"
#include "session/start_up.h"
#include "support/archive_fixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kavro;
using namespace kavro::test;

Q_DECLARE_METATYPE(kavro::GameKind)

namespace {

const QString File649 = QStringLiteral("649.dat");

// A run state after start-up on `folder`, with the editor's year spinner reaching `today`'s year.
RunState startedOn(const QDir& folder, QDate today = QDate(2026, 12, 15)) {
    RunState state;
    state.Editor = EditorState(today);
    RunStartUp(state, folder);
    return state;
}

void typeNumbers(RunState& state, const QStringList& texts) {
    for (int i = 0; i < NumberFieldCount; ++i)
        state.Editor.Numbers[i] = i < texts.size() ? texts[i] : QString();
}

void goToSlot(RunState& state, int slot) {
    state.Editor.Slot.setPosition(slot);
    ShowEditorSlot(state, state.SelectedGame);
}

// The file holds exactly the slots in memory.
void verifyFileMatches(const RunState& state, const QDir& folder, GameKind game) {
    QCOMPARE(readFile(folder, QString::fromLatin1(gameInfo(game).FileName)),
             archiveImage(state.archive(game)));
}

} // namespace

class TestRecordEditor : public QObject {
    Q_OBJECT

private slots:
    void yearSpinnerReachesTheCurrentYear() {
        QCOMPARE(EditorState(QDate(2031, 1, 1)).Year, Spinner(1958, 2031, 2011));
        QCOMPARE(EditorState(QDate(2015, 6, 1)).Year, Spinner(1958, 2020, 2011));
    }

    // An empty slot shows the archive's highest year within the year spinner's bounds.
    void emptySlotShowsDefaults_data() {
        QTest::addColumn<int>("highestYear"); // 0: no record
        QTest::addColumn<int>("shownYear");
        QTest::newRow("no record") << 0 << 1958;
        QTest::newRow("2021") << 2021 << 2021;
        QTest::newRow("after this year") << 2099 << 2026;
    }

    void emptySlotShowsDefaults() {
        QFETCH(int, highestYear);
        QTemporaryDir folder;
        if (highestYear)
            writeFile(folder.path(), File649,
                      imageOf({{0, record(quint16(highestYear), 7, 2, {1, 2, 3, 4, 5, 6})}}));
        RunState state = startedOn(folder.path());
        goToSlot(state, 5);

        const EditorState& editor = state.Editor;
        QTEST(int(editor.Year.position()), "shownYear");
        QCOMPARE(int(editor.Draw.position()), 0);
        QCOMPARE(int(editor.Drawing.position()), 1);
        QCOMPARE(editor.Numbers, (std::array<QString, 6>{"0", "0", "0", "0", "0", "0"}));
        QVERIFY(editor.StoreEnabled && !editor.DeleteEnabled);
        QCOMPARE(int(state.rememberedSlot(GameKind::Game649)), 5);
        QCOMPARE(int(state.YearChooser.position()), highestYear);

        if (highestYear) {
            goToSlot(state, 0);
            QCOMPARE(int(editor.Draw.position()), 7);
            QCOMPARE(int(editor.Drawing.position()), 2);
            QCOMPARE(editor.Numbers[5], QStringLiteral("6"));
            QVERIFY(!editor.StoreEnabled && editor.DeleteEnabled);
        }
    }

    // Each row types into the number fields of an empty slot and stores.
    void storeTestsEveryField_data() {
        QTest::addColumn<GameKind>("game");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("outcome"); // "stored", "refused" or "not a number"

        const auto g649 = GameKind::Game649;
        const auto g642 = GameKind::Game642;
        const auto g535 = GameKind::Game535;
        QTest::newRow("unchanged zeros") << g649 << QStringList{"0", "0", "0", "0", "0", "0"} << "refused";
        QTest::newRow("6/49 takes 49") << g649 << QStringList{"1", "2", "3", "4", "5", "49"} << "stored";
        QTest::newRow("6/49 refuses 50") << g649 << QStringList{"1", "2", "3", "4", "5", "50"} << "refused";
        QTest::newRow("6/42 takes 42") << g642 << QStringList{"42", "2", "3", "4", "5", "6"} << "stored";
        QTest::newRow("6/42 refuses 43") << g642 << QStringList{"43", "2", "3", "4", "5", "6"} << "refused";
        QTest::newRow("5/35 takes 35") << g535 << QStringList{"1", "2", "3", "4", "35", "ab"} << "stored";
        QTest::newRow("5/35 refuses 36") << g535 << QStringList{"1", "2", "3", "4", "36", "1"} << "refused";
        QTest::newRow("-1") << g642 << QStringList{"1", "-1", "3", "4", "5", "6"} << "refused";
        QTest::newRow("letters") << g649 << QStringList{"1", "ab", "3", "4", "5", "6"} << "not a number";
        QTest::newRow("empty field") << g535 << QStringList{"1", "2", "3", "4", ""} << "not a number";
        QTest::newRow("lone sign") << g649 << QStringList{"1", "2", "-", "4", "5", "6"} << "not a number";
        QTest::newRow("a later letter wins over a range error")
            << g649 << QStringList{"50", "2", "3", "4", "5", "x"} << "not a number";
    }

    void storeTestsEveryField() {
        QFETCH(GameKind, game);
        QFETCH(QStringList, typed);
        QFETCH(QString, outcome);
        QTemporaryDir folder;
        RunState state = startedOn(folder.path());
        SelectGame(state, game);
        typeNumbers(state, typed);
        const RunState before = state;

        if (outcome == QLatin1String("not a number")) {
            QVERIFY_THROWS_EXCEPTION(NotAnInteger, SaveEditorSlot(state, game, folder.path()));
        } else {
            const EditResult result = SaveEditorSlot(state, game, folder.path());
            if (outcome == QLatin1String("refused")) {
                QCOMPARE(result.Outcome, EditOutcome::Refused);
                QCOMPARE(result.Output, QStringList{QStringLiteral("Въвели сте грешно число")});
            } else {
                QCOMPARE(result.Outcome, EditOutcome::Done);
                QCOMPARE(result.Output, QStringList{QStringLiteral("Записът беше добавен")});
                QCOMPARE(int(state.archive(game).RecordCount), 1);
                verifyFileMatches(state, folder.path(), game);
                return;
            }
        }
        // Refused: nothing stored, nothing written, the typed numbers kept.
        QCOMPARE(state.archive(game).Slots[0], before.archive(game).Slots[0]);
        QCOMPARE(state.Editor.Numbers, before.Editor.Numbers);
        QVERIFY(state.Editor.StoreEnabled);
        QVERIFY(!QFileInfo::exists(archiveFilePath(game, folder.path())));
    }

    // Numbers stored as typed: "07" is 7, repeats and order kept; 5/35 keeps 0 in the sixth word.
    void storeWritesTheFieldsAsTyped() {
        QTemporaryDir folder;
        RunState state = startedOn(folder.path());
        goToSlot(state, 0);
        state.Editor.Year.setPosition(2026);
        state.Editor.Draw.setPosition(99);
        state.Editor.Drawing.setPosition(2);
        typeNumbers(state, {"07", "7", " 49", "+3", "1", "2"});
        QCOMPARE(SaveEditorSlot(state, GameKind::Game649, folder.path()).Outcome, EditOutcome::Done);
        QCOMPARE(state.archive(GameKind::Game649).Slots[0], record(2026, 99, 2, {7, 7, 49, 3, 1, 2}));

        SelectGame(state, GameKind::Game535);
        typeNumbers(state, {"1", "2", "3", "4", "5", "9"});
        QCOMPARE(SaveEditorSlot(state, GameKind::Game535, folder.path()).Outcome, EditOutcome::Done);
        QCOMPARE(state.archive(GameKind::Game535).Slots[0].Numbers[5], quint16(0));
        verifyFileMatches(state, folder.path(), GameKind::Game535);
    }

    // After a store the slot shows as occupied; the counts, status, year chooser and remembered slots
    // follow; the file holds what memory holds.
    void storeBeyondTheLastRecordAndDeletes() {
        QTemporaryDir folder;
        writeFile(folder.path(), File649, imageOf(occupiedRange(0, 9, 2000)));
        writeFile(folder.path(), QStringLiteral("642.dat"), imageOf(occupiedRange(0, 4, 2000)));
        RunState state = startedOn(folder.path());
        SelectGame(state, GameKind::Game642);
        goToSlot(state, 2);
        SelectGame(state, GameKind::Game649);
        goToSlot(state, 20);
        state.Editor.Year.setPosition(2021);
        typeNumbers(state, {"1", "2", "3", "4", "5", "6"});
        QCOMPARE(SaveEditorSlot(state, GameKind::Game649, folder.path()).Outcome, EditOutcome::Done);

        GameArchive& archive = state.archive(GameKind::Game649);
        QCOMPARE(int(archive.RecordCount), 21);
        QVERIFY(!archive.Slots[15].isOccupied());
        QCOMPARE(state.StatusTexts[0], QStringLiteral("6/49   21 записа"));
        QCOMPARE(state.YearChooser, Spinner(2000, 2021, 2021)); // the empty slots between have no year
        QVERIFY(!state.Editor.StoreEnabled && state.Editor.DeleteEnabled);
        QCOMPARE(state.RememberedSlot, (std::array<qint16, 3>{20, 4, -1}));
        verifyFileMatches(state, folder.path(), GameKind::Game649);

        // Deleting a middle record leaves a gap and the count.
        goToSlot(state, 5);
        const EditResult middle = DeleteEditorSlot(state, GameKind::Game649, folder.path());
        QCOMPARE(middle.Outcome, EditOutcome::Done);
        QCOMPARE(middle.Output, QStringList{QStringLiteral("Записът беше изтрит")});
        QCOMPARE(int(archive.RecordCount), 21);
        QCOMPARE(archive.Slots[5], DrawRecord{});
        QVERIFY(state.Editor.StoreEnabled && !state.Editor.DeleteEnabled);
        QCOMPARE(int(state.Editor.Year.position()), 2021);
        verifyFileMatches(state, folder.path(), GameKind::Game649);

        // Deleting the last record brings the count down to the next record.
        goToSlot(state, 20);
        QCOMPARE(DeleteEditorSlot(state, GameKind::Game649, folder.path()).Outcome, EditOutcome::Done);
        QCOMPARE(int(archive.RecordCount), 10);
        QCOMPARE(state.YearChooser, Spinner(2000, 2000, 2000)); // slot 5, still a gap, has no year
        verifyFileMatches(state, folder.path(), GameKind::Game649);

        // Back on 6/42 the editor shows its last record, not slot 2 shown before.
        SelectGame(state, GameKind::Game642);
        QCOMPARE(int(state.Editor.Slot.position()), 4);
        SelectGame(state, GameKind::Game649);
        QCOMPARE(int(state.Editor.Slot.position()), 20);
    }

    void stepDiscardsTypedNumbers() {
        QTemporaryDir folder;
        writeFile(folder.path(), File649, imageOf(occupiedRange(0, 9)));
        RunState state = startedOn(folder.path());
        typeNumbers(state, {"9", "9"});
        goToSlot(state, 8);
        QCOMPARE(state.Editor.Numbers[0], QStringLiteral("1"));
        QCOMPARE(int(state.rememberedSlot(GameKind::Game649)), 8);
    }

    // A folder path that is a file: nothing can be written there, whoever runs the test.
    void failedSaveSavesNothing() {
        QTemporaryDir parent;
        writeFile(parent.path(), QStringLiteral("blocked"), QByteArray("x"));
        const QDir folder(parent.filePath(QStringLiteral("blocked")));
        RunState state = startedOn(folder);
        goToSlot(state, 3);
        typeNumbers(state, {"1", "2", "3", "4", "5", "6"});

        const EditResult stored = SaveEditorSlot(state, GameKind::Game649, folder);
        QCOMPARE(stored.Outcome, EditOutcome::NotSaved);
        QVERIFY(stored.Output && stored.Output->size() == 2);
        QVERIFY2(stored.Output->at(0).contains(QStringLiteral("Нищо не е записано")),
                 qPrintable(stored.Output->at(0)));
        QVERIFY2(stored.Output->at(1).contains(QStringLiteral("649.dat")), qPrintable(stored.Output->at(1)));
        QCOMPARE(int(state.archive(GameKind::Game649).RecordCount), 0); // what the file holds
        QVERIFY(state.Editor.StoreEnabled && !state.Editor.DeleteEnabled);
        QCOMPARE(state.Editor.Numbers[5], QStringLiteral("6")); // typed, ready to try again
    }

    // Another program changes the slot between start-up and the command: the command refuses, the
    // other program's change stays, and the state shows the file as it now is.
    void slotChangedMeanwhileIsRefused_data() {
        QTest::addColumn<bool>("store");   // else delete
        QTest::addColumn<int>("seenYear"); // 0: the slot was empty when shown
        QTest::addColumn<int>("fileYearMeanwhile");
        QTest::addColumn<bool>("refused");

        QTest::newRow("store, slot filled meanwhile") << true << 0 << 1999 << true;
        QTest::newRow("store, other slot filled meanwhile") << true << 0 << 0 << false;
        QTest::newRow("delete, record replaced meanwhile") << false << 2001 << 1999 << true;
        QTest::newRow("delete, record deleted meanwhile") << false << 2001 << 0 << true;
        QTest::newRow("delete, record as seen") << false << 2001 << 2001 << false;
    }

    void slotChangedMeanwhileIsRefused() {
        QFETCH(bool, store);
        QFETCH(int, seenYear);
        QFETCH(int, fileYearMeanwhile);
        QFETCH(bool, refused);

        const auto atSlot2 = [](int year) {
            std::map<int, DrawRecord> records = {{0, record(1990, 1, 1, {1, 2, 3, 4, 5, 6})}};
            if (year)
                records[2] = record(quint16(year), 2, 1, {7, 8, 9, 10, 11, 12});
            return records;
        };
        QTemporaryDir folder;
        writeFile(folder.path(), File649, imageOf(atSlot2(seenYear)));
        RunState state = startedOn(folder.path());
        goToSlot(state, 2);
        typeNumbers(state, {"1", "2", "3", "4", "5", "6"});
        std::map<int, DrawRecord> meanwhile = atSlot2(fileYearMeanwhile);
        meanwhile[9] = record(1995, 9, 1, {1, 2, 3, 4, 5, 6}); // another program's record elsewhere
        writeFile(folder.path(), File649, imageOf(meanwhile));

        const EditResult result = store ? SaveEditorSlot(state, GameKind::Game649, folder.path())
                                        : DeleteEditorSlot(state, GameKind::Game649, folder.path());
        QCOMPARE(result.Outcome, refused ? EditOutcome::NotSaved : EditOutcome::Done);
        if (refused) {
            QVERIFY(result.Output && result.Output->size() == 1);
            QVERIFY2(result.Output->at(0).contains(QStringLiteral("друга програма")),
                     qPrintable(result.Output->at(0)));
            QCOMPARE(readFile(folder.path(), File649), imageOf(meanwhile));
        }
        // The other program's record is kept in any case, and the state shows the file.
        QCOMPARE(readFile(folder.path(), File649).mid(9 * DrawRecordSize, DrawRecordSize),
                 recordBytes(meanwhile[9]));
        verifyFileMatches(state, folder.path(), GameKind::Game649);
        QCOMPARE(state.StatusTexts[0],
                 StatusText(GameKind::Game649, state.archive(GameKind::Game649).RecordCount));
        QCOMPARE(int(state.archive(GameKind::Game649).RecordCount), 10);
    }
};

QTEST_GUILESS_MAIN(TestRecordEditor)
#include "test_record_editor.moc"
