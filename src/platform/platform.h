// SPDX-License-Identifier: GPL-3.0-or-later
// What differs between the systems KAVRO runs on, behind one small interface with one implementation
// per system (posix/, windows/): the save routine's work on the file system, the process's start,
// memory for large buffers and the update helper. The headers beside this one (bounded_read.h,
// system_error.h, descriptor_write.h, folder_names.h, large_page_heap.h) are the rest of it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace kavro::platform {

struct SaveResult {
    bool Saved = false;
    bool Declined = false; // the change itself declined, on the file's current image
    QString Error;         // why the file was left as it was, when not saved: its path, ": " and Reason
    QString Reason;        // the same without the path

    explicit operator bool() const { return Saved; }
};

// How long a save waits for another save of the same file. A save holds its lock for milliseconds, and
// the lock of a process that died is gone with it.
inline constexpr int SaveLockWaitMs = 10000;

// A change to a whole file: `current` is the file as it stands under the lock (empty when missing),
// `next` the contents to write. It returns an empty text to go on, or why it declines.
using FileChange = std::function<QString(const QByteArray& current, QByteArray& next)>;

// The name a save gives its temporary file before the replace: the archive's name, ".kavro-" and six
// letters or digits. A save removes such files left by a save that was killed.
bool isSaveTemporaryName(const QByteArray& fileName, const QByteArray& archiveName);
inline constexpr char SaveTemporaryInfix[] = ".kavro-";
inline constexpr int SaveTemporarySuffixLength = 6;

// How a save treats its file: how much of it the change sees (and whether a longer file is refused),
// whether it is an archive (the bytes beyond the image kept, changed in place where the folder allows
// no new file) and whether it is a file the user named to write to, which may be no archive.
struct SaveKind {
    qint64 readLimit;
    bool refuseLonger;
    bool archive;
    bool userTarget;
    qint64 tailFrom = -1; // for an archive: where the bytes beyond the image, which a replace keeps, start
};

// For a file the user named: why it may not be written, given the name as named, the file it leads to
// and that file's size (-1 while it does not exist); empty when it may.
using TargetCheck = std::function<QString(const QByteArray& named, const QByteArray& target, qint64 size)>;

// The one save routine on this system: resolve the name, lock, read afresh, change, replace in one step
// (or change in place where no replace can be made). `change` gets the file's leading bytes (empty for a
// missing file) and gives the new contents, or declines with a reason.
SaveResult saveFile(const QString& path, const SaveKind& kind, const FileChange& change,
                    const TargetCheck& targetProblem);

// The bytes of `image` a change in place must write, [first, last): those that differ from the file's
// `old` leading bytes, which the save read from a file of `oldSize` bytes. Past what was read, a file
// read whole is zeros once its space is taken; a file read only in part is known no further.
std::pair<qint64, qint64> changedBytes(const QByteArray& image, const QByteArray& old, qint64 oldSize);

// Called first in main(): a write beyond a file size limit fails with an error instead of ending the
// process; on a system with consoles, a window program's --help reaches the console it started from and
// text goes out as UTF-8.
void prepareProcess(bool windowProgram);

// The program's arguments, its name first, as the user gave them, where the system has them as text
// (Windows: argv holds them in the ANSI code page, which has no room for most letters); none where the
// bytes of argv are the arguments themselves.
std::optional<QStringList> textArguments();

// `size` bytes of fresh zeroed memory at a multiple of 2 MiB, on large pages where the system offers
// them; throws std::bad_alloc when there is none. Given back with unmapPages.
char* mapPages(qsizetype size);
void unmapPages(char* pages, qsizetype size);

// The update helper that kavro-cli starts for its update. Paths are names as the system takes them:
// bytes on POSIX, UTF-8 with '/' on Windows.
// kavro-cli's own folder, with its trailing separator; empty when the system does not tell.
QByteArray programFolder();
// Whether anything (a link too) is under the name.
bool nameExists(const QByteArray& path);
// Why the helper at `path` may not be started, or an empty text: it must be a regular file that no one
// but its owner (this user, root or the administrators) may change, in folders no one else may change.
QString helperProblem(const QByteArray& path);
// Starts the helper with the command line `argv` whole: on POSIX in this process's place, so that it
// returns only on failure; on Windows as a child sharing the console, whose exit code it returns. Sets
// `error` when the helper could not be started.
int runHelper(const QByteArray& helper, char** argv, QString& error);
// A path as the user reads it.
QString displayName(const QByteArray& path);

} // namespace kavro::platform
