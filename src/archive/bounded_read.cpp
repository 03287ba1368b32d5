// SPDX-License-Identifier: GPL-3.0-or-later
// Sizes as the refusals of a bounded read name them; the read itself is the system's (platform/).
#include "archive/bounded_read.h"

namespace kavro {

QString sizeText(qint64 bytes) {
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return QStringLiteral("%1 MB").arg(bytes / (1024 * 1024));
    if (bytes >= 1024 && bytes % 1024 == 0)
        return QStringLiteral("%1 KB").arg(bytes / 1024);
    return QStringLiteral("%1 байта").arg(bytes);
}

} // namespace kavro
