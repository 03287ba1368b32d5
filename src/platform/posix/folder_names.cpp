// SPDX-License-Identifier: GPL-3.0-or-later
// Folder names taken as bytes.
#include "platform/folder_names.h"

#include "platform/system_error.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace kavro {

namespace {

// False when a name's bytes change on the way through QString and back, so that its text would
// name something else.
bool survivesAsText(const QByteArray& name) { return QFile::encodeName(QFile::decodeName(name)) == name; }

} // namespace

// A folder whose name text cannot carry is entered by its bytes and then called ".", which changes
// the working directory of the whole process. If chdir fails, the lossy text is returned.
QString enterFolderByBytes(const char* bytes) {
    if (*bytes && !survivesAsText(bytes) && ::chdir(bytes) == 0)
        return QStringLiteral(".");
    return QFile::decodeName(bytes);
}

QString workingFolderPath() {
    char name[PATH_MAX];
    if (!::getcwd(name, sizeof name))
        return QStringLiteral(".");
    const QString current = QDir::currentPath();
    // The text is given only if it encodes to the very bytes getcwd reported; otherwise "." still
    // reaches the folder.
    if (QFile::encodeName(current) != QByteArray(name))
        return QStringLiteral(".");
    return current;
}

QString folderProblem(const QString& path) {
    const QString named = path.isEmpty() || path == QLatin1String(".") ? QStringLiteral("работната папка")
                                                                       : QDir::toNativeSeparators(path);
    const QByteArray bytes = QFile::encodeName(path.isEmpty() ? QStringLiteral(".") : path);
    const auto unreadable = [&](int error) {
        return QStringLiteral("%1: не може да се прочете (%2)").arg(named, systemErrorText(error));
    };
    struct stat status {};
    if (::stat(bytes.constData(), &status) != 0)
        return errno == ENOENT ? QStringLiteral("%1: няма такава папка").arg(named) : unreadable(errno);
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("%1: не е папка").arg(named);
    if (status.st_nlink == 0) // removed while it was the working directory
        return unreadable(ENOENT);
    // Listing the names takes read permission, reaching the entries takes search permission, so
    // both are asked for.
    if (::access(bytes.constData(), R_OK | X_OK) != 0)
        return unreadable(errno);
    return {};
}

} // namespace kavro
