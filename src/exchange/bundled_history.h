// SPDX-License-Identifier: GPL-3.0-or-later
// The history of the three games that ships inside the program, and writing it into a folder.
#pragma once

#include "archive/draw_record.h"
#include "archive/game_archive.h"
#include "archive/game_info.h"

#include <QDir>
#include <QStringList>

#include <vector>

namespace kavro {

// The game's shipped records, in slot order from slot 0.
std::vector<DrawRecord> bundledHistory(GameKind game);

struct InitOutcome {
    QStringList Lines;   // one per game: written, left alone, or why it failed
    QStringList Loaded;  // per game written: "6/49: 10093 тегления, 1958–2026"
    bool Failed = false; // a file that should have been written was not
};

// What an existing archive file may do with the shipped history.
enum class ExistingArchive { Keep, Merge };

// Writes each game's archive file that does not exist yet in `folder` from the shipped history. An
// existing file is left as it is, byte for byte, or with Merge takes the shipped drawings it lacks, and
// the shipped numbers for a year it holds under other numbers, through the import (one save a file).
InitOutcome WriteBundledHistory(const QDir& folder, ExistingArchive existing = ExistingArchive::Keep);

// The shipped drawings a game's existing archive file lacks, found by a dry run of the merge.
struct MissingHistory {
    GameKind Game;
    DrawRecord LastShipped; // the last drawing of the shipped history
    int New = 0;            // shipped drawings the archive lacks
    int Renumbered = 0;     // records that would take the shipped numbers
};

// Brings into each of the games' existing archive files the shipped drawings it lacks, as Merge does;
// a missing file stays missing.
InitOutcome MergeBundledHistory(const QDir& folder, const std::vector<GameKind>& games);

// Those of `years` (ascending) that `held` numbers otherwise than the shipped history where the two
// line up: years of a folder that an earlier edition of the program made, which the merge brings to the
// operator's numbers.
std::vector<int> earlierEditionYears(GameKind game, const GameArchive& held, const std::vector<int>& years);

// Every game whose archive file exists in `folder` and lacks shipped drawings or numbers.
std::vector<MissingHistory> missingBundledHistory(const QDir& folder);

} // namespace kavro
