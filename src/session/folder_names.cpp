// Folder names taken as bytes.
#include "session/folder_names.h"

#include <QDir>
#include <QFile>

#include <climits>
#include <unistd.h>

namespace kavro {

namespace {

// Some folder names change when their bytes are decoded to QString and encoded again, so their
// text cannot lead back to them. Such a folder becomes the working folder and is named ".", which
// needs no decoding; other names stay text.
bool survivesAsText(const QByteArray& name) { return QFile::encodeName(QFile::decodeName(name)) == name; }

} // namespace

QString enterFolderByBytes(const char* bytes) {
    // When chdir fails, the decoded text is returned after all.
    if (*bytes && !survivesAsText(bytes) && ::chdir(bytes) == 0)
        return QStringLiteral(".");
    return QFile::decodeName(bytes);
}

QString workingFolderPath() {
    const QString current = QDir::currentPath();
    char name[PATH_MAX];
    if (::getcwd(name, sizeof name) && QFile::encodeName(current) != QByteArray(name))
        return QStringLiteral(".");
    return current;
}

} // namespace kavro
