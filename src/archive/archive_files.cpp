// Archive file I/O: one read at load, one atomic replacement at each save.
#include "archive/archive_files.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kavro {

QString archiveFilePath(GameKind game, const QDir& folder) {
    return folder.filePath(QString::fromLatin1(gameInfo(game).FileName));
}

void LoadArchive(GameArchive& archive, GameKind game, const QDir& folder) {
    // Only a regular file is read: a pipe or a device of that name could block or never end.
    const QString path = archiveFilePath(game, folder);
    if (!QFileInfo(path).isFile())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.read(ArchiveImageSize);
    overlayArchiveImage(archive, bytes);
}

namespace {

SaveResult failed(const QString& path, const QString& why) {
    return {false, false, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why)};
}

// Copies what an existing file holds beyond the archive's image to the end of `to`, piece by piece,
// so that a save never drops it however large it is.
bool copyTail(const QString& path, QSaveFile& to, QString& error) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() <= ArchiveImageSize)
        return true;
    QFile from(path);
    if (!from.open(QIODevice::ReadOnly) || !from.seek(ArchiveImageSize)) {
        error = from.errorString();
        return false;
    }
    char buffer[64 * 1024];
    for (;;) {
        const qint64 length = from.read(buffer, sizeof buffer);
        if (length < 0) {
            error = from.errorString();
            return false;
        }
        if (length == 0)
            return true;
        if (to.write(buffer, length) != length) {
            error = to.errorString();
            return false;
        }
    }
}

// Overwrites the image's bytes at the start of an existing file in place, leaving what lies beyond
// them. Not atomic, but the only way to save a writable file in a folder where no new file can be
// made.
SaveResult overwriteInPlace(const QString& path, const QByteArray& image) {
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return failed(path, file.errorString());
    if (file.write(image) != image.size() || !file.flush())
        return failed(path, file.errorString());
    file.close();
    if (file.error() != QFileDevice::NoError)
        return failed(path, file.errorString());
    return {true, false, {}};
}

} // namespace

SaveResult SaveArchive(const GameArchive& archive, GameKind game, const QDir& folder) {
    const QString path = archiveFilePath(game, folder);
    const QByteArray image = archiveImage(archive);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        const QFileInfo existing(path);
        if (existing.isFile() && existing.isWritable() && !QFileInfo(existing.absolutePath()).isWritable())
            return overwriteInPlace(path, image);
        return failed(path, file.errorString());
    }

    QString error;
    bool written = file.write(image) == image.size();
    if (!written)
        error = file.errorString();
    else
        written = copyTail(path, file, error);
    if (!written) {
        file.cancelWriting();
        return failed(path, error);
    }
    if (!file.commit())
        return failed(path, file.errorString());
    return {true, false, {}};
}

SaveResult SaveArchiveChange(GameKind game, const QDir& folder, const ArchiveChange& change) {
    GameArchive current;
    LoadArchive(current, game, folder);
    RecountRecords(current);
    const QString declined = change(current);
    if (!declined.isEmpty())
        return {false, true, declined};
    return SaveArchive(current, game, folder);
}

} // namespace kavro
