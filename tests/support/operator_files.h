// SPDX-License-Identifier: GPL-3.0-or-later
// The real archives as folders made by earlier editions of the program hold them (years counted 1, 2,
// 3 …, years one draw too high), and the operator's yearly files written out of them.
#pragma once

#include "archive/archive_files.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace kavro::test {

// Each year's drawings numbered 1, 2, 3 … with drawing 1, as an archive made before the operator's
// numbers were known holds them; only `years`, where given.
inline GameArchive oldNumbered(GameArchive archive, const std::set<int>& years = {}) {
    std::map<int, int> counted;
    for (int slot = 0; slot < archive.RecordCount; ++slot) {
        DrawRecord& record = archive.Slots[slot];
        if (!record.isOccupied() || (!years.empty() && !years.count(record.Year)))
            continue;
        record.DrawNo = quint16(++counted[record.Year]);
        record.DrawingNo = 1;
    }
    return archive;
}

// The real records as the program's previous edition shipped them: 2021–2023 one draw too high, 2026's
// draws 0–11 as 1–12, some 6/42 and 5/35 years counted, 6/42 and 5/35 ending in 2022, 6/49 at draw 60
// of 2026, and without 6/49 41/2024 and 5/35 53/2021. With `allCounted`, the edition before it, which
// counted every 6/42 and 5/35 year.
inline std::vector<DrawRecord> previousEdition(GameKind game, const GameArchive& shipped, bool allCounted) {
    std::set<int> counted;
    if (game == GameKind::Game642)
        counted = {1995, 1996, 1997, 2003, 2010, 2011};
    if (game == GameKind::Game535)
        counted = {1989, 1990, 1991, 1992, 1993, 1994, 1995, 1996, 1997, 2001, 2003, 2010, 2021};
    GameArchive kept;
    for (int slot = 0; slot < shipped.RecordCount; ++slot) {
        DrawRecord record = shipped.Slots[slot];
        const bool late =
            game == GameKind::Game649 ? record.Year == 2026 && record.DrawNo > 60 : record.Year > 2022;
        const bool added = (game == GameKind::Game649 && record.Year == 2024 && record.DrawNo == 41) ||
                           (game == GameKind::Game535 && record.Year == 2021 && record.DrawNo == 53);
        if (late || added)
            continue;
        if (record.Year >= 2021 && record.Year <= 2023 && record.DrawNo < 600)
            ++record.DrawNo;
        if (record.Year == 2026 && record.DrawNo <= 11)
            ++record.DrawNo;
        kept.Slots[kept.RecordCount++] = record;
    }
    if (allCounted && game != GameKind::Game649)
        counted.clear(); // every year
    const GameArchive old = game == GameKind::Game649 ? kept : oldNumbered(kept, counted);
    return {old.Slots.begin(), old.Slots.begin() + old.RecordCount};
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

// The drawings that hold a repeated number, by year, draw and drawing: the reader of the operator's files
// refuses them, and them alone.
inline std::set<std::tuple<int, int, int>> drawingsWithRepeats(GameKind game, const GameArchive& archive) {
    std::set<std::tuple<int, int, int>> draws;
    const int count = gameInfo(game).NumbersPerDrawing;
    for (int slot = 0; slot < archive.RecordCount; ++slot) {
        const DrawRecord& record = archive.Slots[slot];
        const std::set<quint16> distinct(record.Numbers.begin(), record.Numbers.begin() + count);
        if (int(distinct.size()) != count)
            draws.insert({record.Year, record.DrawNo, record.DrawingNo});
    }
    return draws;
}

} // namespace kavro::test
