// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's three operations over the run state.
#include "session/editor_commands.h"

#include "analysis/ticket_results.h"

#include "archive/archive_files.h"
#include "session/archive_store.h"
#include "session/year_range.h"

namespace kavro {

void ShowEditorSlot(RunState& state, GameKind game) {
    const qint16 slot = state.Editor.Slot.position();
    const DrawRecord& record = state.archive(game).Slots[slot];
    state.rememberedSlot(game) = slot;
    if (!record.isOccupied()) {
        // A new record most likely belongs to the archive's latest year.
        UpdateYearRange(state, game);
    }
    ShowRecordInEditor(state.Editor, record, quint16(state.YearChooser.upper()));
}

namespace {

// Writes `record` into `slot` of the game's file, provided the slot still holds what the user saw
// there; `changedMeanwhile` is the refusal when another program changed it since. Whatever the
// outcome, the state then shows the three files as they are, so no count or slot is stale.
SaveResult saveSlot(RunState& state, GameKind game, const QDir& folder, int slot, const DrawRecord& record,
                    const QString& changedMeanwhile) {
    const DrawRecord seen = state.archive(game).Slots[slot];
    const SaveResult saved = SaveArchiveChange(game, folder, [&](GameArchive& current) {
        if (current.Slots[slot] != seen)
            return changedMeanwhile;
        current.Slots[slot] = record;
        return QString();
    });
    LoadAllArchives(state, folder);
    UpdateYearRange(state, game);
    ShowEditorSlot(state, game);
    return saved;
}

// What a store or delete reports: `done` when saved; otherwise that nothing was saved and why.
// `change` names the change in the message: "добавен" (added) or "изтрит" (deleted).
EditResult reportOf(const SaveResult& saved, const char* change, std::optional<QStringList> done) {
    if (saved)
        return {EditOutcome::Done, done};
    if (saved.Declined)
        return {EditOutcome::NotSaved, QStringList{saved.Error}};
    return {
        EditOutcome::NotSaved,
        QStringList{QStringLiteral("Записът не беше %1: файлът не можа да бъде записан. Нищо не е записано.")
                        .arg(QString::fromUtf8(change)),
                    saved.Error}};
}

} // namespace

EditResult SaveEditorSlot(RunState& state, GameKind game, const QDir& folder) {
    const std::optional<DrawRecord> typed = RecordFromEditor(state.Editor, game);
    if (!typed)
        return {EditOutcome::Refused, QStringList{QStringLiteral("Въвели сте грешно число")}};

    const EditorState typing = state.Editor;
    const int slot = typing.Slot.position();
    const SaveResult saved =
        saveSlot(state, game, folder, slot, *typed,
                 QStringLiteral("Записът не беше добавен: междувременно друга програма е записала "
                                "запис на това място. Нищо не е записано."));
    // A slot still empty keeps what the user typed, so the store can be tried again.
    if (!saved && !state.archive(game).Slots[slot].isOccupied()) {
        state.Editor.Year = typing.Year;
        state.Editor.Draw = typing.Draw;
        state.Editor.Drawing = typing.Drawing;
        state.Editor.Numbers = typing.Numbers;
    }
    const DrawRecord stored = *typed;
    return reportOf(saved, "добавен",
                    QStringList{QStringLiteral("Записът беше добавен")} +
                        (saved ? TicketNewsLines(game, folder, {&stored, 1}) : QStringList()));
}

EditResult DeleteEditorSlot(RunState& state, GameKind game, const QDir& folder) {
    const SaveResult saved =
        saveSlot(state, game, folder, state.Editor.Slot.position(), DrawRecord{},
                 QStringLiteral("Записът не беше изтрит: междувременно друга програма е променила "
                                "този запис. Нищо не е записано."));
    return reportOf(saved, "изтрит", QStringList{QStringLiteral("Записът беше изтрит")});
}

} // namespace kavro
