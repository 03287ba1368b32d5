// SPDX-License-Identifier: GPL-3.0-or-later
// The record editor's fields: what a slot shows in them, and the record that the typed fields make.
#pragma once

#include "archive/game_archive.h"
#include "archive/game_info.h"
#include "editor/editor_state.h"

#include <QStringList>

#include <optional>
#include <stdexcept>

namespace kavro {

// A number field whose text is not a whole number. The store ends without storing anything and the
// output keeps its text; the message names the text.
class NotAnInteger : public std::runtime_error {
public:
    explicit NotAnInteger(const QString& text);
};

// The seven lines that opening the editor writes.
QStringList EditorHelpText();

// Loads `record` into the editor's spinners and fields and enables "Запиши" on an empty slot,
// "Изтрий" on an occupied one. An empty slot shows `emptyYear`, draw 0, drawing 1 and "0" in every
// number field.
void ShowRecordInEditor(EditorState& editor, const DrawRecord& record, quint16 emptyYear);

// The record that the editor's spinners and fields describe. Every field is converted before any is
// tested: a field that is not a number throws NotAnInteger; a number out of the game's range gives none.
std::optional<DrawRecord> RecordFromEditor(const EditorState& editor, GameKind game);

} // namespace kavro
