// SPDX-License-Identifier: GPL-3.0-or-later
// A full archive for the benchmarks: 15001 occupied slots, about 220 drawings a year from 1958 on, each
// of six distinct random numbers (fixed seed), and a folder holding it as the "6/49" file.
#pragma once

#include "archive/archive_files.h"
#include "archive/game_archive.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <random>

namespace kavro::bench {

inline constexpr int DrawingsPerYear = 220;

inline const GameArchive& fullArchive() {
    static const GameArchive archive = [] {
        GameArchive made;
        std::mt19937 random(1958);
        std::array<quint16, 49> pool;
        std::iota(pool.begin(), pool.end(), quint16(1));
        for (int slot = 0; slot < SlotCapacity; ++slot) {
            std::shuffle(pool.begin(), pool.end(), random);
            DrawRecord& record = made.Slots[slot];
            record.Year = quint16(1958 + slot / DrawingsPerYear);
            record.DrawNo = quint16(slot % DrawingsPerYear / 2 + 1);
            record.DrawingNo = quint16(slot % 2 + 1);
            std::copy_n(pool.begin(), NumberFieldCount, record.Numbers.begin());
        }
        made.RecordCount = SlotCapacity;
        return made;
    }();
    return archive;
}

inline const QTemporaryDir& fullArchiveFolder() {
    static const QTemporaryDir folder = [] {
        QTemporaryDir made;
        if (!SaveArchive(fullArchive(), GameKind::Game649, made.path()))
            std::abort();
        return made;
    }();
    return folder;
}

} // namespace kavro::bench
