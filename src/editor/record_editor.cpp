// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's fields and the record they make.
#include "editor/record_editor.h"

#include "base/decimal_text.h"

namespace kavro {

// The message quotes the text as typed, so the user can see which field is wrong.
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

// Fills the panel from a record. `emptyYear` is used only when the record is unoccupied, in place
// of the year it holds.
void ShowRecordInEditor(EditorState& editor, const DrawRecord& record, quint16 emptyYear) {
    editor.Year.setPosition(record.Year);
    editor.Draw.setPosition(record.DrawNo);
    editor.Drawing.setPosition(record.DrawingNo);
    for (int i = 0; i < NumberFieldCount; ++i)
        editor.Numbers[i] = QString::number(record.Numbers[i]);

    // The two buttons are always opposites: an occupied record can be deleted but not stored over,
    // so changing one means deleting it first.
    editor.StoreEnabled = !record.isOccupied();
    editor.DeleteEnabled = record.isOccupied();
    // This must follow the first setting of the year, which it overrides.
    if (!record.isOccupied())
        editor.Year.setPosition(emptyYear);
}

// Fails in two ways: text that is not a whole number throws NotAnInteger, while a whole number
// outside the game's range gives nullopt.
std::optional<DrawRecord> RecordFromEditor(const EditorState& editor, GameKind game) {
    const GameInfo& info = gameInfo(game);
    std::array<qint32, NumberFieldCount> numbers{};
    // Only the fields this game uses are read. The others keep their 0, whatever is typed in them.
    for (int i = 0; i < info.NumbersPerDrawing; ++i) {
        const std::optional<qint32> number = TextToInteger(editor.Numbers[i]);
        if (!number)
            throw NotAnInteger(editor.Numbers[i]);
        numbers[i] = *number;
    }
    // A separate pass, so bad text takes precedence: in 6/49, "50" followed by "abc" throws
    // instead of returning nullopt for the 50.
    for (int i = 0; i < info.NumbersPerDrawing; ++i) {
        if (numbers[i] < 1 || numbers[i] > info.HighestNumber)
            return std::nullopt;
    }

    DrawRecord record;
    record.Year = quint16(editor.Year.position());
    record.DrawNo = quint16(editor.Draw.position());
    record.DrawingNo = quint16(editor.Drawing.position());
    for (int i = 0; i < NumberFieldCount; ++i)
        record.Numbers[i] = quint16(numbers[i]); // a five-number game stores 0 in the sixth word
    return record;
}

} // namespace kavro
