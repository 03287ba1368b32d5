// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line: which archive folder to open.
#pragma once

#include "platform/folder_names.h"

#include <QDir>
#include <QString>
#include <QStringList>

namespace kavro::ui {

struct StartOptions {
    QDir ArchiveFolder = QDir(workingFolderPath());
    bool HelpAsked = false;
    QString Error; // why the program cannot start; empty when it can
};

// `arguments` as QCoreApplication::arguments gives them, the program's name first:
//   --dir FOLDER    the archive folder, which must exist;
//   --user-folder   the user's archive folder ($KAVRO_DATA, else $XDG_DATA_HOME/kavro), made if missing;
//   neither         the working directory when it holds an archive file, else as --user-folder.
StartOptions readStartOptions(const QStringList& arguments);

// The command line as text, the program's name first. A --dir folder whose name would not survive the
// conversion to text is entered at once and named "." (see enterFolderByBytes).
QStringList startArguments(int argc, char** argv);

QString startUsage();

// Whether the command line asks for the usage (--help or -h), read before any application object exists.
bool helpAsked(int argc, char** argv);

} // namespace kavro::ui
