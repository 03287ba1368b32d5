// Start-up and game switch over the run state.
#include "archive/start_up.h"

#include "archive/archive_store.h"

namespace kavro {

void RunStartUp(RunState& state, const QDir& folder) {
    LoadAllArchives(state, folder);
    state.Random.seedFromClock();

    // In 16 bits an empty archive remembers -1, which the slot spinner brings to slot 0.
    for (GameKind game : AllGames)
        state.rememberedSlot(game) = qint16(int(state.archive(game).RecordCount) - 1);
    state.Editor.Slot.setPosition(state.rememberedSlot(GameKind::Game649));
}

void SelectGame(RunState& state, GameKind game) { state.SelectedGame = game; }

} // namespace kavro
