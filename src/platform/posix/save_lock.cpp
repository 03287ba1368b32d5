// SPDX-License-Identifier: GPL-3.0-or-later
// The save locks: open or create the lock file, lock it, and make sure that the file locked is still
// the one under the name, since a save that ends removes the name.
#include "platform/posix/save_lock.h"

#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavro {

LockOutcome lockOpenFile(int fd, QDeadlineTimer deadline, int& error, bool exclusive) {
    struct flock whole {};
    whole.l_type = exclusive ? F_WRLCK : F_RDLCK;
    whole.l_whence = SEEK_SET; // from the start to the end, however long the file grows
    for (;;) {
        if (::fcntl(fd, F_OFD_SETLK, &whole) == 0)
            return LockOutcome::Locked;
        error = errno;
        if (error != EAGAIN && error != EACCES && error != EINTR)
            return LockOutcome::Failed;
        if (deadline.hasExpired())
            return LockOutcome::TimedOut;
        QThread::usleep(500);
    }
}

mode_t lockFileMode(mode_t fileMode) {
    const mode_t writers = fileMode & 0222;
    return writers | (writers << 1);
}

SaveLock::SaveLock(QByteArray lockName, mode_t mode) : name_(std::move(lockName)), mode_(mode) {}

SaveLock::~SaveLock() {
    if (fd_ < 0)
        return;
    // Unlinked while still held: a save waiting on this file finds the name gone and starts again on
    // a fresh one, so no two saves ever hold locks on two different files of the same name.
    ::unlink(name_.constData());
    ::close(fd_);
}

SaveLock::Outcome SaveLock::lock(QDeadlineTimer deadline) {
    for (;;) {
        const int fd =
            ::open(name_.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, mode_);
        if (fd < 0) {
            error_ = errno;
            return error_ == EACCES || error_ == EROFS || error_ == EPERM ? Outcome::NoLockFile
                                                                          : Outcome::Failed;
        }
        const Outcome locked = lockOpenFile(fd, deadline, error_);
        if (locked != Outcome::Locked) {
            ::close(fd);
            return locked;
        }
        struct stat held {};
        struct stat named {};
        if (::fstat(fd, &held) == 0 && ::lstat(name_.constData(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            fd_ = fd;
            return Outcome::Locked;
        }
        ::close(fd); // the save before ours removed that file: try the name again
    }
}

} // namespace kavro
