// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and game switch over the run state.
#include "session/start_up.h"

#include "session/archive_store.h"
#include "session/editor_commands.h"
#include "session/year_range.h"

namespace kavro {

void RunStartUp(RunState& state, const QDir& folder) {
    LoadAllArchives(state, folder);
    state.Random.seedFromClock();

    // Each game in turn: the chooser is left on the range of the last one until a game is selected or
    // the year panel is opened, both of which set it for the selected game.
    for (GameKind game : AllGames)
        UpdateYearRange(state, game);

    // In 16 bits an empty archive remembers -1, which the slot spinner brings to slot 0.
    for (GameKind game : AllGames)
        state.rememberedSlot(game) = qint16(int(state.archive(game).RecordCount) - 1);
    state.Editor.Slot.setPosition(state.rememberedSlot(GameKind::Game649));
    ShowEditorSlot(state, GameKind::Game649);
}

void SelectGame(RunState& state, GameKind game) {
    state.SelectedGame = game;
    UpdateYearRange(state, game);
    state.Editor.Slot.setPosition(state.rememberedSlot(game));
    ShowEditorSlot(state, game);
}

} // namespace kavro
