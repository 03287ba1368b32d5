// The lock that keeps two saves of one archive file apart: a lock file beside the archive, held with
// flock(), so that the lock dies with the process that holds it and is never left stale.
#pragma once

#include <QByteArray>

namespace kavro {

class SaveLock {
public:
    enum class Outcome {
        Locked,
        NoLockFile, // the folder allows no new file (or is read-only): no lock file can be made
        TimedOut,   // another save held the lock for the whole wait
        Failed,     // the lock file could not be opened or locked for another reason (see error())
    };

    // `lockName` is the lock file's name as the system takes it (bytes).
    explicit SaveLock(QByteArray lockName);
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    // Removes the lock file and releases the lock, when held.
    ~SaveLock();

    // Waits up to `waitMs` for the lock.
    Outcome lock(int waitMs);
    int error() const { return error_; }

private:
    QByteArray name_;
    int fd_ = -1;
    int error_ = 0;
};

} // namespace kavro
