// SPDX-License-Identifier: GPL-3.0-or-later
// init writes the shipped history into a folder, import reads result files, export writes CSV.
#include "cli/exchange_commands.h"

#include "analysis/ticket_results.h"
#include "base/decimal_text.h"
#include "exchange/bundled_history.h"
#include "exchange/csv_export.h"
#include "exchange/import_results.h"
#include "exchange/result_file.h"

#include <climits>

namespace kavro::cli {

namespace {

int init(Invocation& call) {
    const InitOutcome outcome = WriteBundledHistory(call.folder, ExistingArchive::Merge);
    const int printed = printLines(call, outcome.Lines);
    return outcome.Failed ? Refused : printed;
}

// FILE... with --dry-run and --year YYYY anywhere among them.
int import(Invocation& call) {
    ImportOptions options;
    QStringList files;
    const QStringList& arguments = call.arguments;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--dry-run")) {
            options.DryRun = true;
        } else if (argument == QLatin1String("--year") || argument.startsWith(QLatin1String("--year="))) {
            QString text = argument.mid(7);
            if (argument == QLatin1String("--year")) {
                if (++i == arguments.size())
                    return usageError(call.err, QStringLiteral("след --year трябва да има година"));
                text = arguments[i];
            }
            const std::optional<qint32> year = TextToInteger(text);
            if (!year || *year < FirstArchiveYear || *year > lastArchiveYear())
                return usageError(call.err, QStringLiteral("--year трябва да е година от %1 до %2")
                                                .arg(FirstArchiveYear)
                                                .arg(lastArchiveYear()));
            options.Year = *year;
        } else if (argument.startsWith(QLatin1String("--"))) {
            return usageError(call.err, QStringLiteral("няма такава възможност „%1“").arg(argument));
        } else {
            files << argument;
        }
    }
    if (files.isEmpty())
        return usageError(call.err, QStringLiteral("import иска поне един файл"));
    const ImportSummary summary = ImportResultFiles(call.game, call.folder, files, options);
    const int printed = printLines(
        call, summary.Lines +
                  (options.DryRun ? QStringList() : TicketNewsLines(call.game, call.folder, summary.Added)));
    return summary.AllTaken ? printed : Refused;
}

int exportCsvFile(Invocation& call) {
    const GameArchive& archive = call.state.archive(call.game);
    if (call.arguments.isEmpty())
        return printWritten(call, [&](LineWriter& out) { WriteCsvExport(out, call.game, archive); });
    // An option mistyped is no file to write: "./--csv" names such a file.
    if (call.arguments.first().startsWith(QLatin1String("--")))
        return usageError(call.err,
                          QStringLiteral("няма такава възможност „%1“").arg(call.arguments.first()));
    const QString problem = saveCsvExport(call.game, archive, call.arguments.first());
    if (!problem.isEmpty())
        return refuse(call, problem);
    return printLines(call, {exportedLine(call.game, archive, call.arguments.first())});
}

const Command Commands[] = {
    {"init", "", false, 0, 0,
     "записва историята на тиражите; файл на архива получава тегленията, които му липсват", "init", init},
    {"import", "ИГРА ФАЙЛ... [--dry-run] [--year ГОДИНА]", true, 1, INT_MAX,
     "внася файлове с резултати на оператора или CSV", "import 6/49 tiraji_2025.txt --dry-run", import,
     "--dry-run само чете файловете и казва какво би записал; --year дава годината на файл,\n"
     "в чиито редове и име няма година."},
    {"export", "ИГРА [ФАЙЛ]", true, 0, 1, "архивът като CSV, във ФАЙЛ или на стандартния изход",
     "export 6/49 649.csv", exportCsvFile},
};

} // namespace

std::span<const Command> ExchangeCommands() { return Commands; }

} // namespace kavro::cli
