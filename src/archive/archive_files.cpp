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
    QFile file(archiveFilePath(game, folder));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.read(ArchiveImageSize);
    overlayArchiveImage(archive, bytes);
}

namespace {

SaveResult failed(const QString& path, const QString& why) {
    return {false, QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), why)};
}

// What an existing file holds beyond the archive's image; the save must not drop it.
bool readTail(const QString& path, QByteArray& tail, QString& error) {
    const QFileInfo info(path);
    if (!info.exists() || info.size() <= ArchiveImageSize)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(ArchiveImageSize)) {
        error = file.errorString();
        return false;
    }
    tail = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

SaveResult SaveArchive(const GameArchive& archive, GameKind game, const QDir& folder) {
    const QString path = archiveFilePath(game, folder);

    QByteArray tail;
    QString error;
    if (!readTail(path, tail, error))
        return failed(path, error);

    const QByteArray content = archiveImage(archive) + tail;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return failed(path, file.errorString());
    if (file.write(content) != content.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return failed(path, why);
    }
    if (!file.commit())
        return failed(path, file.errorString());
    return {true, {}};
}

} // namespace kavro
