// SPDX-License-Identifier: GPL-3.0-or-later
// What the record editor asks or says before it changes anything: a repeated number, a store that
// leaves empty slots behind the last record, number fields that no longer show the stored record, and
// the way to a record by its draw and year.
#pragma once

#include "session/run_state.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace kavro {

// The questions to put, in order, before the editor's fields are stored into the slot at the slot
// spinner; every one must be answered yes. None when the store would be refused anyway. A field that
// is not a number throws NotAnInteger, as the store does.
QStringList QuestionsBeforeStore(const RunState& state, GameKind game);

// Per number field: true where the editor shows a stored record and the field no longer holds that
// record's number ("07" holds 7). All false on an empty slot, and for the hidden sixth field of a
// five-number game.
std::array<bool, NumberFieldCount> UnstoredNumberFields(const RunState& state, GameKind game);

// Said when the user asks to store over a stored record.
QString StoredRecordNote();

struct DrawReference {
    int Draw = 0;
    int Year = 0;
    std::optional<int> Drawing; // none: the first drawing of the draw held
};

// "98/2026" (draw/year) or "98/2026/2" (with the drawing); spaces around the parts are allowed.
std::optional<DrawReference> ReadDrawReference(const QString& text);

// Moves the editor to the first slot of the game holding the draw and shows it. Returns the line to
// show when the text names no draw or the archive does not hold it; none when the editor moved.
std::optional<QString> GoToDraw(RunState& state, GameKind game, const QString& text);

} // namespace kavro
