// SPDX-License-Identifier: GPL-3.0-or-later
// What every command of kavro-cli is made of: the invocation it runs on, its row in a command table,
// and the helpers that print its lines or refuse its input.
#pragma once

#include "cli/cli.h"
#include "cli/output_writer.h"
#include "session/run_state.h"

#include <QDir>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <optional>

namespace kavro::cli {

// What a command works on: the run state after start-up, with the command's game selected as if its
// button had been pressed in the window.
struct Invocation {
    RunState& state;
    GameKind game;
    QStringList arguments; // after GAME
    QDir folder;           // where the archive files are read and saved
    QTextStream& out;
    QTextStream& err;
};

using Handler = int (*)(Invocation&);

struct Command {
    const char* name;
    const char* arguments; // UTF-8, as the usage shows them
    bool takesGame;
    int minArguments;    // after GAME
    int maxArguments;    // after GAME
    const char* summary; // UTF-8, one line
    const char* example; // the arguments after "kavro-cli"
    Handler run;
    const char* details = ""; // UTF-8 lines the command's own usage adds, if any
};

// A usage error: the problem and a hint on standard error, exit status 2.
int usageError(QTextStream& err, const QString& problem);

// Prints the lines; output that could not be written is a failure, never a success.
int printLines(Invocation& call, const QStringList& lines);

// Prints what `write` makes into the LineWriter it is given, as printLines prints its lines.
int printWritten(Invocation& call, const std::function<void(LineWriter&)>& write);

// Prints the CSV form or the one for people, making only the form asked for: a report may run to many
// thousand lines.
template <typename Human, typename Csv> int printForm(Invocation& call, bool csv, Human human, Csv csvForm) {
    return printWritten(call, [&](LineWriter& out) {
        if (csv)
            csvForm(out);
        else
            human(out);
    });
}

// Refuses the command's input: a message on standard error and exit status 1.
int refuse(Invocation& call, const QString& message);

// A whole-number argument; `what` names it in the usage error.
std::optional<int> parseWholeNumber(Invocation& call, int index, const char* what);

} // namespace kavro::cli
