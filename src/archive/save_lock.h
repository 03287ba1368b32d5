// The locks that keep two saves of one archive file apart, both held with flock(), so that a lock dies
// with the process that holds it and is never left stale.
//
// The protocol: a save resolves the archive's name to the file itself (links followed) and takes the
// lock file beside that file ("649.dat.lock"); then, lock file or not, it opens the archive file, flocks
// it and checks that the file locked is still the one under the name (a replace may have come between).
// A save that could make no lock file changes the file in place under the file's lock alone; a save
// that replaces the file holds both. So every save of a file, by any name, meets every other on the
// file's own lock, and two replacing saves also meet on the lock file before the file exists.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>

namespace kavro {

enum class LockOutcome {
    Locked,
    NoLockFile, // the folder allows no new file (or is read-only): no lock file can be made
    TimedOut,   // another save held the lock for the whole wait
    Failed,     // the file could not be opened or locked for another reason (see error())
};

class SaveLock {
public:
    using Outcome = LockOutcome;

    // `lockName` is the lock file's name as the system takes it (bytes).
    explicit SaveLock(QByteArray lockName);
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    // Removes the lock file and releases the lock, when held.
    ~SaveLock();

    // Waits until `deadline` for the lock.
    Outcome lock(QDeadlineTimer deadline);
    int error() const { return error_; }

private:
    QByteArray name_;
    int fd_ = -1;
    int error_ = 0;
};

// Waits until `deadline` for an exclusive flock() on the open file `fd`; sets `error` when Failed.
LockOutcome lockOpenFile(int fd, QDeadlineTimer deadline, int& error);

} // namespace kavro
