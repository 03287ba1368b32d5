// SPDX-License-Identifier: GPL-3.0-or-later
// The temporary file of a save, its sync and rename over the old file, and the change in place, each
// step checked at the level of the system's calls.
#include "platform/posix/save_replace.h"

#include "platform/descriptor_write.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>

namespace kavro {

namespace saving {

namespace {

// Creates a new temporary file beside `target`; errno tells why when it returns -1.
int createTemporary(const QByteArray& target, mode_t mode, QByteArray& path) {
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = target + platform::SaveTemporaryInfix;
        for (int i = 0; i < platform::SaveTemporarySuffixLength; ++i)
            path += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Copies what the old file holds from `tailFrom` on to the end of `to`, piece by piece.
bool copyTail(int from, int to, qint64 tailFrom) {
    if (::lseek(from, tailFrom, SEEK_SET) < 0)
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

} // namespace

void removeLeftovers(const QByteArray& target) {
    const QByteArray folder = folderOf(target);
    const QByteArray name = baseNameOf(target);
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray entryName(entry->d_name);
        if (!platform::isSaveTemporaryName(entryName, name))
            continue;
        const QByteArray path = folder + '/' + entryName;
        struct stat status {};
        if (::lstat(path.constData(), &status) == 0 && S_ISREG(status.st_mode))
            ::unlink(path.constData());
    }
    ::closedir(dir);
}

SaveResult replaceWhole(const QString& path, const CurrentFile& file, const QByteArray& image,
                        qint64 tailFrom, bool& noNewFile) {
    const mode_t mode = file.exists ? (file.status.st_mode & 07777) : 0666;
    QByteArray temporary;
    Descriptor out(createTemporary(file.target, file.exists ? 0600 : mode, temporary));
    if (out.get() < 0) {
        noNewFile = errno == EACCES || errno == EPERM || errno == EROFS;
        return failed(path,
                      QStringLiteral("до него не може да се създаде нов файл (%1)").arg(systemError(errno)) +
                          LeftAsItIs);
    }
    const auto giveUp = [&](int error) {
        out.reset();
        ::unlink(temporary.constData());
        return failed(path, systemError(error));
    };
    if (!WriteAll(out.get(), image.constData(), image.size()))
        return giveUp(errno);
    if (tailFrom >= 0 && file.exists && file.status.st_size > tailFrom &&
        !copyTail(file.fd.get(), out.get(), tailFrom))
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

SaveResult changeInPlace(const QString& path, const CurrentFile& file, const QByteArray& image, bool whole,
                         const QString& why) {
    const int fd = file.fd.get();
    const qint64 size = image.size();
    // Zeros added to a short archive are empty slots: the file means what it meant before; a whole
    // file is cut to its new length at the end.
    if (size > 0 && ::fallocate(fd, 0, 0, size) != 0) {
        const int error = errno;
        const bool noHoles =
            file.status.st_size >= size && qint64(file.status.st_blocks) * 512 >= qint64(file.status.st_size);
        if ((error != EOPNOTSUPP && error != ENOSYS) || !noHoles)
            return failed(path, QStringLiteral("%1, а не може безопасно да се промени на място (%2)")
                                        .arg(why, systemError(error)) +
                                    LeftAsItIs);
    }
    // The bytes the save read are known; past them a file read whole is zeros, once its space is taken.
    const auto [first, last] = platform::changedBytes(image, file.leading, file.status.st_size);
    if (!WriteAll(fd, image.constData() + first, last - first, first) ||
        (whole && ::ftruncate(fd, size) != 0) || ::fdatasync(fd) != 0)
        return failed(path, systemError(errno));
    return {true, false, {}, {}};
}

} // namespace saving

} // namespace kavro
