// SPDX-License-Identifier: GPL-3.0-or-later
// The update helper on POSIX: found from /proc/self/exe, trusted by owner and mode up to the root, and
// started in kavro-cli's place with execv.
#include "platform/platform.h"

#include "platform/system_error.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace kavro::platform {

namespace {

// Root and the effective user are the only owners accepted, for the helper and for each folder
// above it.
bool trustedOwner(uid_t owner) { return owner == 0 || owner == geteuid(); }

} // namespace

QByteArray programFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    // readlink adds no terminating zero and cuts a long path silently, so a completely filled
    // buffer counts as a failure.
    if (length <= 0 || length == sizeof path)
        return {};
    const QByteArray file(path, length);
    // The final slash stays, so a file name can be appended directly.
    return file.left(file.lastIndexOf('/') + 1);
}

bool nameExists(const QByteArray& path) {
    struct stat status {};
    // Only ENOENT means absent: a dangling link exists, and so does a name that lstat may not look
    // up.
    return lstat(path.constData(), &status) == 0 || errno != ENOENT;
}

// A sticky folder keeps others from its entries; the rule a save uses for a link.
QString helperProblem(const QByteArray& path) {
    struct stat status {};
    if (lstat(path.constData(), &status) != 0)
        return systemErrorText(errno);
    if (!S_ISREG(status.st_mode))
        return QStringLiteral("не е обикновен файл");
    if (!trustedOwner(status.st_uid))
        return QStringLiteral("принадлежи на друг потребител (%1)").arg(status.st_uid);
    if (status.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("друг потребител може да го промени");
    // For root, access is content with any execute bit, so the owner's bit is required as well.
    if (access(path.constData(), X_OK) != 0 || !(status.st_mode & S_IXUSR))
        return QStringLiteral("не може да се изпълни (няма право на изпълнение)");
    char real[PATH_MAX];
    // Links in the folder's path are resolved first, so the walk below climbs the real parents up
    // to the root.
    if (!realpath(path.left(path.lastIndexOf('/') + 1).constData(), real))
        return systemErrorText(errno);
    QByteArray folder(real);
    for (;;) {
        if (stat(folder.constData(), &status) != 0)
            return systemErrorText(errno);
        if (!trustedOwner(status.st_uid))
            return QStringLiteral("папката %1 принадлежи на друг потребител (%2)")
                .arg(QFile::decodeName(folder))
                .arg(status.st_uid);
        if ((status.st_mode & (S_IWGRP | S_IWOTH)) && !(status.st_mode & S_ISVTX))
            return QStringLiteral("в папката %1 друг потребител може да пише").arg(QFile::decodeName(folder));
        if (folder == "/")
            return {};
        const qsizetype slash = folder.lastIndexOf('/');
        // "/opt/x" becomes "/opt", then "/": a slash at index 0 is kept, or the loop would never
        // meet its end.
        folder.truncate(slash == 0 ? 1 : slash);
    }
}

int runHelper(const QByteArray& helper, char** argv, QString& error) {
    QByteArray program = helper;
    argv[0] = program.data();
    // On success execv does not return, so the lines after it run only on failure, with errno
    // still its own.
    execv(program.constData(), argv);
    error = systemErrorText(errno);
    return 1;
}

QString displayName(const QByteArray& path) { return QFile::decodeName(path); }

} // namespace kavro::platform
