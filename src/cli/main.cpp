// SPDX-License-Identifier: GPL-3.0-or-later
// kavro-cli entry: arguments in, UTF-8 lines out.
#include "cli/cli.h"
#include "cli/command_line.h"
#include "platform/large_page_heap.h"
#include "platform/platform.h"

#include <cstdio>

int main(int argc, char** argv) {
    kavro::putHeapOnLargePages();
    kavro::platform::prepareProcess(false);
    kavro::cli::keepCommandLine(argv);
    const std::optional<QStringList> text = kavro::platform::textArguments();
    const QStringList arguments = text ? text->mid(1) : kavro::cli::argumentsFromCommandLine(argc, argv);

    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    return kavro::cli::runCli(arguments, out, err);
}
