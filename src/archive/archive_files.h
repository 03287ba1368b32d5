// Reading and writing a game's archive file, found by its bare name in the archive folder.
#pragma once

#include "archive/game_archive.h"
#include "archive/game_info.h"

#include <QDir>
#include <QString>

#include <functional>

namespace kavro {

QString archiveFilePath(GameKind game, const QDir& folder);

// Reads at most the image's size from the start of the game's file over the archive's leading
// bytes. A missing or unreadable file reads nothing; a short file leaves the rest as it was.
void LoadArchive(GameArchive& archive, GameKind game, const QDir& folder);

struct SaveResult {
    bool Saved = false;
    bool Declined = false; // the change itself declined, on the file's current image
    QString Error;         // why the file was left as it was, when not saved

    explicit operator bool() const { return Saved; }
};

// Replaces the game's file with the archive's image in one step: either the new file is there whole
// or the old one is left untouched. Bytes that a longer file held beyond the image are kept.
SaveResult SaveArchive(const GameArchive& archive, GameKind game, const QDir& folder);

// A change to one game's file, applied to the file's image as it stands when the save runs (its
// RecordCount counted). It returns an empty text to go on, or why it declines: the file is then left
// as it was.
using ArchiveChange = std::function<QString(GameArchive& current)>;

// Every write of an archive file goes through here: reads the game's file afresh, applies `change` to
// it and replaces the file with the result in one step.
SaveResult SaveArchiveChange(GameKind game, const QDir& folder, const ArchiveChange& change);

} // namespace kavro
