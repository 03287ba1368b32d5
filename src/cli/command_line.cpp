// SPDX-License-Identifier: GPL-3.0-or-later
// Command-line arguments and the working directory, taken as the bytes the system gives.
#include "cli/command_line.h"

#include "platform/folder_names.h"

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
    // A --dir folder may stand anywhere on the line; the first one named is the one the tool takes.
    bool entered = false;
    for (int i = 1; i < argc; ++i) {
        const bool separate = std::strcmp(argv[i], "--dir") == 0 && i + 1 < argc;
        const bool joined = std::strncmp(argv[i], "--dir=", 6) == 0;
        if (entered || (!separate && !joined)) {
            arguments << QFile::decodeName(argv[i]);
            continue;
        }
        entered = true;
        if (separate) {
            arguments << QFile::decodeName(argv[i]) << enterFolderByBytes(argv[i + 1]);
            ++i;
        } else {
            arguments << QStringLiteral("--dir=") + enterFolderByBytes(argv[i] + 6);
        }
    }
    return arguments;
}

} // namespace kavro::cli
