// SPDX-License-Identifier: GPL-3.0-or-later
// The one save routine on POSIX, step by step: resolve the name, lock, read, change, replace.
#include "platform/platform.h"

#include "platform/posix/save_lock.h"
#include "platform/posix/save_replace.h"
#include "platform/posix/save_target.h"

#include <QDeadlineTimer>
#include <QFile>

#include <sys/stat.h>

namespace kavro::platform {

using namespace saving;

namespace {

const QString NoNewFile = QStringLiteral("папката не позволява нов файл");

} // namespace

SaveResult saveFile(const QString& path, const SaveKind& kind, const FileChange& change,
                    const TargetCheck& targetProblem) {
    const QByteArray named = QFile::encodeName(path);
    QByteArray target;
    QString problem = resolveArchivePath(named, target);
    if (!problem.isEmpty())
        return failed(path, problem);
    CurrentFile file;
    file.target = target;
    if (kind.userTarget && !(problem = targetProblem(named, target, -1)).isEmpty())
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
        problem = targetProblem(named, file.target, file.exists ? qint64(file.status.st_size) : -1);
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
    SaveResult result = replaceWhole(path, file, image, kind.archive ? kind.tailFrom : -1, noNewFile);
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

} // namespace kavro::platform
