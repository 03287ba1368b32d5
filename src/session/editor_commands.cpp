// The editor's three operations over the run state.
#include "session/editor_commands.h"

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

EditResult SaveEditorSlot(RunState& state, GameKind game, const QDir& folder) {
    const std::optional<DrawRecord> typed = RecordFromEditor(state.Editor, game);
    if (!typed)
        return {EditOutcome::Refused, QStringList{QStringLiteral("Въвели сте грешно число")}};

    const int slot = state.Editor.Slot.position();
    const DrawRecord record = *typed;
    state.archive(game).Slots[slot] = record;
    const SaveResult saved = SaveArchiveChange(game, folder, [&](GameArchive& current) {
        current.Slots[slot] = record;
        return QString();
    });
    RecountArchives(state);
    UpdateYearRange(state, game);
    ShowEditorSlot(state, game);
    if (!saved) {
        return {
            EditOutcome::NotSaved,
            QStringList{QStringLiteral("Записът е добавен само в паметта: файлът не можа да бъде записан"),
                        saved.Error}};
    }
    return {EditOutcome::Done, QStringList{QStringLiteral("Записът беше добавен")}};
}

EditResult DeleteEditorSlot(RunState& state, GameKind game, const QDir& folder) {
    const int slot = state.Editor.Slot.position();
    state.archive(game).Slots[slot] = DrawRecord{};
    RecountArchives(state);
    UpdateYearRange(state, game);
    ShowEditorSlot(state, game);

    const SaveResult saved = SaveArchiveChange(game, folder, [&](GameArchive& current) {
        current.Slots[slot] = DrawRecord{};
        return QString();
    });
    if (!saved) {
        return {EditOutcome::NotSaved,
                QStringList{QStringLiteral("Записът е изтрит само в паметта: файлът не можа да бъде записан"),
                            saved.Error}};
    }
    return {EditOutcome::Done, std::nullopt};
}

} // namespace kavro
