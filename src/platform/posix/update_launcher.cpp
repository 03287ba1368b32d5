// SPDX-License-Identifier: GPL-3.0-or-later
// kavro-cli's update, run by the program that links the network libraries: the command line is handed
// over whole, so the update reads, prints and exits exactly as it would here, while every other command
// starts without loading those libraries.
#include "archive/system_error.h"
#include "cli/command_line.h"
#include "cli/update_command.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace kavro::cli {

namespace {

constexpr char HelperName[] = "kavro-cli-update";

// Where the update program lies from kavro-cli's folder: beside it in the build tree, in KAVRO's libexec
// folder once installed.
const char* const HelperPlaces[] = {"", KAVRO_UPDATE_HELPER_FROM_BIN "/"};

// The folder of this program's file, with its trailing slash; empty when the system does not tell.
QByteArray ownFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || length == sizeof path)
        return {};
    const QByteArray file(path, length);
    return file.left(file.lastIndexOf('/') + 1);
}

bool trustedOwner(uid_t owner) { return owner == 0 || owner == geteuid(); }

// Why the helper at `path` may not be started, or an empty text. It must be a regular file of root or
// this user that no one else may change, in folders that no one else may change up to the root (a
// sticky folder keeps others from its entries); the rule a save uses for a link.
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
    if (access(path.constData(), X_OK) != 0 || !(status.st_mode & S_IXUSR))
        return QStringLiteral("не може да се изпълни (няма право на изпълнение)");
    char real[PATH_MAX];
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
        folder.truncate(slash == 0 ? 1 : slash);
    }
}

int update(Invocation& call) {
    const auto cannotStart = [&](const QString& why) {
        return refuse(call, QStringLiteral("%1 не може да бъде стартиран за обновяването: %2")
                                .arg(QLatin1String(HelperName), why));
    };
    char** argv = keptCommandLine();
    const QByteArray folder = ownFolder();
    if (!argv || folder.isEmpty())
        return cannotStart(QStringLiteral("папката на kavro-cli не е известна"));
    for (const char* place : HelperPlaces) {
        QByteArray helper = folder + place + HelperName;
        struct stat status {};
        if (lstat(helper.constData(), &status) != 0 && errno == ENOENT)
            continue;
        if (const QString problem = helperProblem(helper); !problem.isEmpty())
            return cannotStart(QStringLiteral("%1: %2").arg(QFile::decodeName(helper), problem));
        call.out.flush();
        call.err.flush();
        argv[0] = helper.data();
        execv(helper.constData(), argv);
        return cannotStart(QStringLiteral("%1: %2").arg(QFile::decodeName(helper), systemErrorText(errno)));
    }
    return cannotStart(QStringLiteral("не е намерен до %1").arg(QFile::decodeName(folder)));
}

const Command Commands[] = {updateCommand(update)};

} // namespace

std::span<const Command> UpdateCommands() { return Commands; }

} // namespace kavro::cli
