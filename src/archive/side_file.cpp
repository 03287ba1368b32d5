// A side file's change: its own lock around the read and the replace, so that the read and the write
// of one change are never split by another program's change.
#include "archive/side_file.h"

#include "archive/bounded_read.h"
#include "archive/save_lock.h"

#include <QFile>
#include <QFileInfo>

namespace kavro {

SideFileRead readSideFile(const QString& path, qint64 limit) {
    SideFileRead read;
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink()) {
        read.Missing = true;
        return read;
    }
    BoundedRead bounded = readRegularFile(path, limit);
    read.Bytes = std::move(bounded.Bytes);
    read.Refusal = std::move(bounded.Refusal);
    return read;
}

SaveResult SaveSideFileChange(const QString& path, qint64 limit, const SideFileChange& change) {
    // The save routine takes "NAME.lock" for the replace itself; this lock spans the read as well.
    SaveLock lock(QFile::encodeName(path) + ".change-lock");
    const LockOutcome locking = lock.lock(QDeadlineTimer(SaveLockWaitMs));
    if (locking != LockOutcome::Locked) {
        const QString why = locking == LockOutcome::TimedOut
                                ? QStringLiteral("друга програма го записва вече повече от %1 с")
                                      .arg(SaveLockWaitMs / 1000)
                                : QStringLiteral("папката не позволява заключване (%1)")
                                      .arg(QString::fromLocal8Bit(strerror(lock.error())));
        return {false, false, why};
    }
    const SideFileRead current = readSideFile(path, limit);
    if (!current.Refusal.isEmpty())
        return {false, true, current.Refusal};
    QByteArray next;
    const QString declined = change(current.Bytes, next);
    if (!declined.isEmpty())
        return {false, true, declined};
    return SaveWholeFile(path, next);
}

} // namespace kavro
