// SPDX-License-Identifier: GPL-3.0-or-later
// The files beside the archives: read with a bound, changed by the save routine every file goes
// through.
#include "archive/side_file.h"

#include "archive/bounded_read.h"

#include <QDir>
#include <QFileInfo>

namespace kavro {

SideFileRead readSideFile(const QString& path, qint64 limit) {
    SideFileRead read;
    if (!QFileInfo(path).exists() && !QFileInfo(path).isSymLink()) {
        read.Missing = true;
        return read;
    }
    BoundedRead bounded = readRegularFile(path, limit);
    read.Bytes = std::move(bounded.Bytes);
    read.Refusal = std::move(bounded.Refusal);
    return read;
}

SaveResult SaveSideFileChange(const QString& path, qint64 limit, const SideFileChange& change) {
    // The reader refuses a file past `limit`: such a file is never written, so every later read and
    // save still works.
    return SaveFileChange(path, limit, [&](const QByteArray& current, QByteArray& next) {
        const QString declined = change(current, next);
        if (!declined.isEmpty() || next.size() <= limit)
            return declined;
        return QStringLiteral("файлът ") + QDir::toNativeSeparators(path) + QStringLiteral(" би станал ") +
               QString::number(next.size()) + QStringLiteral(" байта, над допустимите ") + QString::number(limit) +
               QStringLiteral("; не е променен");
    });
}

} // namespace kavro
