// SPDX-License-Identifier: GPL-3.0-or-later
// Archive file I/O: the file of a game in a folder, and its one read at load.
#include "archive/archive_files.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cstring>
#include <type_traits>

namespace kavro {

QString archiveFilePath(GameKind game, const QDir& folder) {
    return folder.filePath(QString::fromLatin1(gameInfo(game).FileName));
}

namespace {

// The slots as they lie in memory are the file's image: nine 16-bit fields a slot, no padding.
static_assert(sizeof(DrawRecord) == DrawRecordSize && std::is_trivially_copyable_v<DrawRecord>);

// Reads up to the image's size into `image`; how many bytes came.
qint64 readImage(GameKind game, const QDir& folder, char* image) {
    // Only a regular file is read: a pipe or a device of that name could block or never end.
    const QString path = archiveFilePath(game, folder);
    if (!QFileInfo(path).isFile())
        return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return 0;
    qint64 got = 0;
    while (got < ArchiveImageSize) {
        const qint64 read = file.read(image + got, ArchiveImageSize - got);
        if (read <= 0)
            break;
        got += read;
    }
    return got;
}

} // namespace

void LoadArchive(GameArchive& archive, GameKind game, const QDir& folder) {
    // One pass over the bytes: the file is read where the slots are, with no buffer between.
    Q_ASSERT(archive.Slots.size() == size_t(SlotCapacity));
    char* image = reinterpret_cast<char*>(archive.Slots.data());
    const qint64 got = readImage(game, folder, image);
    std::memset(image + got, 0, size_t(ArchiveImageSize - got));
    if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
        for (DrawRecord& record : archive.Slots)
            record = decodeDrawRecord(reinterpret_cast<const uchar*>(&record));
    }
}

} // namespace kavro
