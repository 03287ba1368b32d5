// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's command line as the system gives it: file names are bytes, and a folder whose name is no
// valid text in the locale's encoding must still be found.
#pragma once

#include <QString>
#include <QStringList>

namespace kavro::cli {

// The arguments after the program's name. A --dir folder (anywhere on the line) whose name would not
// survive the conversion to text and back is entered at once and named "." instead, so its bytes are
// never converted.
QStringList argumentsFromCommandLine(int argc, char** argv);

// The command line as main received it, kept for a command that hands it whole to another program;
// keptCommandLine() is null when main kept none, as when the commands run inside another program.
void keepCommandLine(char** argv);
char** keptCommandLine();

} // namespace kavro::cli
