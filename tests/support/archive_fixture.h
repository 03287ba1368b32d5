// SPDX-License-Identifier: GPL-3.0-or-later
// Archive files built byte by byte for tests, independently of the program's own encoder.
#pragma once

#include "archive/draw_record.h"
#include "archive/game_archive.h"
#include "archive/spinner.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace kavro {

// Spinners that differ are shown by their bounds and position.
inline char* toString(const Spinner& spinner) {
    return QTest::toString(
        QStringLiteral("%1..%2 at %3").arg(spinner.lower()).arg(spinner.upper()).arg(spinner.position()));
}

} // namespace kavro

namespace kavro::test {

inline DrawRecord record(quint16 year, quint16 draw, quint16 drawing, std::array<quint16, 6> numbers) {
    return DrawRecord{year, draw, drawing, numbers};
}

// Nine 16-bit fields, low byte first.
inline QByteArray recordBytes(const DrawRecord& r) {
    QByteArray bytes;
    const quint16 fields[9] = {r.Year,       r.DrawNo,     r.DrawingNo,  r.Numbers[0], r.Numbers[1],
                               r.Numbers[2], r.Numbers[3], r.Numbers[4], r.Numbers[5]};
    for (quint16 field : fields) {
        bytes.append(char(field & 0xFF));
        bytes.append(char(field >> 8));
    }
    return bytes;
}

// A file image of `size` bytes holding `records` at their places, zeros elsewhere.
inline QByteArray imageOf(const std::map<int, DrawRecord>& records, qsizetype size = ArchiveImageSize) {
    QByteArray image(std::max<qsizetype>(size, ArchiveImageSize), '\0');
    for (const auto& [slot, r] : records)
        image.replace(qsizetype(slot) * DrawRecordSize, DrawRecordSize, recordBytes(r));
    image.truncate(size);
    return image;
}

// Slots first..last (inclusive), each an occupied record that tells its slot by its draw number.
inline std::map<int, DrawRecord> occupiedRange(int first, int last, quint16 year = 2000) {
    std::map<int, DrawRecord> records;
    for (int slot = first; slot <= last; ++slot)
        records[slot] = record(year, quint16(slot % 1000), 1, {1, 2, 3, 4, 5, 6});
    return records;
}

// An archive whose slots 0.. hold `records` in order, its RecordCount covering them all.
inline GameArchive archiveOf(const std::vector<DrawRecord>& records) {
    GameArchive archive;
    std::copy(records.begin(), records.end(), archive.Slots.begin());
    archive.RecordCount = quint16(records.size());
    return archive;
}

inline void writeFile(const QDir& folder, const QString& name, const QByteArray& bytes) {
    QFile file(folder.filePath(name));
    QVERIFY2(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), qPrintable(name));
}

inline QByteArray readFile(const QDir& folder, const QString& name) {
    QFile file(folder.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder of real archives beside the project, or empty where it is absent.
inline QString sampleDataFolder() {
    const QDir folder(QStringLiteral(KAVRO_SAMPLE_DATA));
    return folder.exists(QStringLiteral("649.dat")) ? folder.absolutePath() : QString();
}

} // namespace kavro::test
