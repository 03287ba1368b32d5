// SPDX-License-Identifier: GPL-3.0-or-later
// The one save routine on Windows. An open file cannot be replaced there, so the lock file alone keeps
// other saves out: a save takes "NAME.lock" beside the file, reads the file and closes it, writes the
// new contents to a temporary file, flushes it and moves it over the old one with write-through; the
// move waits out a reader that holds the old file open. The lock file stays (hidden) for the next
// save, since a file that is being removed cannot be opened, and a waiting save would take that for
// a folder that allows no new file. Locks are on a sentinel byte (see windows_files.h).
#include "platform/platform.h"

#include "platform/bounded_read.h"
#include "platform/system_error.h"
#include "platform/windows/windows_files.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>

namespace kavro::platform {

using namespace windows;

namespace {

const QString LeftAsItIs = QStringLiteral("; не е променен");
const QString NoNewFile = QStringLiteral("папката не позволява нов файл");
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

QString errorText(DWORD error) { return systemErrorText(int(error)); }

SaveResult failed(const QString& path, const QString& why) {
    return {false, false, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why), why};
}

bool waitable(DWORD error) {
    return error == ERROR_LOCK_VIOLATION || error == ERROR_SHARING_VIOLATION || error == ERROR_IO_PENDING;
}

// Waits until `deadline` for the sentinel lock; false with `error` set otherwise (0 for a timeout).
bool lockUntil(HANDLE handle, bool exclusive, QDeadlineTimer deadline, DWORD& error) {
    for (;;) {
        if (lockSentinel(handle, exclusive, error))
            return true;
        if (!waitable(error))
            return false;
        if (deadline.hasExpired()) {
            error = 0;
            return false;
        }
        QThread::usleep(500);
    }
}

QString lockProblem(DWORD error) {
    if (error == 0)
        return QStringLiteral("друг запис на този файл не завърши навреме");
    return QStringLiteral("не може да бъде заключен (%1)").arg(errorText(error));
}

QString folderOf(const QString& path) { return path.left(std::max<qsizetype>(path.lastIndexOf('/'), 0)); }
QString baseNameOf(const QString& path) { return path.mid(path.lastIndexOf('/') + 1); }

// The file the name leads to, links (reparse points) followed and named by its final path; for a file
// that does not exist, its folder's final path and its own name. An empty text means `target` is set.
QString resolveTarget(const QString& path, QString& target) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const Handle file(CreateFileW(widePath(absolute).c_str(), 0, ShareAll, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (file.valid()) {
        target = finalPath(file.get());
        return target.isEmpty() ? errorText(GetLastError()) : QString();
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND)
        return errorText(error);
    if (GetFileAttributesW(widePath(absolute).c_str()) != INVALID_FILE_ATTRIBUTES)
        return QStringLiteral("връзка към файл, който не съществува; не е променена");
    const Handle folder(CreateFileW(widePath(folderOf(absolute)).c_str(), 0, ShareAll, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.valid())
        return errorText(GetLastError());
    const QString real = finalPath(folder.get());
    if (real.isEmpty())
        return errorText(GetLastError());
    target = real + (real.endsWith('/') ? "" : "/") + baseNameOf(absolute);
    return {};
}

// The file as the save found it under the lock.
struct CurrentFile {
    QString target;
    bool exists = false;
    qint64 size = 0;
    DWORD links = 1;
    Handle handle;
    QByteArray leading;
};

// Opens the file itself (a link swapped in is not followed) for reading and writing.
QString openCurrent(CurrentFile& file, QDeadlineTimer deadline) {
    for (;;) {
        file.handle.reset(CreateFileW(widePath(file.target).c_str(), GENERIC_READ | GENERIC_WRITE, ShareAll,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (file.handle.valid())
            break;
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND)
            return {};
        if (error == ERROR_SHARING_VIOLATION && !deadline.hasExpired()) {
            QThread::usleep(500); // a program that shares no writing holds it for a moment
            continue;
        }
        const DWORD attributes = GetFileAttributesW(widePath(file.target).c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return QStringLiteral("не е обикновен файл") + LeftAsItIs;
        if (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT)
            return QStringLiteral("само за четене (%1)").arg(errorText(error)) + LeftAsItIs;
        return QStringLiteral("не може да се отвори (%1)").arg(errorText(error)) + LeftAsItIs;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file.handle.get()) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(file.handle.get(), &info) ||
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)))
        return QStringLiteral("не е обикновен файл") + LeftAsItIs;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        return QStringLiteral("само за четене (%1)").arg(errorText(ERROR_ACCESS_DENIED)) + LeftAsItIs;
    file.exists = true;
    file.size = (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    file.links = info.nNumberOfLinks;
    return {};
}

bool readAt(HANDLE handle, qint64 offset, char* into, DWORD size, DWORD& got) {
    OVERLAPPED at{};
    at.Offset = DWORD(offset);
    at.OffsetHigh = DWORD(offset >> 32);
    if (ReadFile(handle, into, size, &got, &at))
        return true;
    if (GetLastError() == ERROR_HANDLE_EOF) {
        got = 0;
        return true;
    }
    return false;
}

QString readCurrent(CurrentFile& file, qint64 size, bool refuseLonger) {
    if (!file.exists)
        return {};
    const qint64 limit = size + (refuseLonger ? 1 : 0);
    file.leading.resize(limit);
    qint64 done = 0;
    while (done < limit) {
        DWORD got = 0;
        if (!readAt(file.handle.get(), done, file.leading.data() + done, DWORD(limit - done), got))
            return QStringLiteral("не може да се прочете (%1)").arg(errorText(GetLastError())) + LeftAsItIs;
        if (got == 0)
            break;
        done += got;
    }
    file.leading.truncate(done);
    if (refuseLonger && file.leading.size() > size)
        return QStringLiteral("по-голям е от %1").arg(sizeText(size)) + LeftAsItIs;
    return {};
}

bool writeAt(HANDLE handle, const char* data, qint64 size, qint64 offset) {
    while (size > 0) {
        OVERLAPPED at{};
        at.Offset = DWORD(offset);
        at.OffsetHigh = DWORD(offset >> 32);
        DWORD written = 0;
        if (!WriteFile(handle, data, DWORD(std::min<qint64>(size, 1 << 30)), &written, &at))
            return false;
        data += written;
        size -= written;
        offset += written;
    }
    return true;
}

// Removes the temporary files that a killed save left beside `target`.
void removeLeftovers(const QString& target) {
    const QString folder = folderOf(target);
    const QByteArray name = baseNameOf(target).toUtf8();
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        FindFirstFileW(widePath(target + QLatin1String(SaveTemporaryInfix) + '*').c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const QString entry = QString::fromWCharArray(found.cFileName);
        if (!(found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) &&
            isSaveTemporaryName(entry.toUtf8(), name))
            DeleteFileW(widePath(folder + '/' + entry).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Creates a new temporary file beside `target`.
HANDLE createTemporary(const QString& target, QString& path) {
    static const char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = target + QLatin1String(SaveTemporaryInfix);
        for (int i = 0; i < SaveTemporarySuffixLength; ++i)
            path += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))]);
        const HANDLE made = CreateFileW(widePath(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (made != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return made;
    }
    return INVALID_HANDLE_VALUE;
}

// Takes the space for `size` bytes first, so that no write stops half-way for want of it. Where the
// system cannot reserve it (Wine), a file grown to that size has it taken all the same: `grow` allows that.
bool reserveSpace(HANDLE handle, qint64 size, bool grow) {
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = size;
    if (SetFileInformationByHandle(handle, FileAllocationInfo, &allocation, sizeof allocation))
        return true;
    const DWORD error = GetLastError();
    if (error != ERROR_CALL_NOT_IMPLEMENTED && error != ERROR_INVALID_PARAMETER &&
        error != ERROR_NOT_SUPPORTED)
        return false;
    if (!grow)
        return true; // a new file: a full disk shows in the writes, and the old file is untouched
    FILE_END_OF_FILE_INFO end{};
    end.EndOfFile.QuadPart = size;
    return SetFileInformationByHandle(handle, FileEndOfFileInfo, &end, sizeof end);
}

SaveResult replaceWhole(const QString& path, CurrentFile& file, const QByteArray& image, qint64 tailFrom,
                        QDeadlineTimer deadline, bool& noNewFile) {
    QString temporary;
    Handle out(createTemporary(file.target, temporary));
    if (!out.valid()) {
        const DWORD error = GetLastError();
        noNewFile = error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
        return failed(path,
                      QStringLiteral("до него не може да се създаде нов файл (%1)").arg(errorText(error)) +
                          LeftAsItIs);
    }
    const auto giveUp = [&](DWORD error) {
        out.reset();
        DeleteFileW(widePath(temporary).c_str());
        return failed(path, errorText(error));
    };
    const qint64 tail = tailFrom >= 0 && file.exists ? std::max<qint64>(file.size - tailFrom, 0) : 0;
    if (!reserveSpace(out.get(), image.size() + tail, false) ||
        !writeAt(out.get(), image.constData(), image.size(), 0))
        return giveUp(GetLastError());
    QByteArray buffer(64 * 1024, '\0');
    for (qint64 at = tailFrom; at < tailFrom + tail;) {
        DWORD got = 0;
        if (!readAt(file.handle.get(), at, buffer.data(), DWORD(buffer.size()), got))
            return giveUp(GetLastError());
        if (got == 0)
            break;
        if (!writeAt(out.get(), buffer.constData(), got, image.size() + (at - tailFrom)))
            return giveUp(GetLastError());
        at += got;
    }
    if (!FlushFileBuffers(out.get()))
        return giveUp(GetLastError());
    out.reset();
    file.handle.reset(); // an open file cannot be replaced, not even by the one who holds it
    for (;;) {
        if (MoveFileExW(widePath(temporary).c_str(), widePath(file.target).c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return {true, false, {}, {}};
        const DWORD error = GetLastError();
        // A reader holds the old file open for a moment: the move waits for it to let go.
        if ((error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) || deadline.hasExpired()) {
            DeleteFileW(widePath(temporary).c_str());
            return failed(path, errorText(error));
        }
        QThread::usleep(1000);
    }
}

// Changes the file in place, where it cannot be replaced (no new file allowed, or more than one name).
SaveResult changeInPlace(const QString& path, const CurrentFile& file, const QByteArray& image, bool whole,
                         const QString& why) {
    const HANDLE handle = file.handle.get();
    const qint64 size = image.size();
    if (size > file.size && !reserveSpace(handle, size, true))
        return failed(path, QStringLiteral("%1, а не може безопасно да се промени на място (%2)")
                                    .arg(why, errorText(GetLastError())) +
                                LeftAsItIs);
    const auto [first, last] = changedBytes(image, file.leading, file.size);
    if (!writeAt(handle, image.constData() + first, last - first, first))
        return failed(path, errorText(GetLastError()));
    if (whole) {
        FILE_END_OF_FILE_INFO end{};
        end.EndOfFile.QuadPart = size;
        if (!SetFileInformationByHandle(handle, FileEndOfFileInfo, &end, sizeof end))
            return failed(path, errorText(GetLastError()));
    }
    if (!FlushFileBuffers(handle))
        return failed(path, errorText(GetLastError()));
    return {true, false, {}, {}};
}

} // namespace

SaveResult saveFile(const QString& path, const SaveKind& kind, const FileChange& change,
                    const TargetCheck& targetProblem) {
    QString target;
    QString problem = resolveTarget(path, target);
    if (!problem.isEmpty())
        return failed(path, problem);
    const QByteArray named = QDir::fromNativeSeparators(path).toUtf8();
    if (kind.userTarget && !(problem = targetProblem(named, target.toUtf8(), -1)).isEmpty())
        return failed(path, problem);

    const QDeadlineTimer deadline(SaveLockWaitMs);
    const Handle lock(CreateFileW(widePath(target + QLatin1String(".lock")).c_str(),
                                  GENERIC_READ | GENERIC_WRITE, ShareAll, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    const DWORD lockError = lock.valid() ? 0 : GetLastError();
    const bool noLockFile = lockError == ERROR_ACCESS_DENIED || lockError == ERROR_WRITE_PROTECT;
    if (!lock.valid() && (!noLockFile || !kind.archive))
        return failed(path, lockProblem(lockError));
    DWORD error = 0;
    if (lock.valid() && !lockUntil(lock.get(), true, deadline, error))
        return failed(path, lockProblem(error));

    CurrentFile file;
    file.target = target;
    problem = openCurrent(file, deadline);
    if (problem.isEmpty() && !lock.valid() && !file.exists)
        problem = QStringLiteral("%1 (%2)").arg(NoNewFile, errorText(lockError));
    // Without a lock file, the file's own lock keeps other changes in place out.
    if (problem.isEmpty() && !lock.valid() && !lockUntil(file.handle.get(), true, deadline, error))
        problem = lockProblem(error);
    if (problem.isEmpty() && kind.userTarget)
        problem = targetProblem(named, target.toUtf8(), file.exists ? file.size : -1);
    if (problem.isEmpty())
        problem = readCurrent(file, kind.readLimit, kind.refuseLonger);
    if (!problem.isEmpty())
        return failed(path, problem);

    QByteArray image;
    const QString declined = change(file.leading, image);
    if (!declined.isEmpty())
        return {false, true, declined, declined};

    if (!lock.valid())
        return changeInPlace(path, file, image, !kind.archive, NoNewFile);
    if (file.exists && file.links > 1)
        return changeInPlace(path, file, image, !kind.archive,
                             QStringLiteral("файлът има %1 имена").arg(file.links));
    removeLeftovers(file.target);
    bool noNewFile = false;
    SaveResult result =
        replaceWhole(path, file, image, kind.archive ? kind.tailFrom : -1, deadline, noNewFile);
    if (result || !noNewFile || !file.exists || !kind.archive)
        return result;
    // The folder allows no new file after all: the file is changed in place, still under the lock.
    if (problem = openCurrent(file, deadline); !problem.isEmpty() || !file.exists)
        return failed(path, problem.isEmpty() ? NoNewFile : problem);
    return changeInPlace(path, file, image, false, NoNewFile);
}

} // namespace kavro::platform
