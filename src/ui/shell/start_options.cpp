// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the program's command line.
#include "ui/shell/start_options.h"

#include "archive/game_info.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstring>

namespace kavro::ui {

namespace {

// Turns the command line into an archive folder or a reason not to start. startArguments() makes
// text of the raw arguments, and readStartOptions() parses that text and settles the folder. When
// no folder is named, the working directory is used if it holds an archive file, otherwise the
// user's folder, where a non-empty KAVRO_DATA wins over the platform's data location. Errors
// travel in StartOptions::Error, so a caller checks it before using the folder.
QString userArchiveFolder() {
    const QString chosen = qEnvironmentVariable("KAVRO_DATA");
    if (!chosen.isEmpty())
        return chosen;
#ifdef Q_OS_WIN
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/KAVRO");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/kavro");
#endif
}

// Whether `folder` holds an archive file of any game: only then is a bare `kavro` meant for it.
bool holdsArchiveFile(const QString& folder) {
    // One game's file is enough, and a directory of the same name does not count.
    for (GameKind game : AllGames) {
        if (QFileInfo(QDir(folder).filePath(QString::fromLatin1(gameInfo(game).FileName))).isFile())
            return true;
    }
    return false;
}

// ArchiveFolder keeps its default here and says nothing about the folder that was asked for.
StartOptions failed(const QString& error) {
    StartOptions options;
    options.Error = error;
    return options;
}

} // namespace

QString startUsage() {
    return QStringLiteral(
        "употреба: kavro [--dir ПАПКА | --user-folder]\n"
        "\n"
        "Отваря прозореца на КАВРО върху файловете на архива 649.dat, 642.dat и 535.dat в ПАПКА.\n"
        "  --dir ПАПКА     съществуваща папка\n"
        "  --user-folder   $KAVRO_DATA, иначе $XDG_DATA_HOME/kavro (~/.local/share/kavro);\n"
        "                  създава се, ако липсва\n"
        "Без двете: текущата папка, ако съдържа един от трите файла, иначе папката на\n"
        "--user-folder; в папка, в която няма архив, не се записва архив.\n"
        "Нова папка на архива получава историята на тиражите, която идва с програмата.\n"
        "\n"
        "пример:\n"
        "  kavro --dir ~/лото\n");
}

// Reads every argument before choosing a folder, so the order of options does not matter and a
// repeated --dir replaces the earlier one. --help does not end the reading: an unknown argument
// after it still gives an error.
StartOptions readStartOptions(const QStringList& arguments) {
    StartOptions options;
    QString folder;
    bool userFolder = false;
    bool folderGiven = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.HelpAsked = true;
        } else if (argument == QLatin1String("--dir") || argument.startsWith(QLatin1String("--dir="))) {
            if (argument == QLatin1String("--dir")) {
                // Steps on to the folder so that the loop does not read it as an option. For
                // "kavro --dir" the size is 2 and i becomes 2, so the folder is missing.
                if (++i == arguments.size())
                    return failed(QStringLiteral("след --dir трябва да има папка"));
                folder = arguments[i];
            } else {
                // Drops the six characters of "--dir=", so "--dir=/data" leaves "/data".
                folder = argument.mid(6);
            }
            // Catches both "--dir=" with nothing after it and an empty separate argument.
            if (folder.isEmpty())
                return failed(QStringLiteral("след --dir трябва да има папка"));
            folderGiven = true;
        } else if (argument == QLatin1String("--user-folder")) {
            userFolder = true;
        } else {
            return failed(
                QStringLiteral("непознат аргумент „%1“; „kavro --help“ показва употребата").arg(argument));
        }
    }
    if (folderGiven && userFolder)
        return failed(QStringLiteral("--dir и --user-folder не могат да се дадат заедно"));
    // If the working directory does hold an archive file, `folder` stays empty and ArchiveFolder
    // keeps its default, the working directory.
    if (!folderGiven && !userFolder)
        userFolder = !holdsArchiveFile(workingFolderPath());

    if (userFolder) {
        folder = userArchiveFolder();
        // Makes missing parent folders too, and succeeds when the folder already exists.
        if (!QDir().mkpath(folder))
            return failed(QStringLiteral("%1: папката не може да бъде създадена").arg(folder));
    } else if (const QString problem = folderGiven ? folderProblem(folder) : QString(); !problem.isEmpty()) {
        return failed(problem);
    }
    // Where the working directory has no faithful name as text, a relative name stays relative.
    if (!folder.isEmpty()) {
        const bool faithfulWorkingFolder = workingFolderPath() != QLatin1String(".");
        options.ArchiveFolder = QDir(faithfulWorkingFolder ? QFileInfo(folder).absoluteFilePath() : folder);
    }
    return options;
}

bool helpAsked(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    }
    return false;
}

QStringList startArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        // Looks at the raw previous argument, as the parser will; the i > 0 test keeps argv[i - 1]
        // within the array. Each argument still yields one entry, and a "--dir=" prefix is put
        // back, so the parser sees the same layout.
        const bool folderNext = i > 0 && std::strcmp(argv[i - 1], "--dir") == 0;
        if (folderNext)
            arguments << enterFolderByBytes(argv[i]);
        else if (std::strncmp(argv[i], "--dir=", 6) == 0)
            arguments << QStringLiteral("--dir=") + enterFolderByBytes(argv[i] + 6);
        else
            arguments << QFile::decodeName(argv[i]);
    }
    return arguments;
}

} // namespace kavro::ui
