// Reading and writing a game's archive file, found by its bare name in the archive folder.
#pragma once

#include "archive/game_archive.h"
#include "archive/game_info.h"

#include <QDir>
#include <QString>

namespace kavro {

QString archiveFilePath(GameKind game, const QDir& folder);

// Reads at most the image's size from the start of the game's file over the archive's leading
// bytes. A missing or unreadable file reads nothing; a short file leaves the rest as it was.
void LoadArchive(GameArchive& archive, GameKind game, const QDir& folder);

struct SaveResult {
    bool Saved = false;
    QString Error; // why the file was left as it was, when not saved

    explicit operator bool() const { return Saved; }
};

// Replaces the game's file with the archive's image in one step: either the new file is there whole
// or the old one is left untouched. Bytes that a longer file held beyond the image are kept.
SaveResult SaveArchive(const GameArchive& archive, GameKind game, const QDir& folder);

} // namespace kavro
