// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing a game's archive file, found by its bare name in the archive folder.
#pragma once

#include "archive/archive_save.h"
#include "archive/game_archive.h"
#include "archive/game_info.h"

#include <QDir>
#include <QString>

namespace kavro {

QString archiveFilePath(GameKind game, const QDir& folder);

// Reads at most the image's size from the start of the game's file straight into the archive's slots;
// what the file does not cover is empty, a partly read slot holding the bytes read and zeros. A missing
// or unreadable file reads nothing. A save refuses a file that exists but could not be read, so an
// archive shown empty for that reason is never written over the records it holds.
void LoadArchive(GameArchive& archive, GameKind game, const QDir& folder);

} // namespace kavro
