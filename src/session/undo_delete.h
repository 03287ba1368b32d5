// SPDX-License-Identifier: GPL-3.0-or-later
// One level of undo for the record editor's delete: the record deleted last goes back into its slot.
#pragma once

#include "session/editor_commands.h"
#include "session/run_state.h"

#include <QDir>

#include <optional>

namespace kavro {

struct DeletedRecord {
    GameKind Game = GameKind::Game649;
    qint16 Slot = 0;
    DrawRecord Record;
};

// What a delete of the editor's current slot would take away; none when the slot is empty.
std::optional<DeletedRecord> RecordAtEditorSlot(const RunState& state, GameKind game);

// Stores `deleted` back into its slot through the same save as every edit. The file's slot must still
// be empty: a record stored there since is kept and the undo refused. When the game is the selected
// one, the editor moves to the restored slot.
EditResult UndoDelete(RunState& state, const DeletedRecord& deleted, const QDir& folder);

} // namespace kavro
