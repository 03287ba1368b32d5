// SPDX-License-Identifier: GPL-3.0-or-later
// The one save routine, step by step: resolve the name, lock, read, change, replace; and the saves of
// archives, of the program's own files and of the files the user chooses, each through it.
#include "archive/archive_save.h"

#include "archive/archive_files.h"
#include "platform/platform.h"

namespace kavro {

namespace {

bool isArchiveName(const QByteArray& name) {
    for (GameKind game : AllGames) {
        if (name == gameInfo(game).FileName)
            return true;
    }
    return false;
}

QByteArray baseNameOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

// A file the user names to write to must not be one of KAVRO's archives: a file of an archive's name,
// or a ".dat" file of at least an archive's size.
QString archiveTargetProblem(const QByteArray& named, const QByteArray& target, qint64 size) {
    const QByteArray name = baseNameOf(target);
    if (isArchiveName(baseNameOf(named)) || isArchiveName(name) ||
        (size >= 0 && name.toLower().endsWith(".dat") && size >= ArchiveImageSize))
        return QStringLiteral("файл на архив на KAVRO; не се пише върху него");
    return {};
}

SaveResult saveFile(const QString& path, const platform::SaveKind& kind, const FileChange& change) {
    return platform::saveFile(path, kind, change, archiveTargetProblem);
}

} // namespace

SaveResult SaveArchiveChange(GameKind game, const QDir& folder, const ArchiveChange& change) {
    return saveFile(archiveFilePath(game, folder), {ArchiveImageSize, false, true, false, ArchiveImageSize},
                    [&](const QByteArray& old, QByteArray& next) {
                        GameArchive current;
                        overlayArchiveImage(current, old);
                        RecountRecords(current);
                        const QString declined = change(current);
                        if (declined.isEmpty())
                            next = archiveImage(current);
                        return declined;
                    });
}

SaveResult SaveArchive(const GameArchive& archive, GameKind game, const QDir& folder) {
    return SaveArchiveChange(game, folder, [&](GameArchive& current) {
        current.Slots = archive.Slots;
        return QString();
    });
}

SaveResult SaveFileChange(const QString& path, qint64 largest, const FileChange& change) {
    return saveFile(path, {largest, true, false, false}, change);
}

namespace {

FileChange replacedBy(const QByteArray& contents) {
    return [&contents](const QByteArray&, QByteArray& next) {
        next = contents;
        return QString();
    };
}

} // namespace

SaveResult SaveWholeFile(const QString& path, const QByteArray& contents) {
    return saveFile(path, {0, false, false, false}, replacedBy(contents));
}

SaveResult SaveUserFile(const QString& path, const QByteArray& contents) {
    return saveFile(path, {0, false, false, true}, replacedBy(contents));
}

} // namespace kavro
