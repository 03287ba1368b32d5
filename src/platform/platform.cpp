// SPDX-License-Identifier: GPL-3.0-or-later
// What the systems share of the platform layer: the names of a save's temporary files and the sizes a
// bounded read names.
#include "platform/platform.h"

#include "platform/bounded_read.h"

#include <algorithm>

namespace kavro {

namespace platform {

bool isSaveTemporaryName(const QByteArray& fileName, const QByteArray& archiveName) {
    const QByteArray prefix = archiveName + SaveTemporaryInfix;
    // With the length settled first, the loop below checks exactly the characters of the suffix.
    if (fileName.size() != prefix.size() + SaveTemporarySuffixLength || !fileName.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < fileName.size(); ++i) {
        const char c = fileName[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

std::pair<qint64, qint64> changedBytes(const QByteArray& image, const QByteArray& old, qint64 oldSize) {
    const qint64 size = image.size();
    // When `old` is the whole file, the bytes past it count as known zeros; otherwise knowledge
    // ends where `old` does.
    const qint64 known = oldSize <= old.size() ? size : old.size();
    const auto oldAt = [&](qint64 i) { return i < old.size() ? old[i] : '\0'; };
    qint64 first = 0;
    while (first < std::min(known, size) && image[first] == oldAt(first))
        ++first;
    qint64 last = size;
    // The end is trimmed only when all of `image` can be compared. With "abcd" over "abXd" the
    // range is [2, 3); equal contents give an empty one, first == last.
    if (known >= size) {
        while (last > first && image[last - 1] == oldAt(last - 1))
            --last;
    }
    return {first, last};
}

} // namespace platform

// A unit is used only when it divides the size evenly, so nothing is rounded: 65536 gives "64 KB",
// but 1536 stays in bytes.
QString sizeText(qint64 bytes) {
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 KB").arg(bytes / 1024);
    return QStringLiteral("%1 байта").arg(bytes);
}

} // namespace kavro
