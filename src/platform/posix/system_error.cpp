// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system_error.h"

#include <cerrno>
#include <cstring>

namespace kavro {

// Takes the error by value, so a caller passes errno before another call can overwrite it. The
// texts have no final stop because callers embed them: EROFS in openCurrent gives "само за четене
// (файловата система е само за четене)".
QString systemErrorText(int error) {
    switch (error) {
    case ENOSPC:
        return QStringLiteral("дискът е пълен");
    case EDQUOT:
        return QStringLiteral("квотата на диска е изчерпана");
    case EFBIG:
        return QStringLiteral("файлът би станал по-голям от позволеното");
    // Not only from a failed call: writableProblem passes EACCES itself when root meets a file
    // with no write bits.
    case EACCES:
        return QStringLiteral("няма права за достъп");
    case EPERM:
        return QStringLiteral("действието не е позволено");
    case EROFS:
        return QStringLiteral("файловата система е само за четене");
    case ENOENT:
        return QStringLiteral("няма такъв файл или папка");
    case ENOTDIR:
        return QStringLiteral("част от пътя не е папка");
    case EISDIR:
        return QStringLiteral("това е папка");
    // resolveArchivePath also passes this itself, when hop 40 is still a link.
    case ELOOP:
        return QStringLiteral("твърде много връзки една след друга");
    case ENAMETOOLONG:
        return QStringLiteral("името е твърде дълго");
    case EIO:
        return QStringLiteral("входно-изходна грешка на диска");
    case ENOMEM:
        return QStringLiteral("няма достатъчно памет");
    // The process's own limit and the system-wide one share a text.
    case EMFILE:
    case ENFILE:
        return QStringLiteral("отворени са твърде много файлове");
    case ETXTBSY:
        return QStringLiteral("файлът се използва от работеща програма");
    case ENOEXEC:
        return QStringLiteral("не е изпълнима програма");
    case EXDEV:
        return QStringLiteral("файлът е на друга файлова система");
    case EBUSY:
        return QStringLiteral("файлът е зает");
    // Copied into the QString at once, since a later strerror call may reuse its buffer.
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

} // namespace kavro
