// The editor's three operations over the run state.
#include "editor/record_editor.h"

#include "archive/archive_files.h"
#include "archive/archive_store.h"
#include "archive/decimal_text.h"
#include "reports/year_view.h"

namespace kavro {

NotAnInteger::NotAnInteger(const QString& text)
    : std::runtime_error(QStringLiteral("„%1“ не е цяло число").arg(text).toStdString()) {}

QStringList EditorHelpText() {
    return {
        QStringLiteral("Редактор"),
        QStringLiteral("Попълнете правилно годината , тиража , тегленето и числата"),
        QStringLiteral("Всички номера на тиражи по-големи от 600 (например 601,602 и т.н.)"),
        QStringLiteral("означават извънредни тиражи на БСТ"),
        QStringLiteral("Новогодишните тиражи са с номер 999"),
        QStringLiteral("Преди да промените вече направен запис трябва първо да го изтриете"),
        QStringLiteral("Промените се записват веднага в базата данни"),
    };
}

void ShowEditorSlot(RunState& state, GameKind game) {
    EditorState& editor = state.Editor;
    const qint16 slot = editor.Slot.position();
    const DrawRecord& record = state.archive(game).Slots[slot];

    editor.Year.setPosition(record.Year);
    editor.Draw.setPosition(record.DrawNo);
    editor.Drawing.setPosition(record.DrawingNo);
    for (int i = 0; i < NumberFieldCount; ++i)
        editor.Numbers[i] = QString::number(record.Numbers[i]);
    state.rememberedSlot(game) = slot;

    editor.StoreEnabled = !record.isOccupied();
    editor.DeleteEnabled = record.isOccupied();
    if (!record.isOccupied()) {
        // A new record most likely belongs to the archive's latest year.
        UpdateYearRange(state, game);
        editor.Year.setPosition(state.YearChooser.upper());
    }
}

EditResult SaveEditorSlot(RunState& state, GameKind game, const QDir& folder) {
    const GameInfo& info = gameInfo(game);
    EditorState& editor = state.Editor;

    std::array<qint32, NumberFieldCount> numbers{};
    for (int i = 0; i < info.NumbersPerDrawing; ++i) {
        const std::optional<qint32> number = TextToInteger(editor.Numbers[i]);
        if (!number)
            throw NotAnInteger(editor.Numbers[i]);
        numbers[i] = *number;
    }
    for (int i = 0; i < info.NumbersPerDrawing; ++i) {
        if (numbers[i] < 1 || numbers[i] > info.HighestNumber)
            return {EditOutcome::Refused, QStringList{QStringLiteral("Въвели сте грешно число")}};
    }

    GameArchive& archive = state.archive(game);
    DrawRecord& record = archive.Slots[editor.Slot.position()];
    record.Year = quint16(editor.Year.position());
    record.DrawNo = quint16(editor.Draw.position());
    record.DrawingNo = quint16(editor.Drawing.position());
    for (int i = 0; i < NumberFieldCount; ++i)
        record.Numbers[i] = quint16(numbers[i]); // a five-number game stores 0 in the sixth word

    const SaveResult saved = SaveArchive(archive, game, folder);
    RecountArchives(state);
    UpdateYearRange(state, game);
    ShowEditorSlot(state, game);
    if (!saved) {
        return {
            EditOutcome::NotSaved,
            QStringList{QStringLiteral("Записът е добавен само в паметта: файлът не можа да бъде записан"),
                        saved.Error}};
    }
    return {EditOutcome::Done, QStringList{QStringLiteral("Записът беше добавен")}};
}

EditResult DeleteEditorSlot(RunState& state, GameKind game, const QDir& folder) {
    GameArchive& archive = state.archive(game);
    archive.Slots[state.Editor.Slot.position()] = DrawRecord{};
    RecountArchives(state);
    UpdateYearRange(state, game);
    ShowEditorSlot(state, game);

    const SaveResult saved = SaveArchive(archive, game, folder);
    if (!saved) {
        return {EditOutcome::NotSaved,
                QStringList{QStringLiteral("Записът е изтрит само в паметта: файлът не можа да бъде записан"),
                            saved.Error}};
    }
    return {EditOutcome::Done, std::nullopt};
}

} // namespace kavro
