// SPDX-License-Identifier: GPL-3.0-or-later
// CSV export, written by hand: a few hundred thousand short rows, no quoting ever needed.
#include "exchange/csv_export.h"

#include "archive/archive_files.h"
#include "base/counted_words.h"

namespace kavro {

// Turns a game's archive into CSV text: a header line, then one row for each occupied slot in slot
// order. WriteCsvExport puts the rows on the LineWriter it is given; exportCsv runs it into
// memory, and saveCsvExport hands those bytes to SaveUserFile. Header and rows both take their
// column count from gameInfo(game).NumbersPerDrawing, which keeps them in step.
QString csvHeader(GameKind game) {
    QString header = QStringLiteral("year,draw,drawing");
    for (int i = 1; i <= gameInfo(game).NumbersPerDrawing; ++i)
        header += QStringLiteral(",n%1").arg(i);
    return header;
}

QString csvFileName(GameKind game) {
    return QString::fromLatin1(gameInfo(game).FileName).replace(QLatin1String(".dat"), QLatin1String(".csv"));
}

QString exportedLine(GameKind game, const GameArchive& archive, const QString& path) {
    return QStringLiteral("Експортирани %1 на %2 в %3")
        .arg(counted(occupiedSlotCount(archive), Noun::Drawing))
        .arg(gameLabel(game), QDir::toNativeSeparators(path));
}

namespace {

// The lines kept whole, for a file written in one step.
class WholeText final : public LineWriter {
    // A line's end triggers nothing, so the text gathers until exportCsv takes it whole.
    void lineEnded() override {}
};

} // namespace

QByteArray exportCsv(GameKind game, const GameArchive& archive) {
    WholeText text;
    // An estimate: a row such as 2026,104,1,12,23,34,41,45,49 takes 29 bytes with its line end,
    // within the 32 reserved a slot.
    text.reserve(64 + qsizetype(archive.RecordCount) * 32);
    WriteCsvExport(text, game, archive);
    return text.bytes().toByteArray();
}

void WriteCsvExport(LineWriter& out, GameKind game, const GameArchive& archive) {
    const int count = gameInfo(game).NumbersPerDrawing;
    out.text(csvHeader(game));
    out.endLine();
    for (int slot = 0; slot < archive.RecordCount; ++slot) {
        const DrawRecord& record = archive.Slots[slot];
        // A row's place in the file therefore need not match its slot number.
        if (!record.isOccupied())
            continue;
        out.decimal(record.Year);
        out.text(',');
        out.decimal(record.DrawNo);
        out.text(',');
        out.decimal(record.DrawingNo);
        for (int i = 0; i < count; ++i) {
            out.text(',');
            out.decimal(record.Numbers[i]);
        }
        out.endLine();
    }
}

// Uses the same test as WriteCsvExport, so the count agrees with the rows written.
int occupiedSlotCount(const GameArchive& archive) {
    int count = 0;
    for (int slot = 0; slot < archive.RecordCount; ++slot)
        count += archive.Slots[slot].isOccupied() ? 1 : 0;
    return count;
}

QString saveCsvExport(GameKind game, const GameArchive& archive, const QString& path) {
    return SaveUserFile(path, exportCsv(game, archive)).Error;
}

} // namespace kavro
