// Command-line arguments and the working directory, taken as the bytes the system gives.
#include "cli/command_line.h"

#include <QDir>
#include <QFile>

#include <climits>
#include <cstring>
#include <unistd.h>

namespace kavro::cli {

namespace {

bool survivesAsText(const QByteArray& name) { return QFile::encodeName(QFile::decodeName(name)) == name; }

} // namespace

QStringList argumentsFromCommandLine(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    if (argc < 2)
        return arguments;

    // Only the leading --dir names a folder; the same text later is a TEXT of a command.
    const char* folder = nullptr;
    int at = 0;
    if (std::strcmp(argv[1], "--dir") == 0 && argc > 2) {
        folder = argv[2];
        at = 1;
    } else if (std::strncmp(argv[1], "--dir=", 6) == 0) {
        folder = argv[1] + 6;
    }
    // A folder that cannot be entered keeps its name, and is reported as missing under it.
    if (folder && *folder && !survivesAsText(folder) && ::chdir(folder) == 0)
        arguments[at] = at == 1 ? QStringLiteral(".") : QStringLiteral("--dir=.");
    return arguments;
}

QString workingFolderPath() {
    const QString current = QDir::currentPath();
    char name[PATH_MAX];
    if (::getcwd(name, sizeof name) && QFile::encodeName(current) != QByteArray(name))
        return QStringLiteral(".");
    return current;
}

} // namespace kavro::cli
