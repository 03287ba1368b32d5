// SPDX-License-Identifier: GPL-3.0-or-later
// What the record editor asks before a store, which number fields it marks as not stored, and the way to
// a record by its draw and year.
#include "session/editor_questions.h"
#include "session/start_up.h"
#include "support/archive_fixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kavro;
using namespace kavro::test;

// Checks the questions asked before a store, the marks on changed number fields and the jump to a
// typed draw, all against an archive read from disk. The tests are table-driven: started writes
// 649.dat into a temporary folder and runs start-up on it, editAt then puts the editor on a slot
// with typed texts, and one call is compared with the row's expected value. That order matters,
// since the calls weigh the editor's fields against the archives held in the run state. GameKind
// is registered as a metatype because it serves as a test column.
Q_DECLARE_METATYPE(kavro::GameKind)

namespace {

// 6/49 holds slots 0..9 (year 2000, draw = slot, drawing 1) and slot 10: draw 98/2026, drawings 1 and 2
// in slots 10 and 11; 6/42 and 5/35 are empty.
RunState started(const QTemporaryDir& folder) {
    std::map<int, DrawRecord> records = occupiedRange(0, 9);
    records[10] = record(2026, 98, 1, {1, 2, 3, 4, 5, 6});
    records[11] = record(2026, 98, 2, {7, 8, 9, 10, 11, 12});
    writeFile(folder.path(), QStringLiteral("649.dat"), imageOf(records));
    RunState state;
    // The editor is set before start-up runs; assigning it afterwards would throw away whatever
    // start-up had put in it.
    state.Editor = EditorState(QDate(2026, 12, 15));
    RunStartUp(state, QDir(folder.path()));
    return state;
}

// Writes the fields directly and does not show the slot, so the typed texts stay as the row gives
// them even where the slot holds a record. A list shorter than the fields is filled up with "0":
// an empty list gives six zeros.
void editAt(RunState& state, GameKind game, int slot, const QStringList& numbers) {
    state.SelectedGame = game;
    state.Editor.Slot.setPosition(qint16(slot));
    for (int i = 0; i < NumberFieldCount; ++i)
        state.Editor.Numbers[i] = numbers.value(i, QStringLiteral("0"));
}

} // namespace

class TestEditorQuestions : public QObject {
    Q_OBJECT

private slots:
    void questionsBeforeAStore_data() {
        QTest::addColumn<GameKind>("game");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QStringList>("questions");
        const QString repeated5 = QStringLiteral("Числото 5 се повтаря. Да се запише ли така?");
        // The last record is in slot 11 and the target is 15, so slots 12 to 14 would be skipped.
        const QString gap =
            QStringLiteral("Последният запис на 6/49 е на място 11. Записът ще бъде на място 15, "
                           "а местата от 12 до 14 ще останат празни. Да се запише ли там?");
        const QStringList six = {"1", "2", "3", "4", "5", "6"};
        const QStringList fiveTwice = {"5", "5", "11", "35", "40", "41"};
        QTest::newRow("next slot") << GameKind::Game649 << 12 << six << QStringList{};
        QTest::newRow("repeated number") << GameKind::Game649 << 12 << fiveTwice << QStringList{repeated5};
        // The equal numbers stand in the first and the sixth field, so comparing neighbours alone
        // would miss them.
        QTest::newRow("repeated, far apart")
            << GameKind::Game649 << 12 << QStringList{"7", "1", "2", "3", "4", "7"}
            << QStringList{QStringLiteral("Числото 7 се повтаря. Да се запише ли така?")};
        QTest::newRow("beyond the first empty slot") << GameKind::Game649 << 15 << six << QStringList{gap};
        // From 11 to 13 just slot 12 is skipped, which needs the singular wording.
        QTest::newRow("one slot between")
            << GameKind::Game649 << 13 << six
            << QStringList{
                   QStringLiteral("Последният запис на 6/49 е на място 11. Записът ще бъде на място 13, "
                                  "а мястото 12 ще остане празно. Да се запише ли там?")};
        QTest::newRow("both, in order")
            << GameKind::Game649 << 15 << fiveTwice << QStringList{repeated5, gap};
        // With no record there is no last slot to name, and the gap is counted from slot 0.
        QTest::newRow("empty archive")
            << GameKind::Game642 << 3 << six
            << QStringList{
                   QStringLiteral("Архивът на 6/42 няма записи. Записът ще бъде на място 3, а местата "
                                  "от 0 до 2 ще останат празни. Да се запише ли там?")};
        QTest::newRow("5/35: the hidden sixth field is not read")
            << GameKind::Game535 << 0 << QStringList{"1", "2", "3", "4", "5", "5"} << QStringList{};
        // 50 is out of range for 6/49. The repeat and the gap would both raise a question, but
        // neither is asked for a store that cannot happen.
        QTest::newRow("a store that is refused asks nothing")
            << GameKind::Game649 << 15 << QStringList{"50", "50", "3", "4", "5", "6"} << QStringList{};
    }

    void questionsBeforeAStore() {
        QFETCH(GameKind, game);
        QFETCH(int, slot);
        QFETCH(QStringList, numbers);
        QTemporaryDir folder;
        RunState state = started(folder);
        editAt(state, game, slot, numbers);
        QTEST(QuestionsBeforeStore(state, game), "questions");
    }

    void changedNumbersOfAStoredRecordAreMarked_data() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QList<bool>>("unstored");
        QTest::newRow("as stored") << 10 << QStringList{"1", "2", "3", "4", "5", "6"}
                                   << QList<bool>{false, false, false, false, false, false};
        // Fields are compared by value, not as text: "01" equals the stored 1.
        QTest::newRow("leading zero is the same number")
            << 10 << QStringList{"01", "2", "3", "4", "5", "6"}
            << QList<bool>{false, false, false, false, false, false};
        QTest::newRow("two changed") << 10 << QStringList{"1", "9", "3", "4", "5", "16"}
                                     << QList<bool>{false, true, false, false, false, true};
        // A text that cannot be read as a number counts as changed; it must not throw here, unlike
        // in a store.
        QTest::newRow("not a number, empty") << 10 << QStringList{"x", "", "3", "4", "5", "6"}
                                             << QList<bool>{true, true, false, false, false, false};
        // Slot 20 lies past the last record, so there are no stored numbers to differ from.
        QTest::newRow("an empty slot marks nothing") << 20 << QStringList{"1", "9", "3", "4", "5", "16"}
                                                     << QList<bool>{false, false, false, false, false, false};
    }

    void changedNumbersOfAStoredRecordAreMarked() {
        QFETCH(int, slot);
        QFETCH(QStringList, numbers);
        QFETCH(QList<bool>, unstored);
        QTemporaryDir folder;
        RunState state = started(folder);
        editAt(state, GameKind::Game649, slot, numbers);
        const std::array<bool, NumberFieldCount> marked = UnstoredNumberFields(state, GameKind::Game649);
        QCOMPARE(QList<bool>(marked.begin(), marked.end()), unstored);
    }

    void goesToARecordByDrawAndYear_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("slot"); // -1: the editor stays where it was
        QTest::addColumn<QString>("said");
        QTest::newRow("draw/year") << "98/2026" << 10 << "";
        QTest::newRow("with the drawing, spaces") << " 98 / 2026 / 2 " << 11 << "";
        QTest::newRow("an older year") << "7/2000" << 7 << "";
        QTest::newRow("not held") << "99/2026" << -1 << "Тираж 99/2026 няма в архива на 6/49";
        // Draw 98/2026 is held with drawings 1 and 2, so the refusal has to name the drawing as
        // well.
        QTest::newRow("drawing not held")
            << "98/2026/3" << -1 << "Тираж 98/2026, теглене 3 няма в архива на 6/49";
        QTest::newRow("not a draw") << "2026" << -1
                                    << "„2026“ не е тираж и година, например 98/2026 или 98/2026/2";
    }

    void goesToARecordByDrawAndYear() {
        QFETCH(QString, typed);
        QFETCH(int, slot);
        QFETCH(QString, said);
        QTemporaryDir folder;
        RunState state = started(folder);
        // Slot 3 is no row's target, so a jump and a refusal cannot be mistaken for each other.
        // The six zeros make sure that the number checked below came from the record.
        editAt(state, GameKind::Game649, 3, {});
        const std::optional<QString> answer = GoToDraw(state, GameKind::Game649, typed);
        // No answer means the jump succeeded; it is compared as an empty text.
        QCOMPARE(answer.value_or(QString()), said);
        QCOMPARE(int(state.Editor.Slot.position()), slot < 0 ? 3 : slot);
        if (slot >= 0) {
            QVERIFY(state.Editor.DeleteEnabled);
            QCOMPARE(state.Editor.Numbers[0],
                     QString::number(state.archive(GameKind::Game649).Slots[slot].Numbers[0]));
            QCOMPARE(int(state.rememberedSlot(GameKind::Game649)), slot);
        }
    }
};

QTEST_GUILESS_MAIN(TestEditorQuestions)
#include "test_editor_questions.moc"
