// SPDX-License-Identifier: GPL-3.0-or-later
// A file of 1000 tickets of six random "6/49" numbers (fixed seed), one a line, beside the full archive.
#pragma once

#include "full_archive.h"

#include <QFile>
#include <QString>

#include <array>
#include <cstdlib>
#include <numeric>
#include <random>

namespace kavro::bench {

inline QString ticketFile() {
    const QString path = fullArchiveFolder().filePath(QStringLiteral("tickets.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    std::mt19937 random(11);
    std::array<int, 49> pool;
    std::iota(pool.begin(), pool.end(), 1);
    for (int t = 0; t < 1000; ++t) {
        std::shuffle(pool.begin(), pool.end(), random);
        file.write(QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                       .arg(pool[0])
                       .arg(pool[1])
                       .arg(pool[2])
                       .arg(pool[3])
                       .arg(pool[4])
                       .arg(pool[5])
                       .toUtf8());
    }
    return path;
}

} // namespace kavro::bench
