// SPDX-License-Identifier: GPL-3.0-or-later
// The one save routine, step by step: resolve the name, lock, read, change, replace; and the saves of
// archives, of the program's own files and of the files the user chooses, each through it.
#include "archive/archive_save.h"

#include "archive/archive_files.h"
#include "archive/save_lock.h"
#include "archive/save_replace.h"
#include "archive/save_target.h"

#include <QDeadlineTimer>
#include <QFile>

#include <sys/stat.h>

namespace kavro {

namespace saving {

namespace {

// How a save treats its file: how much of it the change sees (and whether a longer file is refused),
// whether it is an archive (the bytes beyond the image kept, changed in place where the folder allows
// no new file) and whether it is a file the user named to write to, which may be no archive.
struct SaveKind {
    qint64 readLimit;
    bool refuseLonger;
    bool archive;
    bool userTarget;
};

bool isArchiveName(const QByteArray& name) {
    for (GameKind game : AllGames) {
        if (name == gameInfo(game).FileName)
            return true;
    }
    return false;
}

// A file the user names to write to must not be one of KAVRO's archives: a file of an archive's name,
// or a ".dat" file of at least an archive's size.
QString archiveTargetProblem(const QByteArray& named, const CurrentFile& file) {
    const QByteArray name = baseNameOf(file.target);
    if (isArchiveName(baseNameOf(named)) || isArchiveName(name) ||
        (file.exists && name.toLower().endsWith(".dat") && file.status.st_size >= ArchiveImageSize))
        return QStringLiteral("файл на архив на KAVRO; не се пише върху него");
    return {};
}

const QString NoNewFile = QStringLiteral("папката не позволява нов файл");

// The one save routine: resolve, lock, read, change, replace. `change` gets the file's leading bytes
// (empty for a missing file) and gives the new contents, or declines with a reason.
SaveResult saveFile(const QString& path, const SaveKind& kind, const FileChange& change) {
    const QByteArray named = QFile::encodeName(path);
    QByteArray target;
    QString problem = resolveArchivePath(named, target);
    if (!problem.isEmpty())
        return failed(path, problem);
    CurrentFile file;
    file.target = target;
    if (kind.userTarget && !(problem = archiveTargetProblem(named, file)).isEmpty())
        return failed(path, problem);

    const QDeadlineTimer deadline(SaveLockWaitMs);
    struct stat before {};
    const bool existed = ::lstat(target.constData(), &before) == 0 && S_ISREG(before.st_mode);
    SaveLock lock(target + ".lock", lockFileMode(existed ? before.st_mode : 0600));
    const LockOutcome locking = lock.lock(deadline);
    if (locking == LockOutcome::TimedOut || locking == LockOutcome::Failed ||
        (locking == LockOutcome::NoLockFile && !kind.archive))
        return failed(path, lockProblem(locking, lock.error()));
    // Without a lock file the folder allows no new file: only a change in place can be made, under
    // the exclusive lock on the file itself.
    const bool locked = locking == LockOutcome::Locked;

    problem = openLocked(target, locked, deadline, file);
    if (problem.isEmpty() && !locked && !file.exists)
        problem = QStringLiteral("%1 (%2)").arg(NoNewFile, systemError(lock.error()));
    if (problem.isEmpty() && kind.userTarget)
        problem = archiveTargetProblem(named, file);
    if (problem.isEmpty())
        problem = plantedProblem(file);
    if (problem.isEmpty() && file.exists)
        problem = writableProblem(file);
    if (problem.isEmpty())
        problem = readCurrent(file, kind.readLimit, kind.refuseLonger);
    if (!problem.isEmpty())
        return failed(path, problem);

    QByteArray image;
    const QString declined = change(file.leading, image);
    if (!declined.isEmpty())
        return {false, true, declined, declined};

    if (!locked)
        return changeInPlace(path, file, image, !kind.archive, NoNewFile);
    // Every name of the file sees the change only when it is made in the file itself.
    if (file.exists && file.status.st_nlink > 1)
        return changeInPlace(path, file, image, !kind.archive,
                             QStringLiteral("файлът има %1 имена").arg(file.status.st_nlink));
    removeLeftovers(file.target);
    bool noNewFile = false;
    SaveResult result = replaceWhole(path, file, image, kind.archive, noNewFile);
    if (result || !noNewFile || !file.exists || !kind.archive)
        return result;
    // The target's folder allows no new file after all (a read-only folder, as root is no exception
    // to): the file is changed in place, still under both locks, the file's own now exclusive.
    int error = 0;
    if (const LockOutcome exclusive = lockOpenFile(file.fd.get(), deadline, error, true);
        exclusive != LockOutcome::Locked)
        return failed(path, lockProblem(exclusive, error));
    return changeInPlace(path, file, image, false, NoNewFile);
}

} // namespace

} // namespace saving

SaveResult SaveArchiveChange(GameKind game, const QDir& folder, const ArchiveChange& change) {
    return saving::saveFile(archiveFilePath(game, folder), {ArchiveImageSize, false, true, false},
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
    return saving::saveFile(path, {largest, true, false, false}, change);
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
    return saving::saveFile(path, {0, false, false, false}, replacedBy(contents));
}

SaveResult SaveUserFile(const QString& path, const QByteArray& contents) {
    return saving::saveFile(path, {0, false, false, true}, replacedBy(contents));
}

} // namespace kavro
