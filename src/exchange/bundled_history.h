// The history of the three games that ships inside the program, and writing it into a folder.
#pragma once

#include "archive/draw_record.h"
#include "archive/game_info.h"

#include <QDir>
#include <QStringList>

#include <vector>

namespace kavro {

// The game's shipped records, in slot order from slot 0.
std::vector<DrawRecord> bundledHistory(GameKind game);

struct InitOutcome {
    QStringList Lines;   // one per game: written, left alone, or why it failed
    QStringList Loaded;  // per game written: "6/49: 10092 тегления, 1958–2026"
    bool Failed = false; // a file that should have been written was not
};

// Writes each game's archive file that does not exist yet in `folder` from the shipped history; an
// existing file is left as it is, byte for byte.
InitOutcome WriteBundledHistory(const QDir& folder);

} // namespace kavro
