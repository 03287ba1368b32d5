// SPDX-License-Identifier: GPL-3.0-or-later
// The save of an archive file at the level of the system's calls, where every step's failure and its
// reason are seen: lock, re-read, temporary file, sync, replace, sync of the folder.
#include "archive/archive_save.h"

#include "archive/archive_files.h"
#include "archive/bounded_read.h"
#include "archive/descriptor_write.h"
#include "archive/save_lock.h"
#include "archive/system_error.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavro {

namespace {

const QByteArray TemporaryInfix = QByteArrayLiteral(".kavro-");
constexpr int TemporarySuffixLength = 6;

QString systemError(int error) { return systemErrorText(error); }

// Said of a file that a refused save did not touch.
const QString LeftAsItIs = QStringLiteral("; не е променен");

SaveResult failed(const QString& path, const QString& why) {
    return {false, false, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why), why};
}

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

QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray baseNameOf(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

// The archive file as the save found it under the lock.
struct CurrentFile {
    QByteArray target; // the file written: the archive's path, or a link's final target
    bool exists = false;
    struct stat status {};
    Descriptor fd;
    QByteArray leading; // up to the image's size from the start
};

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

// Follows the links that the archive's name leads through to the file itself, and names that file by
// its folder's real path, so that every name of one file gives the same path. A link is followed only
// where no other user could have planted or swapped it: it belongs to this user or root, and so does
// its folder, which no one else may write. An empty text means `target` is set (the file may not exist).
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
            return QStringLiteral("връзка в папка, в която друг потребител може да пише; не се пише през нея");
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

QString lockProblem(LockOutcome outcome, int error) {
    if (outcome == LockOutcome::TimedOut)
        return QStringLiteral("друг запис на този файл не завърши навреме");
    return QStringLiteral("не може да бъде заключен (%1)").arg(systemError(error));
}

// Opens the file and takes its own lock, which every save of it takes by whatever name: shared for a
// save that holds the lock file and replaces a file of one name, exclusive for a change in place. A
// save that held it before may have replaced the file meanwhile: then the new file is locked instead.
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

// Root may write any file; a read-only one is refused all the same, as it is for everyone else.
QString writableProblem(const CurrentFile& file) {
    if (::access(file.target.constData(), W_OK) != 0)
        return QStringLiteral("само за четене (%1)").arg(systemError(errno)) + LeftAsItIs;
    if (::geteuid() == 0 && (file.status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return QStringLiteral("само за четене (%1)").arg(systemError(EACCES)) + LeftAsItIs;
    return {};
}

// What another user could have put under the name in a folder they may write: their own file in a
// shared sticky folder (/tmp), which the system itself keeps others from opening, or a second name of
// someone else's file, which a change in place would write.
QString plantedProblem(const CurrentFile& file) {
    if (!file.exists)
        return {};
    const FolderStanding folder = folderStanding(folderOf(file.target));
    if (!folder.othersWrite)
        return {};
    if (folder.sticky && file.status.st_uid != ::geteuid())
        return QStringLiteral("файл на друг потребител (%1) в обща папка").arg(file.status.st_uid) + LeftAsItIs;
    if (file.status.st_nlink > 1)
        return QStringLiteral("файл с повече от едно име в папка, в която друг потребител може да пише") +
               LeftAsItIs;
    return {};
}

// Reads up to `size` bytes from the start; with `refuseLonger`, a longer file is refused.
QString readCurrent(CurrentFile& file, qint64 size, bool refuseLonger) {
    if (!file.exists)
        return {};
    if (!readUpTo(file.fd.get(), size + (refuseLonger ? 1 : 0), file.leading))
        return QStringLiteral("не може да се прочете (%1)").arg(systemError(errno)) + LeftAsItIs;
    if (refuseLonger && file.leading.size() > size)
        return QStringLiteral("по-голям е от %1").arg(sizeText(size)) + LeftAsItIs;
    return {};
}

// Removes the temporary files that a killed save left beside `target`. Only files of this routine's
// own naming are touched; the caller holds the lock, so none of them is being written.
void removeLeftovers(const QByteArray& target) {
    const QByteArray folder = folderOf(target);
    const QByteArray name = baseNameOf(target);
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray entryName(entry->d_name);
        if (!isSaveTemporaryName(entryName, name))
            continue;
        const QByteArray path = folder + '/' + entryName;
        struct stat status {};
        if (::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode))
            ::unlink(path.constData());
    }
    ::closedir(dir);
}

// Creates a new temporary file beside `target`; errno tells why when it returns -1.
int createTemporary(const QByteArray& target, mode_t mode, QByteArray& path) {
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = target + TemporaryInfix;
        for (int i = 0; i < TemporarySuffixLength; ++i)
            path += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Copies what the old file holds beyond the image to the end of `to`, piece by piece.
bool copyTail(int from, int to) {
    if (::lseek(from, ArchiveImageSize, SEEK_SET) < 0)
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got == 0;
        if (!WriteAll(to, buffer, got))
            return false;
    }
}

// Syncing a folder is how a rename becomes durable; a file system that cannot do it has nothing
// better to offer, so its refusal is not a failure of the save.
void syncFolder(const QByteArray& folder) {
    const Descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

// Writes the new image and the old tail into a temporary file and renames it over the target. The
// temporary file is made with the old file's owner, group and mode where the process may set them.
// Sets `noNewFile` when the folder allows no new file.
SaveResult replaceWhole(const QString& path, const CurrentFile& file, const QByteArray& image, bool keepTail,
                        bool& noNewFile) {
    const mode_t mode = file.exists ? (file.status.st_mode & 07777) : 0666;
    QByteArray temporary;
    Descriptor out(createTemporary(file.target, file.exists ? 0600 : mode, temporary));
    if (out.get() < 0) {
        noNewFile = errno == EACCES || errno == EPERM || errno == EROFS;
        return failed(path, QStringLiteral("до него не може да се създаде нов файл (%1)").arg(systemError(errno)) +
                                LeftAsItIs);
    }
    const auto giveUp = [&](int error) {
        out.reset();
        ::unlink(temporary.constData());
        return failed(path, systemError(error));
    };
    if (!WriteAll(out.get(), image.constData(), image.size()))
        return giveUp(errno);
    if (keepTail && file.exists && file.status.st_size > ArchiveImageSize &&
        !copyTail(file.fd.get(), out.get()))
        return giveUp(errno);
    if (file.exists) {
        // The owner first: changing it may clear the set-id bits of the mode.
        if (::fchown(out.get(), file.status.st_uid, file.status.st_gid) != 0)
            (void)::fchown(out.get(), uid_t(-1), file.status.st_gid);
        if (::fchmod(out.get(), mode) != 0)
            return giveUp(errno);
    }
    if (::fsync(out.get()) != 0)
        return giveUp(errno);
    if (!out.close()) {
        const int error = errno;
        ::unlink(temporary.constData());
        return failed(path, systemError(error));
    }
    if (::rename(temporary.constData(), file.target.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return failed(path, systemError(error));
    }
    syncFolder(folderOf(file.target));
    return {true, false, {}, {}};
}

// Changes the file in place, where it cannot be replaced: the folder allows no new file, or the file
// has more than one name and a replace would leave the others on the old file. `image` becomes the
// file's first bytes; `whole` makes it the whole file, else what lies beyond is kept. The space for it
// is taken first, so that no write can stop half-way for want of it; only the bytes that differ from
// those known are written. Where the space cannot be made sure of, nothing is written.
SaveResult changeInPlace(const QString& path, const CurrentFile& file, const QByteArray& image, bool whole,
                         const QString& why) {
    const int fd = file.fd.get();
    const qint64 size = image.size();
    // Zeros added to a short archive are empty slots: the file means what it meant before; a whole
    // file is cut to its new length at the end.
    if (size > 0 && ::fallocate(fd, 0, 0, size) != 0) {
        const int error = errno;
        const bool noHoles = file.status.st_size >= size &&
                             qint64(file.status.st_blocks) * 512 >= qint64(file.status.st_size);
        if ((error != EOPNOTSUPP && error != ENOSYS) || !noHoles)
            return failed(path, QStringLiteral("%1, а не може безопасно да се промени на място (%2)")
                                    .arg(why, systemError(error)) +
                                    LeftAsItIs);
    }
    // The bytes the save read are known; past them a file read whole is zeros, once its space is taken.
    const QByteArray& old = file.leading;
    const qint64 known = file.status.st_size <= old.size() ? size : old.size();
    const auto oldAt = [&](qint64 i) { return i < old.size() ? old[i] : '\0'; };
    qint64 first = 0;
    while (first < std::min(known, size) && image[first] == oldAt(first))
        ++first;
    qint64 last = size;
    if (known >= size) {
        while (last > first && image[last - 1] == oldAt(last - 1))
            --last;
    }
    if (!WriteAll(fd, image.constData() + first, last - first, first) ||
        (whole && ::ftruncate(fd, size) != 0) || ::fdatasync(fd) != 0)
        return failed(path, systemError(errno));
    return {true, false, {}, {}};
}

} // namespace

bool isSaveTemporaryName(const QByteArray& fileName, const QByteArray& archiveName) {
    const QByteArray prefix = archiveName + TemporaryInfix;
    if (fileName.size() != prefix.size() + TemporarySuffixLength || !fileName.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < fileName.size(); ++i) {
        const char c = fileName[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

namespace {

// How a save treats its file: how much of it the change sees (and whether a longer file is refused),
// whether it is an archive (the bytes beyond the image kept, changed in place where the folder allows
// no new file) and whether it is a file the user named to write to, which may be no archive.
struct SaveKind {
    qint64 readLimit;
    bool refuseLonger;
    bool archive;
    bool userTarget;
};

bool isArchiveName(const QByteArray& name) {
    for (GameKind game : AllGames) {
        if (name == gameInfo(game).FileName)
            return true;
    }
    return false;
}

// A file the user names to write to must not be one of KAVRO's archives: a file of an archive's name,
// or a ".dat" file of at least an archive's size.
QString archiveTargetProblem(const QByteArray& named, const CurrentFile& file) {
    const QByteArray name = baseNameOf(file.target);
    if (isArchiveName(baseNameOf(named)) || isArchiveName(name) ||
        (file.exists && name.toLower().endsWith(".dat") && file.status.st_size >= ArchiveImageSize))
        return QStringLiteral("файл на архив на KAVRO; не се пише върху него");
    return {};
}

const QString NoNewFile = QStringLiteral("папката не позволява нов файл");

// The one save routine: resolve, lock, read, change, replace. `change` gets the file's leading bytes
// (empty for a missing file) and gives the new contents, or declines with a reason.
SaveResult saveFile(const QString& path, const SaveKind& kind, const FileChange& change) {
    const QByteArray named = QFile::encodeName(path);
    QByteArray target;
    QString problem = resolveArchivePath(named, target);
    if (!problem.isEmpty())
        return failed(path, problem);
    CurrentFile file;
    file.target = target;
    if (kind.userTarget && !(problem = archiveTargetProblem(named, file)).isEmpty())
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
        problem = archiveTargetProblem(named, file);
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
    SaveResult result = replaceWhole(path, file, image, kind.archive, noNewFile);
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

} // namespace

SaveResult SaveArchiveChange(GameKind game, const QDir& folder, const ArchiveChange& change) {
    return saveFile(archiveFilePath(game, folder), {ArchiveImageSize, false, true, false},
                    [&](const QByteArray& old, QByteArray& next) {
                        GameArchive current;
                        overlayArchiveImage(current, old);
                        RecountRecords(current);
                        const QString declined = change(current);
                        if (declined.isEmpty())
                            next = archiveImage(current);
                        return declined;
                    });
}

SaveResult SaveArchive(const GameArchive& archive, GameKind game, const QDir& folder) {
    return SaveArchiveChange(game, folder, [&](GameArchive& current) {
        current.Slots = archive.Slots;
        return QString();
    });
}

SaveResult SaveFileChange(const QString& path, qint64 largest, const FileChange& change) {
    return saveFile(path, {largest, true, false, false}, change);
}

namespace {

FileChange replacedBy(const QByteArray& contents) {
    return [&contents](const QByteArray&, QByteArray& next) {
        next = contents;
        return QString();
    };
}

} // namespace

SaveResult SaveWholeFile(const QString& path, const QByteArray& contents) {
    return saveFile(path, {0, false, false, false}, replacedBy(contents));
}

SaveResult SaveUserFile(const QString& path, const QByteArray& contents) {
    return saveFile(path, {0, false, false, true}, replacedBy(contents));
}

} // namespace kavro
