// SPDX-License-Identifier: GPL-3.0-or-later
// The in-memory slot store of one game: a fixed row of slots and the count that bounds every walk.
#pragma once

#include "archive/draw_record.h"
#include "archive/game_info.h"

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace kavro {

inline constexpr int SlotCapacity = 15001;
inline constexpr qint64 ArchiveImageSize = qint64(SlotCapacity) * DrawRecordSize; // 270018 bytes

struct GameArchive {
    std::vector<DrawRecord> Slots = std::vector<DrawRecord>(SlotCapacity);
    // Highest occupied slot + 1, empty slots below it included; 0 when no slot is occupied.
    quint16 RecordCount = 0;
};

// Sets RecordCount from the slots: the highest occupied slot + 1, or 0.
void RecountRecords(GameArchive& archive);

// Whether an occupied slot holds what a drawing of the game can hold: a year from FirstEditableYear to
// latestEditableYear(currentYear), a draw 0..HighestDrawNo, a drawing 1..HighestDrawingNo and the game's
// NumbersPerDrawing numbers each in 1..HighestNumber. Random bytes or another game's file fail it.
bool isDrawingOfGame(const DrawRecord& record, GameKind game, int currentYear);

// The occupied slots that fail isDrawingOfGame: what a damaged or foreign file holds.
int countForeignRecords(const GameArchive& archive, GameKind game, int currentYear);

// The whole archive as it stands in a file: slot 0 first, no header.
QByteArray archiveImage(const GameArchive& archive);

// Overwrites the leading bytes of the archive's image with `bytes` (at most the image's size) and
// leaves the rest as it was: a slot cut short keeps its old values in the fields not reached.
void overlayArchiveImage(GameArchive& archive, QByteArrayView bytes);

} // namespace kavro
