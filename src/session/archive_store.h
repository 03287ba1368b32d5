// SPDX-License-Identifier: GPL-3.0-or-later
// The three archives together: loading them all, recounting them, and the status texts.
#pragma once

#include "session/run_state.h"

#include <QDir>
#include <QString>
#include <QStringList>

namespace kavro {

// The status-bar text of a game: "6/49   4312 записа".
QString StatusText(GameKind game, quint16 recordCount);

// Recomputes every game's RecordCount, puts every game that holds a record on its last occupied
// slot as its remembered slot, and rewrites the three status texts.
void RecountArchives(RunState& state);

// Loads the three files of `folder` afresh, in game order, then recounts and counts the records that
// are no drawings: what the files hold now, whatever the state held before.
void LoadAllArchives(RunState& state, const QDir& folder);

// One line for each archive of `folder` that holds records that are no drawings of its game, naming the
// file and the count, then a line that says what that means; none for sound archives.
QStringList ForeignRecordNotices(const RunState& state, const QDir& folder);

} // namespace kavro
