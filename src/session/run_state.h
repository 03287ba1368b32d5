// SPDX-License-Identifier: GPL-3.0-or-later
// Everything a running program knows: the three archives, the selected game, the slot the editor
// returns to per game, the status texts and the spinners. The window is a projection of this value.
#pragma once

#include "archive/game_archive.h"
#include "archive/game_info.h"
#include "archive/spinner.h"
#include "base/random_generator.h"
#include "editor/editor_state.h"

#include <QString>

#include <array>

namespace kavro {

inline constexpr int StatusPanelCount = 5; // panels 0..2 carry the record counts, 3 and 4 stay empty

struct RunState {
    std::array<GameArchive, GameCount> Archives;
    GameKind SelectedGame = GameKind::Game649;
    // The slot the editor shows when a game is selected; -1 stands for an archive empty at start-up.
    std::array<qint16, GameCount> RememberedSlot{0, 0, 0};
    // The occupied slots of each archive that are no drawing of its game, counted when the files load.
    std::array<int, GameCount> ForeignRecords{0, 0, 0};
    // Empty until the archives are first counted.
    std::array<QString, StatusPanelCount> StatusTexts;
    Spinner YearChooser{0, 100, 0}; // UpDown1, shown in Edit7
    EditorState Editor;
    ClockSeededGenerator Random; // seeded at start-up and again by every random trial

    GameArchive& archive(GameKind game) { return Archives[gameIndex(game)]; }
    const GameArchive& archive(GameKind game) const { return Archives[gameIndex(game)]; }
    qint16& rememberedSlot(GameKind game) { return RememberedSlot[gameIndex(game)]; }
    qint16 rememberedSlot(GameKind game) const { return RememberedSlot[gameIndex(game)]; }
};

} // namespace kavro
