// SPDX-License-Identifier: GPL-3.0-or-later
// Record counts and status texts of the three archives.
#include "session/archive_store.h"

#include "archive/archive_files.h"

namespace kavro {

QString StatusText(GameKind game, quint16 recordCount) {
    return gameLabel(game) + QStringLiteral("   ") + QString::number(recordCount) + QStringLiteral(" записа");
}

void RecountArchives(RunState& state) {
    for (GameKind game : AllGames) {
        GameArchive& archive = state.archive(game);
        RecountRecords(archive);
        if (archive.RecordCount > 0)
            state.rememberedSlot(game) = qint16(archive.RecordCount - 1);
    }
    for (GameKind game : AllGames)
        state.StatusTexts[gameIndex(game)] = StatusText(game, state.archive(game).RecordCount);
}

void LoadAllArchives(RunState& state, const QDir& folder) {
    // Each archive is read over in full, so the slots it already has are used again.
    for (GameKind game : AllGames)
        LoadArchive(state.archive(game), game, folder);
    RecountArchives(state);
}

} // namespace kavro
