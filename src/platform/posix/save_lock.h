// SPDX-License-Identifier: GPL-3.0-or-later
// The locks that keep two saves of one archive file apart. Both are open-file-description locks
// (fcntl F_OFD_SETLK), so that a lock dies with the process that holds it and is never left stale, and
// so that flock(), which anyone who may read a file can take, never holds a save up.
//
// The protocol: a save resolves the archive's name to the file itself (links followed) and takes the
// lock file beside that file ("649.dat.lock", made readable only by those who may write the file, and
// locked for writing); then, lock file or not, it opens the archive file for writing, locks it and
// checks that the file locked is still the one under the name (a replace may have come between). A
// save that replaces the file holds the lock file and a shared lock on the file, which readers' own
// read locks do not hold up; a save that changes the file in place (no lock file could be made, or the
// file has more than one name) holds the file's exclusive lock, which only a writer can take. So every
// save of a file, by any name, meets every other that could overlap it.
#pragma once

#include <QByteArray>
#include <QDeadlineTimer>

#include <sys/types.h>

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

    // `lockName` is the lock file's name as the system takes it (bytes); a new lock file gets `mode`.
    explicit SaveLock(QByteArray lockName, mode_t mode = 0600);
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    // Removes the lock file and releases the lock, when held.
    ~SaveLock();

    // Waits until `deadline` for the lock.
    Outcome lock(QDeadlineTimer deadline);
    int error() const { return error_; }

private:
    QByteArray name_;
    mode_t mode_;
    int fd_ = -1;
    int error_ = 0;
};

// Waits until `deadline` for a lock on the whole open file `fd`: `exclusive` (the file open for
// writing) or shared (open for reading). A shared lock already held is turned into an exclusive one
// without being let go. Sets `error` when Failed.
LockOutcome lockOpenFile(int fd, QDeadlineTimer deadline, int& error, bool exclusive = true);

// The mode of a lock file for a file of `fileMode`: readable and writable by exactly those who may
// write the file, so that no mere reader can open it.
mode_t lockFileMode(mode_t fileMode);

} // namespace kavro
