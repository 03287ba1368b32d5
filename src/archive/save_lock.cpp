// The save locks: open or create the lock file, flock() it, and make sure that the file locked is
// still the one under the name, since a save that ends removes the name.
#include "archive/save_lock.h"

#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavro {

LockOutcome lockOpenFile(int fd, QDeadlineTimer deadline, int& error) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return LockOutcome::Locked;
        error = errno;
        if (error != EWOULDBLOCK && error != EINTR)
            return LockOutcome::Failed;
        if (deadline.hasExpired())
            return LockOutcome::TimedOut;
        QThread::usleep(500);
    }
}

SaveLock::SaveLock(QByteArray lockName) : name_(std::move(lockName)) {}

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
        const int fd = ::open(name_.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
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
        if (::fstat(fd, &held) == 0 && ::lstat(name_.constData(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            fd_ = fd;
            return Outcome::Locked;
        }
        ::close(fd); // the save before ours removed that file: try the name again
    }
}

} // namespace kavro
