// SPDX-License-Identifier: GPL-3.0-or-later
// The proposal for the next record.
#include "session/next_record.h"

#include "session/editor_commands.h"

#include <algorithm>

namespace kavro {

namespace {

// One more than the highest regular draw of `year`: an extraordinary or New Year draw stored last
// does not move the count of the regular draws on.
quint16 nextRegularDraw(const GameArchive& archive, quint16 year) {
    quint16 highest = 0;
    for (int slot = 0; slot < archive.RecordCount; ++slot) {
        const DrawRecord& record = archive.Slots[slot];
        if (record.isOccupied() && record.Year == year && record.DrawNo <= HighestRegularDraw)
            highest = std::max(highest, record.DrawNo);
    }
    return quint16(highest + 1);
}

} // namespace

bool ProposeNextRecord(RunState& state, GameKind game) {
    const GameArchive& archive = state.archive(game);
    if (archive.RecordCount >= SlotCapacity)
        return false;

    state.Editor.Slot.setPosition(archive.RecordCount);
    ShowEditorSlot(state, game);
    if (archive.RecordCount > 0) {
        const quint16 year = archive.Slots[archive.RecordCount - 1].Year;
        state.Editor.Year.setPosition(year);
        state.Editor.Draw.setPosition(nextRegularDraw(archive, year));
    } else {
        state.Editor.Draw.setPosition(1);
    }
    state.Editor.Drawing.setPosition(1);
    return true;
}

} // namespace kavro
