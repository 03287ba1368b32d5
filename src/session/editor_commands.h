// SPDX-License-Identifier: GPL-3.0-or-later
// The record editor's commands over the run state: show a slot, store the typed record into an empty
// slot, delete a stored one. Every store and delete writes the game's file at once.
#pragma once

#include "editor/record_editor.h"
#include "session/run_state.h"

#include <QDir>
#include <QStringList>

#include <optional>

namespace kavro {

enum class EditOutcome {
    Done,     // stored or deleted, and saved
    Refused,  // a number out of range: nothing changed
    NotSaved, // the file could not be written or was changed meanwhile: nothing was saved
};

struct EditResult {
    EditOutcome Outcome = EditOutcome::Done;
    std::optional<QStringList> Output; // the output area's new lines; none: it keeps its text
};

// Loads the slot at the slot spinner into the editor and remembers it for the game. An empty slot
// proposes the archive's highest year.
void ShowEditorSlot(RunState& state, GameKind game);

// Stores the editor's fields into the slot at the slot spinner and saves the game's file in `folder`.
// A field that is not a number throws NotAnInteger.
EditResult SaveEditorSlot(RunState& state, GameKind game, const QDir& folder);

// Empties the slot at the slot spinner, shows it, and saves the game's file in `folder` last; a delete
// says so in the output, so no earlier "added" line is left standing.
EditResult DeleteEditorSlot(RunState& state, GameKind game, const QDir& folder);

} // namespace kavro
