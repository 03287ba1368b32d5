// SPDX-License-Identifier: GPL-3.0-or-later
// Files on Windows: wide paths throughout (a Cyrillic name outside the ANSI code page is safe), error
// texts from GetLastError, the bounded read, whole writes, folder checks.
#include "platform/windows/windows_files.h"

#include "platform/bounded_read.h"
#include "platform/descriptor_write.h"
#include "platform/folder_names.h"
#include "platform/large_page_heap.h"
#include "platform/system_error.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <io.h>

namespace kavro {

namespace platform::windows {

// Carries paths between Qt and the wide Windows calls, and builds on that a size-limited read, a
// complete write and a check that a folder can be listed. readRegularFile and folderProblem open
// the converted path, and system failures other than a missing name go through readReason to
// systemErrorText, so one table words them. GetLastError holds only the latest failure, so it has
// to be read before another system call can replace it. Refusals and problems come back as text,
// and an empty text means success.
std::wstring widePath(const QString& path) {
    QString native = QDir::toNativeSeparators(path.isEmpty() ? QStringLiteral(".") : path);
    if (native.size() >= MAX_PATH - 12 && !native.startsWith(QLatin1String("\\\\"))) {
        native = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
        native.prepend(QLatin1String("\\\\?\\"));
    }
    return native.toStdWString();
}

QString fromWidePath(const std::wstring& path) {
    QString text = QString::fromStdWString(path);
    // The UNC form is tested first because the shorter prefix matches it too. Dropping its 8
    // characters and putting two backslashes back turns \\?\UNC\server\share into \\server\share.
    if (text.startsWith(QLatin1String("\\\\?\\UNC\\")))
        text = QLatin1String("\\\\") + text.mid(8);
    else if (text.startsWith(QLatin1String("\\\\?\\")))
        text = text.mid(4);
    return QDir::fromNativeSeparators(text);
}

QString finalPath(HANDLE handle) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFinalPathNameByHandleW(handle, buffer.data(), DWORD(buffer.size()),
                                                       FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0)
            return {};
        // On success the length leaves out the terminating null, so it is below the buffer size; a
        // buffer too small yields the size needed instead. The next pass asks again with that
        // room, and the loop also copes with a path that grows between two calls.
        if (length < buffer.size()) {
            buffer.resize(length);
            return fromWidePath(buffer);
        }
        buffer.resize(length + 1);
    }
}

// Never waits: a lock held elsewhere makes the call fail at once. error is written only on
// failure, so a caller must not read it after true.
bool lockSentinel(HANDLE handle, bool exclusive, DWORD& error) {
    OVERLAPPED at{};
    // The two halves form offset 0x7FFFFFFFFFFFFFFE, one below the largest signed 64-bit value.
    // Everyone taking part has to lock this same byte, or the locks would not exclude each other.
    at.Offset = 0xFFFFFFFE;
    at.OffsetHigh = 0x7FFFFFFF;
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (LockFileEx(handle, flags, 0, 1, 0, &at))
        return true;
    error = GetLastError();
    return false;
}

} // namespace platform::windows

using namespace platform::windows;

QString systemErrorText(int error) {
    switch (DWORD(error)) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return QStringLiteral("дискът е пълен");
    case 1295: // ERROR_DISK_QUOTA_EXCEEDED, which MinGW does not name
        return QStringLiteral("квотата на диска е изчерпана");
    case ERROR_FILE_TOO_LARGE:
        return QStringLiteral("файлът би станал по-голям от позволеното");
    case ERROR_ACCESS_DENIED:
        return QStringLiteral("няма права за достъп");
    case ERROR_SHARING_VIOLATION:
        return QStringLiteral("файлът се използва от друга програма");
    case ERROR_LOCK_VIOLATION:
        return QStringLiteral("файлът е заключен от друга програма");
    case ERROR_WRITE_PROTECT:
        return QStringLiteral("дискът е защитен срещу запис");
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return QStringLiteral("няма такъв файл или папка");
    case ERROR_DIRECTORY:
        return QStringLiteral("част от пътя не е папка");
    case ERROR_CANT_RESOLVE_FILENAME:
        return QStringLiteral("твърде много връзки една след друга");
    case ERROR_FILENAME_EXCED_RANGE:
        return QStringLiteral("името е твърде дълго");
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
        return QStringLiteral("входно-изходна грешка на диска");
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return QStringLiteral("няма достатъчно памет");
    case ERROR_TOO_MANY_OPEN_FILES:
        return QStringLiteral("отворени са твърде много файлове");
    case ERROR_BAD_EXE_FORMAT:
        return QStringLiteral("не е изпълнима програма");
    case ERROR_NOT_SAME_DEVICE:
        return QStringLiteral("файлът е на друг диск");
    case ERROR_BUSY:
        return QStringLiteral("файлът е зает");
    default: {
        // With ALLOCATE_BUFFER the system allocates the text and stores its address here, hence
        // the cast and the LocalFree. Inserts are ignored because no arguments are passed for
        // them.
        wchar_t* text = nullptr;
        const DWORD length = FormatMessageW(
            FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, DWORD(error), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        // Copied before the buffer is freed; trimming removes the line break that system messages
        // end with.
        QString said = length ? QString::fromWCharArray(text, int(length)).trimmed() : QString();
        LocalFree(text);
        return said.isEmpty() ? QStringLiteral("системна грешка %1").arg(error) : said;
    }
    }
}

namespace {

QString readReason(DWORD error) {
    return QStringLiteral("не може да се прочете (%1)").arg(systemErrorText(int(error)));
}

} // namespace

// Bytes holds the whole file or, when Refusal is set, nothing. The size is checked before reading
// and again by the bytes that really arrive, since the file is shared for writing and may grow
// meanwhile.
BoundedRead readRegularFile(const QString& path, qint64 limit) {
    BoundedRead read;
    const QString tooLarge = QStringLiteral("по-голям от %1").arg(sizeText(limit));
    // Links followed, as a reader follows them; no handle is inherited by a program started later.
    const Handle file(CreateFileW(
        widePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) {
        const DWORD error = GetLastError();
        read.Refusal = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
                           ? QStringLiteral("няма такъв файл")
                           : readReason(error);
        return read;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    // Backup semantics let a folder be opened, so it is refused here as not a regular file rather
    // than as an access error. The type check turns away pipes and consoles.
    if (GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        read.Refusal = QStringLiteral("не е обикновен файл");
        return read;
    }
    // Widened before the shift, which would otherwise exceed 32 bits: high 1 and low 0 give
    // 4294967296.
    const qint64 size = (qint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > limit) {
        read.Refusal = tooLarge;
        return read;
    }
    // The spare byte lets the end of the file show as a read of 0 bytes without growing the
    // buffer, and lets a file beyond the limit be noticed.
    read.Bytes.resize(std::min<qint64>(size, limit) + 1);
    qint64 done = 0;
    while (done < read.Bytes.size()) {
        DWORD got = 0;
        if (!ReadFile(file.get(), read.Bytes.data() + done, DWORD(read.Bytes.size() - done), &got, nullptr)) {
            read.Refusal = readReason(GetLastError());
            break;
        }
        if (got == 0)
            break;
        done += got;
        // A full buffer means the file grew after its size was taken. With size 10 and limit 100
        // the buffer goes 11, 22, 44, 88, 101; byte 101 proves the file too large and ends the
        // loop.
        if (done == read.Bytes.size() && done <= limit)
            read.Bytes.resize(std::min<qint64>(done * 2, limit + 1));
    }
    if (read.Refusal.isEmpty() && done > limit)
        read.Refusal = tooLarge;
    read.Bytes.truncate(read.Refusal.isEmpty() ? done : 0);
    return read;
}

// A negative offset writes at the handle's current position, any other at that place in the file.
// The handle still belongs to fd and must not be closed here. After false, part of the data may
// already be written.
bool WriteAll(int fd, const char* data, qint64 size, qint64 offset) {
    const HANDLE handle = HANDLE(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    while (size > 0) {
        OVERLAPPED at{};
        if (offset >= 0) {
            // The offset is split into 32-bit halves: 0x100000005 becomes low 5 and high 1.
            at.Offset = DWORD(offset);
            at.OffsetHigh = DWORD(offset >> 32);
        }
        DWORD written = 0;
        // One call takes a 32-bit count, so the size is capped at 1 GiB before the cast; 3 GiB
        // takes at least three rounds.
        if (!WriteFile(handle, data, DWORD(std::min<qint64>(size, 1 << 30)), &written,
                       offset >= 0 ? &at : nullptr))
            return false;
        data += written;
        size -= written;
        // A negative offset must stay as it is: advanced, it could reach zero and switch to
        // positioned writes midway.
        if (offset >= 0)
            offset += written;
    }
    return true;
}

// Folder names on Windows are Unicode: every name survives as text, so none needs entering.
QString enterFolderByBytes(const char* bytes) { return QString::fromLocal8Bit(bytes); }

QString workingFolderPath() { return QDir::currentPath(); }

QString folderProblem(const QString& path) {
    // An empty path is named as the working folder because widePath turns it into ".".
    const QString named = path.isEmpty() || path == QLatin1String(".") ? QStringLiteral("работната папка")
                                                                       : QDir::toNativeSeparators(path);
    const DWORD attributes = GetFileAttributesW(widePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
            return QStringLiteral("%1: няма такава папка").arg(named);
        return QStringLiteral("%1: %2").arg(named, readReason(error));
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return QStringLiteral("%1: не е папка").arg(named);
    // Attributes can be readable where the contents are not, so the folder is really opened with
    // the right to list it. Backup semantics are required to open a folder at all.
    const Handle folder(CreateFileW(widePath(path).c_str(), FILE_LIST_DIRECTORY,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.valid())
        return QStringLiteral("%1: %2").arg(named, readReason(GetLastError()));
    return {};
}

// The heap stays as the C library keeps it: Windows gives large pages only to a privileged process.
void putHeapOnLargePages() {}

} // namespace kavro
