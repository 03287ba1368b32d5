// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a whole small file that comes from outside: only a regular file (a link to one too), never a
// pipe or a device that could block or never end, and never more than a stated size.
#pragma once

#include <QByteArray>
#include <QString>

namespace kavro {

struct BoundedRead {
    QByteArray Bytes;
    QString Refusal; // why nothing was read ("не е обикновен файл", …); empty when read
};

// Reads the file at `path` when it is a regular file of at most `limit` bytes.
BoundedRead readRegularFile(const QString& path, qint64 limit);

// "64 MB", "64 KB": a limit as a user reads it.
QString sizeText(qint64 bytes);

} // namespace kavro
