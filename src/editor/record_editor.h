// The record editor: shows the slot under the slot spinner, stores the typed record into an empty
// slot and deletes a stored one. Every store and delete rewrites the game's file at once.
#pragma once

#include "archive/run_state.h"

#include <QDir>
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

enum class EditOutcome {
    Done,     // stored or deleted, and saved
    Refused,  // a number out of range: nothing changed
    NotSaved, // changed in memory, but the file could not be written
};

struct EditResult {
    EditOutcome Outcome = EditOutcome::Done;
    std::optional<QStringList> Output; // the output area's new lines; none: it keeps its text
};

// The seven lines that opening the editor writes.
QStringList EditorHelpText();

// Loads the slot at the slot spinner into the editor's spinners and fields, remembers it for the game
// and enables "Запиши" on an empty slot, "Изтрий" on an occupied one. An empty slot shows the game's
// highest year, draw 0, drawing 1 and "0" in every number field.
void ShowEditorSlot(RunState& state, GameKind game);

// Stores the editor's fields into the slot at the slot spinner and saves the game's file in `folder`.
// Every field is converted before any is tested: a field that is not a number throws NotAnInteger.
EditResult SaveEditorSlot(RunState& state, GameKind game, const QDir& folder);

// Empties the slot at the slot spinner, shows it, and saves the game's file in `folder` last.
EditResult DeleteEditorSlot(RunState& state, GameKind game, const QDir& folder);

} // namespace kavro
