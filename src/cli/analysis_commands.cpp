// The analysis commands. Their flags come after GAME and are read here: --csv anywhere among the
// arguments, --tickets FILE, --top K and --last D with their values.
#include "cli/analysis_commands.h"

#include "analysis/analysis_csv.h"
#include "analysis/analysis_lines.h"
#include "analysis/ticket_results.h"
#include "analysis/chance_lines.h"
#include "archive/decimal_text.h"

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
                usageError(call.err, QStringLiteral("%1 needs a value").arg(argument));
                return std::nullopt;
            }
            (argument == QLatin1String("--top")    ? options.top
             : argument == QLatin1String("--last") ? options.last
                                                   : options.tickets) = call.arguments[++i];
        } else if (argument.startsWith(QLatin1String("--"))) {
            usageError(call.err, QStringLiteral("unknown option '%1'").arg(argument));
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
        status = usageError(call.err, QStringLiteral("%1 must be a whole number").arg(QLatin1String(what)));
        return std::nullopt;
    }
    if (*value < lowest || *value > highest) {
        status = refuse(
            call,
            QStringLiteral("%1 must be from %2 to %3").arg(QLatin1String(what)).arg(lowest).arg(highest));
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
        return usageError(call.err, QStringLiteral("check takes the numbers of a ticket or --tickets FILE"));

    std::vector<NumberMask> tickets;
    if (options->tickets) {
        TicketFileReading file = ReadTicketFile(*options->tickets, call.game);
        if (!file.error.isEmpty())
            return refuse(call, file.error);
        tickets = std::move(file.tickets);
    } else {
        const TicketReading ticket = ReadTicket(options->positional.join(u' '), call.game);
        if (!ticket.error.isEmpty())
            return refuse(call, ticket.error);
        tickets.push_back(ticket.ticket);
    }
    const AnalysisDrawings drawings = collectDrawings(archiveOf(call), call.game);
    const std::vector<TicketCheck> checks = CheckTickets(drawings, tickets);
    const qint64 bytes = options->csv ? TicketCheckCsvBytes(archiveOf(call), drawings, checks)
                                      : TicketCheckLineBytes(archiveOf(call), drawings, checks);
    if (bytes > LargestCheckReport && !force) {
        const int printed = printWritten(call, [&](LineWriter& out) { WriteTicketCheckTotals(out, drawings, checks); });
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
        [&](LineWriter& out) { WriteTicketCheckLines(out, archiveOf(call), drawings, checks); },
        [&](LineWriter& out) { WriteTicketCheckCsv(out, archiveOf(call), drawings, checks); });
}

// The options of a command that takes `count` arguments besides its flags; nullopt after a usage error.
std::optional<Options> readArguments(Invocation& call, qsizetype count, bool takesTop, const char* usage,
                                     bool takesLast = false) {
    std::optional<Options> options = readOptions(call, false, takesTop, takesLast);
    if (options && options->positional.size() != count) {
        usageError(call.err, QLatin1String(usage));
        return std::nullopt;
    }
    return options;
}

int recent(Invocation& call) {
    const std::optional<Options> options = readArguments(call, 1, false, "recent takes GAME N [--csv]");
    if (!options)
        return UsageError;
    int status = Ran;
    const std::optional<int> last = readNumber(call, options->positional.first(), "N", 1, INT_MAX, status);
    if (!last)
        return status;
    const RecentFrequencies figures = RecentNumbers(collectDrawings(archiveOf(call), call.game), *last);
    return printForm(
        call, options->csv, [&](LineWriter& out) { WriteRecentLines(out, call.game, figures); },
        [&](LineWriter& out) { WriteRecentCsv(out, figures); });
}

int overdue(Invocation& call) {
    const std::optional<Options> options = readArguments(call, 0, false, "overdue takes GAME [--csv]");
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
    const std::optional<Options> options = readArguments(call, 0, false, "pairs takes GAME [--csv]");
    if (!options)
        return UsageError;
    const AnalysisDrawings drawings = collectDrawings(archiveOf(call), call.game);
    const std::vector<PairCount> counts = PairCounts(drawings);
    return printForm(
        call, options->csv, [&](LineWriter& out) { WritePairLines(out, call.game, drawings.size(), counts); },
        [&](LineWriter& out) { WritePairCsv(out, counts); });
}

constexpr int DefaultTopTriplets = 20;

int triplets(Invocation& call) {
    const std::optional<Options> options =
        readArguments(call, 0, true, "triplets takes GAME [--top K] [--csv]");
    if (!options)
        return UsageError;
    int top = DefaultTopTriplets;
    if (options->top) {
        int status = Ran;
        const std::optional<int> value = readNumber(call, *options->top, "K", 1, INT_MAX, status);
        if (!value)
            return status;
        top = *value;
    }
    const AnalysisDrawings drawings = collectDrawings(archiveOf(call), call.game);
    const std::vector<TripletCount> counts = TopTriplets(drawings, top);
    return printForm(
        call, options->csv, [&](LineWriter& out) { WriteTripletLines(out, call.game, drawings.size(), counts); },
        [&](LineWriter& out) { WriteTripletCsv(out, counts); });
}

int shared(Invocation& call) {
    const std::optional<Options> options = readArguments(call, 1, false, "shared takes GAME K [--csv]");
    if (!options)
        return UsageError;
    int status = Ran;
    const std::optional<int> atLeast = readNumber(call, options->positional.first(), "K", LeastSharedNumbers,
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
    const std::optional<Options> options = readArguments(call, 0, false, "odds takes GAME [--csv]");
    if (!options)
        return UsageError;
    return printForm(
        call, options->csv, [&](LineWriter& out) { WriteOddsLines(out, call.game); },
        [&](LineWriter& out) { WriteOddsCsv(out, call.game); });
}

int fairness(Invocation& call) {
    const std::optional<Options> options = readArguments(call, 0, false, "fairness takes GAME [--csv]");
    if (!options)
        return UsageError;
    const FairnessFigures figures = Fairness(archiveOf(call), collectDrawings(archiveOf(call), call.game));
    return printForm(
        call, options->csv, [&](LineWriter& out) { WriteFairnessLines(out, call.game, figures); },
        [&](LineWriter& out) { WriteFairnessCsv(out, figures); });
}

int patterns(Invocation& call) {
    const std::optional<Options> options = readArguments(call, 0, false, "patterns takes GAME [--csv]");
    if (!options)
        return UsageError;
    const PatternFigures figures = Patterns(collectDrawings(archiveOf(call), call.game));
    return printForm(
        call, options->csv, [&](LineWriter& out) { WritePatternLines(out, call.game, figures); },
        [&](LineWriter& out) { WritePatternCsv(out, figures); });
}

int backtest(Invocation& call) {
    const std::optional<Options> options =
        readArguments(call, 1, false, "backtest takes GAME RULE [--last D] [--csv]", true);
    if (!options)
        return UsageError;
    const BacktestRuleReading reading = ReadBacktestRule(options->positional.first(), call.game);
    if (!reading.error.isEmpty())
        return refuse(call, reading.error);
    int last = 0;
    if (options->last) {
        int status = Ran;
        const std::optional<int> value = readNumber(call, *options->last, "D", 1, INT_MAX, status);
        if (!value)
            return status;
        last = *value;
    }
    const BacktestFigures figures = Backtest(collectDrawings(archiveOf(call), call.game), reading.rule, last);
    return printForm(
        call, options->csv, [&](LineWriter& out) { WriteBacktestLines(out, call.game, reading.rule, figures); },
        [&](LineWriter& out) { WriteBacktestCsv(out, call.game, figures); });
}

const Command AnalysisTable[] = {
    {"check", "GAME (N... | --tickets FILE) [--csv] [--force]", true, 1, ManyArguments,
     "how often a ticket would have hit 3, 4, 5, 6", check},
    {"recent", "GAME N [--csv]", true, 1, ManyArguments,
     "how often each number came out in the last N drawings", recent},
    {"overdue", "GAME [--csv]", true, 0, ManyArguments, "how long each number has been away", overdue},
    {"pairs", "GAME [--csv]", true, 0, ManyArguments, "how often each pair came out together", pairs},
    {"triplets", "GAME [--top K] [--csv]", true, 0, ManyArguments, "the K (20) most frequent triplets",
     triplets},
    {"shared", "GAME K [--csv]", true, 1, ManyArguments, "the pairs of drawings that share K or more numbers",
     shared},
    {"odds", "GAME [--csv]", true, 0, ManyArguments, "the chance of each number of hits, and of a prize",
     odds},
    {"fairness", "GAME [--csv]", true, 0, ManyArguments,
     "whether the number counts differ from chance more than chance allows", fairness},
    {"patterns", "GAME [--csv]", true, 0, ManyArguments,
     "odd and low numbers, adjacent pairs and sums against chance", patterns},
    {"backtest", "GAME (fixed:N1,... | hot:W | cold:W | overdue | repeat) [--last D] [--csv]", true, 1,
     ManyArguments, "one ticket a drawing chosen by a rule, its hits against chance", backtest},
};

} // namespace

std::span<const Command> AnalysisCommands() { return AnalysisTable; }

} // namespace kavro::cli
