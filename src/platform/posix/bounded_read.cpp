// SPDX-License-Identifier: GPL-3.0-or-later
// A bounded read on POSIX: the file is looked at before it is opened, opened without waiting, and looked at
// again through the descriptor, so that a name swapped in between changes nothing.
#include "platform/bounded_read.h"

#include "platform/system_error.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavro {

namespace {

QString systemReason(int error) {
    return QStringLiteral("не може да се прочете (%1)").arg(systemErrorText(error));
}

} // namespace

BoundedRead readRegularFile(const QString& path, qint64 limit) {
    BoundedRead read;
    const QByteArray name = QFile::encodeName(path);
    const QString tooLarge = QStringLiteral("по-голям от %1").arg(sizeText(limit));
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        read.Refusal = errno == ENOENT ? QStringLiteral("няма такъв файл") : systemReason(errno);
        return read;
    }
    if (!S_ISREG(status.st_mode)) {
        read.Refusal = QStringLiteral("не е обикновен файл");
        return read;
    }
    if (status.st_size > limit) {
        read.Refusal = tooLarge;
        return read;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        read.Refusal = systemReason(errno);
        return read;
    }
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        read.Refusal = QStringLiteral("не е обикновен файл");
        return read;
    }
    // One byte more than the limit tells a file that has grown since it was looked at.
    read.Bytes.resize(std::min<qint64>(status.st_size, limit) + 1);
    qint64 done = 0;
    while (done < read.Bytes.size()) {
        const ssize_t got = ::read(fd, read.Bytes.data() + done, size_t(read.Bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            read.Refusal = systemReason(errno);
            break;
        }
        if (got == 0)
            break;
        done += got;
        if (done == read.Bytes.size() && done <= limit)
            read.Bytes.resize(std::min<qint64>(done * 2, limit + 1)); // grown, but still within the limit
    }
    ::close(fd);
    if (read.Refusal.isEmpty() && done > limit)
        read.Refusal = tooLarge;
    read.Bytes.truncate(read.Refusal.isEmpty() ? done : 0);
    return read;
}

} // namespace kavro
