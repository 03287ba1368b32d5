// SPDX-License-Identifier: GPL-3.0-or-later
// The three games and the constants that tell them apart. Every per-game routine reads this table.
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace kavro {

enum class GameKind { Game649, Game642, Game535 };

inline constexpr int GameCount = 3;

// Loading, recounting, status panels and selector buttons always take the games in this order.
inline constexpr std::array<GameKind, GameCount> AllGames = {GameKind::Game649, GameKind::Game642,
                                                             GameKind::Game535};

struct GameInfo {
    GameKind Kind;
    const char* GameLabel;      // the name the user sees: "6/49"
    const char* FileName;       // archive file, found by bare name in the archive folder
    int NumbersPerDrawing;      // 6 or 5; a five-number game never reads Numbers[5]
    int HighestNumber;          // numbers run from 1 to this
    const char* SelectorButton; // object name of the tool button that selects the game
};

inline constexpr std::array<GameInfo, GameCount> GameTable = {{
    {GameKind::Game649, "6/49", "649.dat", 6, 49, "ToolButton1"},
    {GameKind::Game642, "6/42", "642.dat", 6, 42, "ToolButton2"},
    {GameKind::Game535, "5/35", "535.dat", 5, 35, "ToolButton3"},
}};

constexpr int gameIndex(GameKind game) { return static_cast<int>(game); }
constexpr const GameInfo& gameInfo(GameKind game) { return GameTable[gameIndex(game)]; }

inline QString gameLabel(GameKind game) { return QString::fromLatin1(gameInfo(game).GameLabel); }

// The game whose label is exactly `label`, as typed on a command line.
std::optional<GameKind> gameByLabel(QStringView label);

} // namespace kavro
