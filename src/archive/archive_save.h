// SPDX-License-Identifier: GPL-3.0-or-later
// The one save routine of an archive file: under a lock it re-reads the file, applies one change and
// replaces the file in one step, never over a file it could not read.
#pragma once

#include "archive/game_archive.h"
#include "archive/game_info.h"
#include "platform/platform.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <functional>

namespace kavro {

using platform::FileChange;
using platform::isSaveTemporaryName;
using platform::SaveLockWaitMs;
using platform::SaveResult;

// A change to one game's file, applied to the file's image as it stands when the save runs (its
// RecordCount counted). It returns an empty text to go on, or why it declines: the file is then left
// as it was.
using ArchiveChange = std::function<QString(GameArchive& current)>;

// Every write of an archive file goes through here. It follows the archive's name to the file itself,
// takes that file's locks (see platform/posix/save_lock.h), reads the file afresh, applies `change` to it and
// replaces the file with the result in one step, keeping its owner, group and mode and the bytes it held
// beyond the image. A file that exists but cannot be read, is read-only (for root too) or is not a regular
// file (through a link too) is never replaced. A link to a regular file is written through only where no
// other user could have planted it. In a folder that allows no new file, or for a file with more than
// one name (so that every name sees the change), a writable file is changed in place under its own
// exclusive lock, but only where the space for it is known to be there. A lock that cannot be taken
// refuses the save.
SaveResult SaveArchiveChange(GameKind game, const QDir& folder, const ArchiveChange& change);

// Replaces the game's file with the archive's whole image, by the same routine.
SaveResult SaveArchive(const GameArchive& archive, GameKind game, const QDir& folder);

// Every other file KAVRO writes goes through the same routine, under the same rules: a link followed
// only where no other user could have planted it; only a regular file replaced (a pipe, a device or a
// folder under the name is refused); another user's file in a shared sticky folder (/tmp), or a file
// with a second name in a folder another user can write, refused; the lock taken; owner and mode
// kept; the replace made in one step. A file with more than one name is changed in place under its
// lock instead, so that every name sees the change. A folder that allows no new file refuses it. Every
// refusal is one line in Bulgarian that names the file and the reason.

// For the program's own files (the settings, files kept beside the archives in their folder): the
// file is read afresh under the lock and `change` gives its new contents. A file longer than `largest`
// is none of the program's and is refused, never replaced.
SaveResult SaveFileChange(const QString& path, qint64 largest, const FileChange& change);

// Replaces the file at `path` (or makes it) with `contents`, whatever it held.
SaveResult SaveWholeFile(const QString& path, const QByteArray& contents);

// The same for a file the user chose to write to (an export, a saved text or picture): also refuses
// to write over an archive of KAVRO: a file named 649.dat, 642.dat or 535.dat, or a ".dat" file of at
// least an archive's size, by its own name or a link's.
SaveResult SaveUserFile(const QString& path, const QByteArray& contents);

} // namespace kavro
