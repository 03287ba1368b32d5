// SPDX-License-Identifier: GPL-3.0-or-later
// Conversion between a game's slots and the byte image of its archive file.
#include "archive/game_archive.h"

#include <algorithm>
#include <cstring>

namespace kavro {

bool isDrawingOfGame(const DrawRecord& record, GameKind game, int currentYear) {
    const GameInfo& info = gameInfo(game);
    if (record.Year < FirstEditableYear || record.Year > latestEditableYear(currentYear) ||
        record.DrawNo > HighestDrawNo || record.DrawingNo < 1 || record.DrawingNo > HighestDrawingNo)
        return false;
    return std::all_of(record.Numbers.begin(), record.Numbers.begin() + info.NumbersPerDrawing,
                       [&](quint16 number) { return number >= 1 && number <= info.HighestNumber; });
}

int countForeignRecords(const GameArchive& archive, GameKind game, int currentYear) {
    return int(std::count_if(archive.Slots.begin(), archive.Slots.begin() + archive.RecordCount,
                             [&](const DrawRecord& record) {
                                 return record.isOccupied() && !isDrawingOfGame(record, game, currentYear);
                             }));
}

QByteArray archiveImage(const GameArchive& archive) {
    QByteArray image(ArchiveImageSize, Qt::Uninitialized);
    auto* out = reinterpret_cast<uchar*>(image.data());
    for (int slot = 0; slot < SlotCapacity; ++slot)
        encodeDrawRecord(archive.Slots[slot], out + qsizetype(slot) * DrawRecordSize);
    return image;
}

void overlayArchiveImage(GameArchive& archive, QByteArrayView bytes) {
    const qsizetype length = std::min<qsizetype>(bytes.size(), ArchiveImageSize);
    const auto* in = reinterpret_cast<const uchar*>(bytes.data());
    const int wholeSlots = int(length / DrawRecordSize);
    for (int slot = 0; slot < wholeSlots; ++slot)
        archive.Slots[slot] = decodeDrawRecord(in + qsizetype(slot) * DrawRecordSize);

    const int partial = int(length % DrawRecordSize);
    if (partial > 0) {
        uchar slotBytes[DrawRecordSize];
        encodeDrawRecord(archive.Slots[wholeSlots], slotBytes);
        std::memcpy(slotBytes, in + qsizetype(wholeSlots) * DrawRecordSize, size_t(partial));
        archive.Slots[wholeSlots] = decodeDrawRecord(slotBytes);
    }
}

void RecountRecords(GameArchive& archive) {
    archive.RecordCount = 0;
    for (int slot = SlotCapacity - 1; slot >= 0; --slot) {
        if (archive.Slots[slot].isOccupied()) {
            archive.RecordCount = quint16(slot + 1);
            return;
        }
    }
}

} // namespace kavro
