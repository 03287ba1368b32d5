// SPDX-License-Identifier: GPL-3.0-or-later
// The real archives as an archive made before the operator's numbers were known holds them (each year's
// drawings numbered 1, 2, 3 … with drawing 1), and the operator's yearly files written out of them.
#pragma once

#include "archive/archive_files.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <set>

namespace kavro::test {

inline GameArchive oldNumbered(GameArchive archive) {
    std::map<int, int> counted;
    for (int slot = 0; slot < archive.RecordCount; ++slot) {
        DrawRecord& record = archive.Slots[slot];
        if (!record.isOccupied())
            continue;
        record.DrawNo = quint16(++counted[record.Year]);
        record.DrawingNo = 1;
    }
    return archive;
}

// One line a draw, "draw,n1,…" and a further comma group for each further drawing, as the operator's
// files of 6/42 and 5/35 have them.
inline QByteArray operatorYearFile(GameKind game, const GameArchive& archive, int year) {
    QByteArray text;
    int lastDraw = -1;
    for (int slot = 0; slot < archive.RecordCount; ++slot) {
        const DrawRecord& record = archive.Slots[slot];
        if (record.Year != year)
            continue;
        QStringList numbers;
        for (int i = 0; i < gameInfo(game).NumbersPerDrawing; ++i)
            numbers << QString::number(record.Numbers[i]);
        if (record.DrawNo == lastDraw) {
            text += "  " + numbers.join(u',').toLatin1();
        } else {
            if (lastDraw >= 0)
                text += "\n";
            text += QByteArray::number(record.DrawNo) + "," + numbers.join(u',').toLatin1();
        }
        lastDraw = record.DrawNo;
    }
    return text + "\n";
}

// The draws of a year that hold a drawing with a repeated number: the operator's reader refuses their
// lines whole.
inline std::set<std::pair<int, int>> drawsWithRepeats(GameKind game, const GameArchive& archive) {
    std::set<std::pair<int, int>> draws;
    const int count = gameInfo(game).NumbersPerDrawing;
    for (int slot = 0; slot < archive.RecordCount; ++slot) {
        const DrawRecord& record = archive.Slots[slot];
        const std::set<quint16> distinct(record.Numbers.begin(), record.Numbers.begin() + count);
        if (int(distinct.size()) != count)
            draws.insert({record.Year, record.DrawNo});
    }
    return draws;
}

} // namespace kavro::test
