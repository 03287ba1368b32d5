// SPDX-License-Identifier: GPL-3.0-or-later
// Undoing the last delete.
#include "session/undo_delete.h"

#include "archive/archive_files.h"
#include "session/archive_store.h"
#include "session/year_range.h"

namespace kavro {

std::optional<DeletedRecord> RecordAtEditorSlot(const RunState& state, GameKind game) {
    const qint16 slot = state.Editor.Slot.position();
    const DrawRecord& record = state.archive(game).Slots[slot];
    if (!record.isOccupied())
        return std::nullopt;
    return DeletedRecord{game, slot, record};
}

EditResult UndoDelete(RunState& state, const DeletedRecord& deleted, const QDir& folder) {
    const SaveResult saved = SaveArchiveChange(deleted.Game, folder, [&](GameArchive& current) {
        if (current.Slots[deleted.Slot].isOccupied())
            return QStringLiteral("Записът не беше възстановен: мястото му вече е заето от друг запис");
        current.Slots[deleted.Slot] = deleted.Record;
        return QString();
    });
    if (saved.Declined)
        return {EditOutcome::Refused, QStringList{saved.Error}};
    if (!saved) {
        return {EditOutcome::NotSaved,
                QStringList{QStringLiteral("Записът не беше възстановен: файлът не можа да бъде записан"),
                            saved.Error}};
    }

    state.archive(deleted.Game).Slots[deleted.Slot] = deleted.Record;
    // The recount moves every game's remembered slot to its last record; the editor stays on the slot
    // it shows unless the restored record is of the selected game.
    const qint16 shownSlot = state.rememberedSlot(state.SelectedGame);
    RecountArchives(state);
    if (deleted.Game == state.SelectedGame) {
        UpdateYearRange(state, deleted.Game);
        state.Editor.Slot.setPosition(deleted.Slot);
        ShowEditorSlot(state, deleted.Game);
    } else {
        state.rememberedSlot(state.SelectedGame) = shownSlot;
    }
    return {EditOutcome::Done, QStringList{QStringLiteral("Изтритият запис беше възстановен")}};
}

} // namespace kavro
