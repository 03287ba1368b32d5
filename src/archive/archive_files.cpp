// Archive file I/O: the file of a game in a folder, and its one read at load.
#include "archive/archive_files.h"

#include <QFile>
#include <QFileInfo>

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

} // namespace kavro
