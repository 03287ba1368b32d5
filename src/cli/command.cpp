// SPDX-License-Identifier: GPL-3.0-or-later
// The helpers that every command of kavro-cli shares.
#include "cli/command.h"

#include "base/decimal_text.h"

namespace kavro::cli {

int usageError(QTextStream& err, const QString& problem) {
    err << "kavro-cli: " << problem << '\n'
        << QStringLiteral(
               "„kavro-cli --help“ изброява командите; „kavro-cli help КОМАНДА“ показва употребата на "
               "една от тях\n");
    err.flush();
    return UsageError;
}

namespace {

int written(Invocation& call, bool ok) {
    if (ok)
        return Ran;
    call.err << QStringLiteral("kavro-cli: изходът не може да бъде записан\n");
    call.err.flush();
    return Refused;
}

} // namespace

int printLines(Invocation& call, const QStringList& lines) {
    for (const QString& line : lines)
        call.out << line << '\n';
    call.out.flush();
    return written(call, call.out.status() == QTextStream::Ok);
}

int printWritten(Invocation& call, const std::function<void(LineWriter&)>& write) {
    OutputWriter out(call.out);
    write(out);
    return written(call, out.finish());
}

int refuse(Invocation& call, const QString& message) {
    call.err << "kavro-cli: " << message << '\n';
    call.err.flush();
    return Refused;
}

std::optional<int> parseWholeNumber(Invocation& call, int index, const char* what) {
    const std::optional<qint32> value = TextToInteger(call.arguments.at(index));
    if (!value)
        usageError(call.err, QStringLiteral("%1 трябва да е цяло число").arg(QString::fromUtf8(what)));
    return value;
}

} // namespace kavro::cli
