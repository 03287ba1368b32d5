// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line tool: runs one command of the program on the archive files of a folder and prints
// the lines that the window's output area would hold after it.
#pragma once

#include <QStringList>
#include <QTextStream>

namespace kavro::cli {

enum ExitStatus { Ran = 0, Refused = 1, UsageError = 2 };

// `arguments` are those after the program's name.
int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err);

QString usageText();

// The usage of one command, with what it does and an example; empty for a name that is no command.
QString commandUsageText(const QString& name);

} // namespace kavro::cli
