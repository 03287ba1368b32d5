// Command-line arguments and the working directory, taken as the bytes the system gives.
#include "cli/command_line.h"

#include "session/folder_names.h"

#include <QFile>

#include <cstring>

namespace kavro::cli {

namespace {

char** kept = nullptr;

} // namespace

void keepCommandLine(char** argv) { kept = argv; }

char** keptCommandLine() { return kept; }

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
    if (folder)
        arguments[at] = (at == 1 ? QString() : QStringLiteral("--dir=")) + enterFolderByBytes(folder);
    return arguments;
}

} // namespace kavro::cli
