// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis commands. Their flags come after GAME and are read here: --csv anywhere among the
// arguments, --tickets FILE, --top K and --last D with their values.
#include "cli/analysis_commands.h"

#include "analysis/analysis_csv.h"
#include "analysis/analysis_lines.h"
#include "analysis/chance_lines.h"
#include "analysis/ticket_results.h"
#include "base/decimal_text.h"

#include <climits>
#include <optional>

namespace kavro::cli {

namespace {

// Enough for a full system and a few flags; the handlers check the real limits.
constexpr int ManyArguments = 64;

struct Options {
    bool csv = false;
    QStringList positional;
    std::optional<QString> tickets;
    std::optional<QString> top;
    std::optional<QString> last;
};

// The arguments split into flags and the rest; nullopt after a usage error.
std::optional<Options> readOptions(Invocation& call, bool takesTickets, bool takesTop,
                                   bool takesLast = false) {
    Options options;
    for (int i = 0; i < call.arguments.size(); ++i) {
        const QString& argument = call.arguments[i];
        const bool valued = (takesTickets && argument == QLatin1String("--tickets")) ||
                            (takesTop && argument == QLatin1String("--top")) ||
                            (takesLast && argument == QLatin1String("--last"));
        if (argument == QLatin1String("--csv")) {
            options.csv = true;
        } else if (valued) {
            if (i + 1 >= call.arguments.size()) {
                usageError(call.err, QStringLiteral("след %1 трябва да има стойност").arg(argument));
                return std::nullopt;
            }
            (argument == QLatin1String("--top")    ? options.top
             : argument == QLatin1String("--last") ? options.last
                                                   : options.tickets) = call.arguments[++i];
        } else if (argument.startsWith(QLatin1String("--"))) {
            usageError(call.err, QStringLiteral("няма такава възможност „%1“").arg(argument));
            return std::nullopt;
        } else {
            options.positional << argument;
        }
    }
    return options;
}

// A whole number from `lowest` to `highest`: not a number is a usage error (2), out of range a refusal (1).
std::optional<int> readNumber(Invocation& call, const QString& text, const char* what, int lowest,
                              int highest, int& status) {
    const std::optional<qint32> value = TextToInteger(text);
    if (!value) {
        status =
            usageError(call.err, QStringLiteral("%1 трябва да е цяло число").arg(QString::fromUtf8(what)));
        return std::nullopt;
    }
    if (*value < lowest || *value > highest) {
        status = refuse(call, QStringLiteral("%1 трябва да е от %2 до %3")
                                  .arg(QString::fromUtf8(what))
                                  .arg(lowest)
                                  .arg(highest));
        return std::nullopt;
    }
    return *value;
}

const GameArchive& archiveOf(const Invocation& call) { return call.state.archive(call.game); }

// A check's report larger than this is written only when --force asks for it.
constexpr qint64 LargestCheckReport = qint64(1) << 30;

QString gigabytes(qint64 bytes) {
    return QString::number(double(bytes) / double(LargestCheckReport), 'f', 2).replace(u'.', u',') +
           QStringLiteral(" GB");
}

int check(Invocation& call) {
    const bool force = call.arguments.removeAll(QStringLiteral("--force")) > 0;
    const std::optional<Options> options = readOptions(call, true, false);
    if (!options)
        return UsageError;
    if (options->tickets.has_value() == !options->positional.isEmpty())
        return usageError(call.err, QStringLiteral("check приема числата на един фиш или --tickets ФАЙЛ"));

    std::vector<NumberMask> tickets;
    if (options->tickets) {
        TicketFileReading file = ReadTicketFile(*options->tickets, call.game);
        if (!file.Refusal.isEmpty())
            return refuse(call, file.Refusal);
        tickets = std::move(file.tickets);
    } else {
        const TicketReading ticket = ReadTicket(options->positional.join(u' '), call.game);
        if (!ticket.Refusal.isEmpty())
            return refuse(call, ticket.Refusal);
        tickets.push_back(ticket.ticket);
    }
    const AnalysisDrawings drawings = collectDrawings(archiveOf(call), call.game);
    const std::vector<TicketCheck> checks = CheckTickets(drawings, tickets);
    // Each drawing listed with its draw's date, where one is known.
    const DrawDatesReading dates = LoadDrawDates(call.folder);
    if (!dates.Refusal.isEmpty())
        call.err << "kavro-cli: " << dates.Refusal << '\n';
    const qint64 bytes = options->csv ? TicketCheckCsvBytes(archiveOf(call), drawings, checks, &dates.Dates)
                                      : TicketCheckLineBytes(archiveOf(call), drawings, checks, &dates.Dates);
    if (bytes > LargestCheckReport && !force) {
        const int printed =
            printWritten(call, [&](LineWriter& out) { WriteTicketCheckTotals(out, drawings, checks); });
        if (printed != Ran)
            return printed;
        return refuse(call, QStringLiteral("отчетът на проверката би бил %1 (%2 байта), над %3; показани са "
                                           "само общите суми. С --force се извежда целият.")
                                .arg(gigabytes(bytes))
                                .arg(bytes)
                                .arg(gigabytes(LargestCheckReport)));
    }
    return printForm(
        call, options->csv,
        [&](LineWriter& out) { WriteTicketCheckLines(out, archiveOf(call), drawings, checks, &dates.Dates); },
        [&](LineWriter& out) { WriteTicketCheckCsv(out, archiveOf(call), drawings, checks, &dates.Dates); });
}

// The options of a command that takes `count` arguments besides its flags; nullopt after a usage error.
std::optional<Options> readArguments(Invocation& call, qsizetype count, bool takesTop, const char* usage,
                                     bool takesLast = false) {
    std::optional<Options> options = readOptions(call, false, takesTop, takesLast);
    if (options && options->positional.size() != count) {
        usageError(call.err, QStringLiteral("употреба: kavro-cli ") + QString::fromUtf8(usage));
        return std::nullopt;
    }
    return options;
}

int recent(Invocation& call) {
    const std::optional<Options> options = readArguments(call, 1, false, "recent ИГРА БРОЙ [--csv]");
    if (!options)
        return UsageError;
    int status = Ran;
    const std::optional<int> last =
        readNumber(call, options->positional.first(), "броят тегления", 1, INT_MAX, status);
    if (!last)
        return status;
    const RecentFrequencies figures = RecentNumbers(collectDrawings(archiveOf(call), call.game), *last);
    return printForm(
        call, options->csv, [&](LineWriter& out) { WriteRecentLines(out, call.game, figures); },
        [&](LineWriter& out) { WriteRecentCsv(out, figures); });
}

int overdue(Invocation& call) {
    const std::optional<Options> options = readArguments(call, 0, false, "overdue ИГРА [--csv]");
    if (!options)
        return UsageError;
    const AnalysisDrawings drawings = collectDrawings(archiveOf(call), call.game);
    const std::vector<OverdueFigure> figures = OverdueNumbers(drawings);
    return printForm(
        call, options->csv,
        [&](LineWriter& out) {
            const std::vector<QString> dates =
                lastDrawnDates(drawings, archiveOf(call), figures, LoadDrawDates(call.folder).Dates);
            WriteDatedOverdueLines(out, call.game, drawings.size(), figures, dates);
        },
        [&](LineWriter& out) { WriteOverdueCsv(out, figures); });
}

int pairs(Invocation& call) {
    const std::optional<Options> options = readArguments(call, 0, false, "pairs ИГРА [--csv]");
    if (!options)
        return UsageError;
    const AnalysisDrawings drawings = collectDrawings(archiveOf(call), call.game);
    const std::vector<PairCount> counts = PairCounts(drawings);
    return printForm(
        call, options->csv, [&](LineWriter& out) { WritePairLines(out, call.game, drawings.size(), counts); },
        [&](LineWriter& out) { WritePairCsv(out, counts); });
}

// The command table's help of "triplets" names the default.
static_assert(DefaultTopTriplets == 20);

int triplets(Invocation& call) {
    const std::optional<Options> options = readArguments(call, 0, true, "triplets ИГРА [--top БРОЙ] [--csv]");
    if (!options)
        return UsageError;
    int top = DefaultTopTriplets;
    if (options->top) {
        int status = Ran;
        const std::optional<int> value = readNumber(call, *options->top, "броят тройки", 1, INT_MAX, status);
        if (!value)
            return status;
        top = *value;
    }
    const AnalysisDrawings drawings = collectDrawings(archiveOf(call), call.game);
    const std::vector<TripletCount> counts = TopTriplets(drawings, top);
    return printForm(
        call, options->csv,
        [&](LineWriter& out) { WriteTripletLines(out, call.game, drawings.size(), counts); },
        [&](LineWriter& out) { WriteTripletCsv(out, counts); });
}

int shared(Invocation& call) {
    const std::optional<Options> options = readArguments(call, 1, false, "shared ИГРА БРОЙ [--csv]");
    if (!options)
        return UsageError;
    int status = Ran;
    const std::optional<int> atLeast =
        readNumber(call, options->positional.first(), "броят общи числа", LeastSharedNumbers,
                   gameInfo(call.game).NumbersPerDrawing, status);
    if (!atLeast)
        return status;
    const AnalysisDrawings drawings = collectDrawings(archiveOf(call), call.game);
    const std::vector<SharedPair> found = SharedNumbers(drawings, *atLeast);
    return printForm(
        call, options->csv,
        [&](LineWriter& out) { WriteSharedLines(out, archiveOf(call), drawings, *atLeast, found); },
        [&](LineWriter& out) { WriteSharedCsv(out, drawings, found); });
}

int odds(Invocation& call) {
    const std::optional<Options> options = readArguments(call, 0, false, "odds ИГРА [--csv]");
    if (!options)
        return UsageError;
    return printForm(
        call, options->csv, [&](LineWriter& out) { WriteOddsLines(out, call.game); },
        [&](LineWriter& out) { WriteOddsCsv(out, call.game); });
}

int fairness(Invocation& call) {
    const std::optional<Options> options = readArguments(call, 0, false, "fairness ИГРА [--csv]");
    if (!options)
        return UsageError;
    const FairnessFigures figures = Fairness(archiveOf(call), collectDrawings(archiveOf(call), call.game));
    return printForm(
        call, options->csv, [&](LineWriter& out) { WriteFairnessLines(out, call.game, figures); },
        [&](LineWriter& out) { WriteFairnessCsv(out, figures); });
}

int patterns(Invocation& call) {
    const std::optional<Options> options = readArguments(call, 0, false, "patterns ИГРА [--csv]");
    if (!options)
        return UsageError;
    const PatternFigures figures = Patterns(collectDrawings(archiveOf(call), call.game));
    return printForm(
        call, options->csv, [&](LineWriter& out) { WritePatternLines(out, call.game, figures); },
        [&](LineWriter& out) { WritePatternCsv(out, figures); });
}

int backtest(Invocation& call) {
    const std::optional<Options> options =
        readArguments(call, 1, false, "backtest ИГРА ПРАВИЛО [--last БРОЙ] [--csv]", true);
    if (!options)
        return UsageError;
    const BacktestRuleReading reading = ReadBacktestRule(options->positional.first(), call.game);
    if (!reading.Refusal.isEmpty())
        return refuse(call, reading.Refusal);
    int last = 0;
    if (options->last) {
        int status = Ran;
        const std::optional<int> value =
            readNumber(call, *options->last, "броят последни тегления", 1, INT_MAX, status);
        if (!value)
            return status;
        last = *value;
    }
    const BacktestFigures figures = Backtest(collectDrawings(archiveOf(call), call.game), reading.rule, last);
    return printForm(
        call, options->csv,
        [&](LineWriter& out) { WriteBacktestLines(out, call.game, reading.rule, figures); },
        [&](LineWriter& out) { WriteBacktestCsv(out, call.game, figures); });
}

const Command AnalysisTable[] = {
    {"check", "ИГРА (ЧИСЛО... | --tickets ФАЙЛ) [--csv] [--force]", true, 1, ManyArguments,
     "колко пъти фиш би познал 3, 4, 5 и 6 числа", "check 6/49 3 14 22 27 38 45", check,
     "ФАЙЛ държи по един фиш на ред; проверката на файл завършва с общо за всички фишове.\n"
     "Отчет над 1 GB се отказва (показват се само общите числа), освен с --force."},
    {"recent", "ИГРА БРОЙ [--csv]", true, 1, ManyArguments,
     "колко пъти е излизало всяко число в последните БРОЙ тегления", "recent 6/49 100", recent},
    {"overdue", "ИГРА [--csv]", true, 0, ManyArguments, "от колко тегления не е излизало всяко число",
     "overdue 6/49", overdue},
    {"pairs", "ИГРА [--csv]", true, 0, ManyArguments, "колко пъти всяка двойка числа е излизала заедно",
     "pairs 6/49", pairs},
    {"triplets", "ИГРА [--top БРОЙ] [--csv]", true, 0, ManyArguments,
     "най-честите тройки числа (20, ако не е дадено друго)", "triplets 6/49 --top 10", triplets},

    {"shared", "ИГРА БРОЙ [--csv]", true, 1, ManyArguments, "двойките тегления с поне БРОЙ общи числа",
     "shared 6/49 5", shared},
    {"odds", "ИГРА [--csv]", true, 0, ManyArguments, "шансът за всеки брой познати числа и за печалба",
     "odds 5/35", odds},
    {"fairness", "ИГРА [--csv]", true, 0, ManyArguments,
     "дали числата излизат по-неравно, отколкото случайността позволява", "fairness 6/49", fairness},
    {"patterns", "ИГРА [--csv]", true, 0, ManyArguments,
     "нечетни и малки числа, съседни двойки и суми спрямо случайността", "patterns 6/49", patterns},
    {"backtest", "ИГРА ПРАВИЛО [--last БРОЙ] [--csv]", true, 1, ManyArguments,
     "фиш на теглене, избран по правило, и познатите спрямо случайността", "backtest 6/49 hot:100 --last 500",
     backtest,
     "ПРАВИЛО е fixed:ЧИСЛА (един и същ фиш), hot:БРОЙ (най-честите числа в предишните БРОЙ\n"
     "тегления), cold:БРОЙ (най-редките), overdue (най-дълго неизлизалите) или repeat (числата\n"
     "от предишното теглене); --last БРОЙ играе само последните БРОЙ тегления."},
};

} // namespace

std::span<const Command> AnalysisCommands() { return AnalysisTable; }

} // namespace kavro::cli
