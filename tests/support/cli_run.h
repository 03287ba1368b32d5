// SPDX-License-Identifier: GPL-3.0-or-later
// Runs kavro-cli's entry in the test's process and keeps what it printed.
#pragma once

#include "cli/cli.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace kavro::test {

struct Run {
    int status;
    QString out;
    QString err;
};

inline Run runCli(const QStringList& arguments) {
    Run run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.status = cli::runCli(arguments, out, err);
    return run;
}

} // namespace kavro::test
