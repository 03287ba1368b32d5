// SPDX-License-Identifier: GPL-3.0-or-later
// Finding, opening, locking and reading the file of a save at the level of the system's calls, where
// every step's failure and its reason are seen.
#include "platform/posix/save_target.h"

#include "platform/bounded_read.h"

#include <QDir>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>

namespace kavro::saving {

SaveResult failed(const QString& path, const QString& why) {
    return {false, false, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why), why};
}

namespace {

// Reads up to `limit` bytes from the file's current position; false with errno set on a read error.
bool readUpTo(int fd, qint64 limit, QByteArray& into) {
    into.resize(limit);
    qint64 done = 0;
    while (done < limit) {
        const ssize_t got = ::read(fd, into.data() + done, size_t(limit - done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            break;
        done += got;
    }
    into.truncate(done);
    return true;
}

// A folder whose entries only this user or root can replace: owned by one of them, and writable by no
// one else unless sticky (where no one may remove another's entry).
bool folderIsOurs(const QByteArray& folder, uid_t user) {
    struct stat status {};
    if (::stat(folder.constData(), &status) != 0)
        return false;
    const bool ownerTrusted = status.st_uid == user || status.st_uid == 0;
    const bool othersWrite = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0 && !(status.st_mode & S_ISVTX);
    return ownerTrusted && !othersWrite;
}

// A folder's standing for the file a save writes in it.
struct FolderStanding {
    bool othersWrite = false; // another user may add, remove or rename its entries
    bool sticky = false;      // but only their own
};

FolderStanding folderStanding(const QByteArray& folder) {
    struct stat status {};
    if (::stat(folder.constData(), &status) != 0)
        return {};
    return {(status.st_mode & (S_IWGRP | S_IWOTH)) != 0, (status.st_mode & S_ISVTX) != 0};
}

// Opens the resolved file for writing, when it exists. An empty text means `file` is ready (or does
// not exist yet); otherwise why the file must be left alone.
QString openCurrent(const QByteArray& target, CurrentFile& file) {
    file.target = target;
    file.exists = false;
    file.fd.reset();
    if (::lstat(target.constData(), &file.status) != 0)
        return errno == ENOENT ? QString() : systemError(errno) + LeftAsItIs;
    if (!S_ISREG(file.status.st_mode))
        return QStringLiteral("не е обикновен файл") + LeftAsItIs;
    // O_NONBLOCK: should the name be swapped for a pipe meanwhile, the open does not hang; O_NOFOLLOW:
    // nor is a link swapped in followed. Open for writing, since the lock that holds off in-place
    // changes is one that only a writer can take.
    file.fd.reset(::open(target.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    if (file.fd.get() < 0) {
        const int error = errno;
        if ((error == EACCES || error == EPERM || error == EROFS) && ::access(target.constData(), W_OK) != 0)
            return QStringLiteral("само за четене (%1)").arg(systemError(error)) + LeftAsItIs;
        return QStringLiteral("не може да се отвори (%1)").arg(systemError(error)) + LeftAsItIs;
    }
    if (::fstat(file.fd.get(), &file.status) != 0 || !S_ISREG(file.status.st_mode))
        return QStringLiteral("не е обикновен файл") + LeftAsItIs;
    file.exists = true;
    return {};
}

} // namespace

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray baseNameOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

QString resolveArchivePath(const QByteArray& path, QByteArray& target) {
    const uid_t user = ::geteuid();
    QByteArray current = path;
    for (int hop = 0;; ++hop) {
        struct stat link {};
        if (::lstat(current.constData(), &link) != 0) {
            if (errno != ENOENT)
                return systemError(errno);
            if (hop > 0)
                return QStringLiteral("връзка към файл, който не съществува; не е променена");
            break;
        }
        if (!S_ISLNK(link.st_mode))
            break;
        if (hop == 40)
            return systemError(ELOOP) + LeftAsItIs;
        if (link.st_uid != user && link.st_uid != 0)
            return QStringLiteral("връзка на друг потребител (%1); не се пише през нея").arg(link.st_uid);
        if (!folderIsOurs(folderOf(current), user))
            return QStringLiteral(
                "връзка в папка, в която друг потребител може да пише; не се пише през нея");
        QByteArray pointed(PATH_MAX, '\0');
        const ssize_t length = ::readlink(current.constData(), pointed.data(), pointed.size());
        if (length < 0 || length >= pointed.size())
            return systemError(length < 0 ? errno : ENAMETOOLONG) + LeftAsItIs;
        pointed.truncate(length);
        current = pointed.startsWith('/') ? pointed : folderOf(current) + '/' + pointed;
    }
    char folder[PATH_MAX];
    if (!::realpath(folderOf(current).constData(), folder))
        return systemError(errno);
    target = QByteArray(folder) + (folder[1] ? "/" : "") + baseNameOf(current);
    return {};
}

QString lockProblem(LockOutcome outcome, int error) {
    if (outcome == LockOutcome::TimedOut)
        return QStringLiteral("друг запис на този файл не завърши навреме");
    return QStringLiteral("не може да бъде заключен (%1)").arg(systemError(error));
}

QString openLocked(const QByteArray& target, bool holdsLockFile, QDeadlineTimer deadline, CurrentFile& file) {
    for (;;) {
        if (const QString problem = openCurrent(target, file); !problem.isEmpty() || !file.exists)
            return problem;
        const bool exclusive = !holdsLockFile || file.status.st_nlink > 1;
        int error = 0;
        if (const LockOutcome locked = lockOpenFile(file.fd.get(), deadline, error, exclusive);
            locked != LockOutcome::Locked)
            return lockProblem(locked, error);
        struct stat named {};
        if (::lstat(target.constData(), &named) == 0 && named.st_dev == file.status.st_dev &&
            named.st_ino == file.status.st_ino) {
            ::fstat(file.fd.get(), &file.status); // as it stands now that no one else writes it
            // A name added meanwhile makes this a change in place, which needs the exclusive lock.
            if (exclusive || file.status.st_nlink <= 1)
                return {};
            if (const LockOutcome locked = lockOpenFile(file.fd.get(), deadline, error, true);
                locked != LockOutcome::Locked)
                return lockProblem(locked, error);
            return {};
        }
    }
}

QString writableProblem(const CurrentFile& file) {
    if (::access(file.target.constData(), W_OK) != 0)
        return QStringLiteral("само за четене (%1)").arg(systemError(errno)) + LeftAsItIs;
    if (::geteuid() == 0 && (file.status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return QStringLiteral("само за четене (%1)").arg(systemError(EACCES)) + LeftAsItIs;
    return {};
}

QString plantedProblem(const CurrentFile& file) {
    if (!file.exists)
        return {};
    const FolderStanding folder = folderStanding(folderOf(file.target));
    if (!folder.othersWrite)
        return {};
    if (folder.sticky && file.status.st_uid != ::geteuid())
        return QStringLiteral("файл на друг потребител (%1) в обща папка").arg(file.status.st_uid) +
               LeftAsItIs;
    if (file.status.st_nlink > 1)
        return QStringLiteral("файл с повече от едно име в папка, в която друг потребител може да пише") +
               LeftAsItIs;
    return {};
}

QString readCurrent(CurrentFile& file, qint64 size, bool refuseLonger) {
    if (!file.exists)
        return {};
    if (!readUpTo(file.fd.get(), size + (refuseLonger ? 1 : 0), file.leading))
        return QStringLiteral("не може да се прочете (%1)").arg(systemError(errno)) + LeftAsItIs;
    if (refuseLonger && file.leading.size() > size)
        return QStringLiteral("по-голям е от %1").arg(sizeText(size)) + LeftAsItIs;
    return {};
}

} // namespace kavro::saving
