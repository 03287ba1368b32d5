// SPDX-License-Identifier: GPL-3.0-or-later
// The file that a save writes, as it finds it: its name followed through links to the file itself, the
// file opened and locked against other saves, checked that it may be written, and read.
#pragma once

#include "platform/platform.h"
#include "platform/posix/save_lock.h"
#include "platform/system_error.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

namespace kavro::saving {

using platform::SaveResult;

// Said of a file that a refused save did not touch.
inline const QString LeftAsItIs = QStringLiteral("; не е променен");

inline QString systemError(int error) { return systemErrorText(error); }

SaveResult failed(const QString& path, const QString& why);

// Closes the descriptor it holds when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    // Closes now and tells whether the close reported an error (a delayed write error shows here).
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

QByteArray folderOf(const QByteArray& path);
QByteArray baseNameOf(const QByteArray& path);

// The archive file as the save found it under the lock.
struct CurrentFile {
    QByteArray target; // the file written: the archive's path, or a link's final target
    bool exists = false;
    struct stat status {};
    Descriptor fd;
    QByteArray leading; // up to the image's size from the start
};

// Follows the links that the archive's name leads through to the file itself, and names that file by
// its folder's real path, so that every name of one file gives the same path. A link is followed only
// where no other user could have planted or swapped it: it belongs to this user or root, and so does
// its folder, which no one else may write. An empty text means `target` is set (the file may not exist).
QString resolveArchivePath(const QByteArray& path, QByteArray& target);

QString lockProblem(LockOutcome outcome, int error);

// Opens the file and takes its own lock, which every save of it takes by whatever name: shared for a
// save that holds the lock file and replaces a file of one name, exclusive for a change in place. A
// save that held it before may have replaced the file meanwhile: then the new file is locked instead.
QString openLocked(const QByteArray& target, bool holdsLockFile, QDeadlineTimer deadline, CurrentFile& file);

// Root may write any file; a read-only one is refused all the same, as it is for everyone else.
QString writableProblem(const CurrentFile& file);

// What another user could have put under the name in a folder they may write: their own file in a
// shared sticky folder (/tmp), which the system itself keeps others from opening, or a second name of
// someone else's file, which a change in place would write.
QString plantedProblem(const CurrentFile& file);

// Reads up to `size` bytes from the start; with `refuseLonger`, a longer file is refused.
QString readCurrent(CurrentFile& file, qint64 size, bool refuseLonger);

} // namespace kavro::saving
