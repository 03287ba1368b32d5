// The program's command line: which archive folder to open.
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

namespace kavro::ui {

struct StartOptions {
    QDir ArchiveFolder = QDir::current();
    bool HelpAsked = false;
    QString Error; // why the program cannot start; empty when it can
};

// `arguments` as QCoreApplication::arguments gives them, the program's name first:
//   --dir FOLDER    the archive folder, which must exist;
//   --user-folder   the user's archive folder ($KAVRO_DATA, else $XDG_DATA_HOME/kavro), made if missing;
//   neither         the working directory.
StartOptions readStartOptions(const QStringList& arguments);

QString startUsage();

} // namespace kavro::ui
