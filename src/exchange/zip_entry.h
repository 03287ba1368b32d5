// SPDX-License-Identifier: GPL-3.0-or-later
// One entry of a zip archive held in memory, read with every size checked before any work is done and
// the unpacking bounded, so a damaged or hostile archive is refused instead of read.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kavro {

// More than this many bytes unpacked from each packed byte is no document but a zip bomb.
inline constexpr qint64 LargestCompressionRatio = 1000;

struct ZipEntry {
    bool Found = false; // the archive is readable and holds an entry of that name
    QByteArray Bytes;   // the entry unpacked, when it was read
    QString Refusal;    // why the archive or the entry cannot be read; empty when it was read or is absent
};

// Reads the entry `name`. Only stored and deflated entries are read, neither encrypted, whose declared
// unpacked size is at most `largest` and at most LargestCompressionRatio times its packed size; the
// unpacked bytes must match the declared size and checksum. Work and memory are bounded by the size of
// `zip` plus `largest`.
ZipEntry readZipEntry(QByteArrayView zip, QByteArrayView name, qint64 largest);

} // namespace kavro
