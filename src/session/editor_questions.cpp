// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's questions and notes, and finding a record by draw and year.
#include "session/editor_questions.h"

#include "base/decimal_text.h"
#include "editor/record_editor.h"
#include "session/editor_commands.h"

#include <QRegularExpression>

namespace kavro {

namespace {

// Checks the editor's typed record before a store and moves the editor to a drawing named by text.
// The questions and the field marks read the run state without changing it; GoToDraw alone changes
// it, through the slot spinner and ShowEditorSlot. Slots are taken from the spinner, which must
// therefore stand on the slot in question.
std::optional<int> repeatedNumber(const DrawRecord& record, GameKind game) {
    const int count = gameInfo(game).NumbersPerDrawing;
    // Each number is compared with those before it, so 3,7,9,7,3,1 gives 7 (i = 3, j = 1); the
    // later repeat of 3 is not reported.
    for (int i = 1; i < count; ++i) {
        for (int j = 0; j < i; ++j) {
            if (record.Numbers[i] == record.Numbers[j])
                return record.Numbers[i];
        }
    }
    return std::nullopt;
}

// Slots between the last record and `slot` stay empty after a store there.
std::optional<QString> gapQuestion(const GameArchive& archive, GameKind game, int slot) {
    // RecordCount is one past the last occupied slot, so storing exactly there appends and leaves
    // no gap.
    const int firstEmpty = archive.RecordCount;
    if (slot <= firstEmpty)
        return std::nullopt;
    // With RecordCount 5, slot 6 leaves place 5 empty and slot 8 leaves places 5 to 7.
    const QString left =
        slot - 1 == firstEmpty
            ? QStringLiteral("мястото %1 ще остане празно").arg(firstEmpty)
            : QStringLiteral("местата от %1 до %2 ще останат празни").arg(firstEmpty).arg(slot - 1);
    const QString last = firstEmpty == 0 ? QStringLiteral("Архивът на %1 няма записи.").arg(gameLabel(game))
                                         : QStringLiteral("Последният запис на %1 е на място %2.")
                                               .arg(gameLabel(game))
                                               .arg(firstEmpty - 1);
    return QStringLiteral("%1 Записът ще бъде на място %2, а %3. Да се запише ли там?")
        .arg(last)
        .arg(slot)
        .arg(left);
}

} // namespace

QStringList QuestionsBeforeStore(const RunState& state, GameKind game) {
    const std::optional<DrawRecord> typed = RecordFromEditor(state.Editor, game);
    // SaveEditorSlot refuses such a record by the same check, so there is nothing to ask.
    if (!typed)
        return {};
    QStringList questions;
    if (const std::optional<int> repeated = repeatedNumber(*typed, game))
        questions << QStringLiteral("Числото %1 се повтаря. Да се запише ли така?").arg(*repeated);
    if (const std::optional<QString> gap =
            gapQuestion(state.archive(game), game, state.Editor.Slot.position()))
        questions << *gap;
    return questions;
}

std::array<bool, NumberFieldCount> UnstoredNumberFields(const RunState& state, GameKind game) {
    std::array<bool, NumberFieldCount> unstored{};
    const DrawRecord& record = state.archive(game).Slots[state.Editor.Slot.position()];
    if (!record.isOccupied())
        return unstored;
    // Fields beyond the game's count keep false; a text that is no whole number counts as
    // unstored.
    for (int i = 0; i < gameInfo(game).NumbersPerDrawing; ++i) {
        const std::optional<qint32> typed = TextToInteger(state.Editor.Numbers[i]);
        unstored[i] = !typed || *typed != record.Numbers[i];
    }
    return unstored;
}

QString StoredRecordNote() {
    return QStringLiteral("Този запис вече е записан. Преди да го промените, трябва първо да го изтриете.");
}

std::optional<DrawReference> ReadDrawReference(const QString& text) {
    // The digit limits keep the later toInt calls within range: 98/2026/2 is taken, 98/26 is not.
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*(\d{1,3})\s*/\s*(\d{4})\s*(?:/\s*(\d))?\s*$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    DrawReference reference{match.captured(1).toInt(), match.captured(2).toInt(), std::nullopt};
    // Without this test a missing third part would become drawing 0 instead of leaving the drawing
    // open.
    if (match.hasCaptured(3))
        reference.Drawing = match.captured(3).toInt();
    return reference;
}

// Returns nullopt on success and the message otherwise, with the state untouched. Without a
// drawing number the lowest matching slot wins.
std::optional<QString> GoToDraw(RunState& state, GameKind game, const QString& text) {
    const std::optional<DrawReference> reference = ReadDrawReference(text);
    if (!reference)
        return QStringLiteral("„%1“ не е тираж и година, например 98/2026 или 98/2026/2").arg(text.trimmed());
    const GameArchive& archive = state.archive(game);
    for (int slot = 0; slot < archive.RecordCount; ++slot) {
        const DrawRecord& record = archive.Slots[slot];
        if (record.isOccupied() && record.Year == reference->Year && record.DrawNo == reference->Draw &&
            (!reference->Drawing || record.DrawingNo == *reference->Drawing)) {
            // The spinner moves first because ShowEditorSlot reads the slot from it.
            state.Editor.Slot.setPosition(qint16(slot));
            ShowEditorSlot(state, game);
            return std::nullopt;
        }
    }
    const QString drawing =
        reference->Drawing ? QStringLiteral(", теглене %1").arg(*reference->Drawing) : QString();
    return QStringLiteral("Тираж %1/%2%3 няма в архива на %4")
        .arg(reference->Draw)
        .arg(reference->Year)
        .arg(drawing, gameLabel(game));
}

} // namespace kavro
