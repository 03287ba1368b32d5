// SPDX-License-Identifier: GPL-3.0-or-later
// The files beside the archives: read with a bound, changed by the save routine every file goes
// through.
#include "archive/side_file.h"

#include "archive/bounded_read.h"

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
    return SaveFileChange(path, limit, change);
}

} // namespace kavro
