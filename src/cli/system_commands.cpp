// The systems commands. Their flags come after GAME and may stand anywhere among the arguments; a
// flag named in a command's list takes the next argument as its value.
#include "cli/system_commands.h"

#include "analysis/counted_words.h"
#include "analysis/ticket_check.h"
#include "archive/decimal_text.h"
#include "systems/system_lines.h"

#include <QHash>

#include <bit>
#include <initializer_list>
#include <random>

namespace kavro::cli {

namespace {

// Enough for every number of a game, one an argument, and every flag.
constexpr int ManyArguments = 80;
// The most tickets one run of the generator prints.
constexpr int MostGeneratedTickets = 100000;
constexpr double DefaultSeconds = 5;
constexpr double MostSeconds = 3600;

struct Options {
    bool csv = false;
    QStringList positional;
    QHash<QString, QString> values; // by flag, "--seconds" etc.
};

std::optional<Options> readOptions(Invocation& call, std::initializer_list<const char*> valued) {
    Options options;
    for (int i = 0; i < call.arguments.size(); ++i) {
        const QString& argument = call.arguments[i];
        if (argument == QLatin1String("--csv")) {
            options.csv = true;
            continue;
        }
        if (!argument.startsWith(QLatin1String("--"))) {
            options.positional << argument;
            continue;
        }
        if (std::none_of(valued.begin(), valued.end(),
                         [&](const char* flag) { return argument == QLatin1String(flag); })) {
            usageError(call.err, QStringLiteral("unknown option '%1'").arg(argument));
            return std::nullopt;
        }
        if (i + 1 >= call.arguments.size()) {
            usageError(call.err, QStringLiteral("%1 needs a value").arg(argument));
            return std::nullopt;
        }
        options.values.insert(argument, call.arguments[++i]);
    }
    return options;
}

// The result of reading an argument: a value, or the exit status of the error already reported.
template <typename T> struct Read {
    std::optional<T> value;
    int status = Ran;
};

Read<int> wholeNumber(Invocation& call, const QString& text, const QString& what) {
    const std::optional<qint32> value = TextToInteger(text);
    if (!value)
        return {std::nullopt, usageError(call.err, QStringLiteral("%1 must be a whole number").arg(what))};
    return {*value};
}

// Distinct numbers of the game, each its own argument or several joined by commas.
Read<NumberMask> numbers(Invocation& call, const QStringList& texts) {
    const int highest = gameInfo(call.game).HighestNumber;
    NumberMask mask = 0;
    for (const QString& text : texts) {
        for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
            const Read<int> number = wholeNumber(call, part.trimmed(), QStringLiteral("a number"));
            if (!number.value)
                return {std::nullopt, number.status};
            if (*number.value < 1 || *number.value > highest)
                return {
                    std::nullopt,
                    refuse(call,
                           QStringLiteral("number %1 is not from 1 to %2").arg(*number.value).arg(highest))};
            const NumberMask bit = NumberMask(1) << *number.value;
            if (mask & bit)
                return {std::nullopt,
                        refuse(call, QStringLiteral("number %1 is repeated").arg(*number.value))};
            mask |= bit;
        }
    }
    return {mask};
}


// T, P and the chosen numbers from the positional arguments, which the caller has checked are at
// least three.
struct Guarantee {
    int guarantee = 0;
    int drawn = 0;
    NumberMask chosen = 0;
};

Read<Guarantee> guarantee(Invocation& call, const Options& options) {
    const Read<int> t = wholeNumber(call, options.positional[0], QStringLiteral("T"));
    if (!t.value)
        return {std::nullopt, t.status};
    const Read<int> p = wholeNumber(call, options.positional[1], QStringLiteral("P"));
    if (!p.value)
        return {std::nullopt, p.status};
    const Read<NumberMask> chosen = numbers(call, options.positional.mid(2));
    if (!chosen.value)
        return {std::nullopt, chosen.status};
    return {Guarantee{*t.value, *p.value, *chosen.value}};
}

// "--seconds S" if given: more than 0 and at most MostSeconds; `fallback` otherwise.
Read<double> seconds(Invocation& call, const Options& options, double fallback) {
    if (!options.values.contains(QStringLiteral("--seconds")))
        return {fallback};
    bool ok = false;
    const double value = options.values.value(QStringLiteral("--seconds")).toDouble(&ok);
    if (!ok)
        return {std::nullopt, usageError(call.err, QStringLiteral("--seconds must be a number"))};
    if (!(value > 0 && value <= MostSeconds))
        return {std::nullopt,
                refuse(call, QStringLiteral("--seconds must be more than 0 and at most %1").arg(MostSeconds))};
    return {value};
}

// A line on standard error a second, once a run has taken a second.
class ProgressLines {
public:
    explicit ProgressLines(QTextStream& err) : err_(err) {}
    void report(double elapsed, const QString& line) {
        if (elapsed < next_)
            return;
        next_ = elapsed + 1;
        err_ << line << '\n';
        err_.flush();
    }

private:
    QTextStream& err_;
    double next_ = 1;
};

int wheel(Invocation& call) {
    const std::optional<Options> options = readOptions(call, {"--seconds"});
    if (!options)
        return UsageError;
    if (options->positional.size() < 3)
        return usageError(call.err, QStringLiteral("wheel takes GAME T P N1 ... Nv [--seconds S] [--csv]"));
    const Read<Guarantee> promise = guarantee(call, *options);
    if (!promise.value)
        return promise.status;
    const NumberMask chosen = promise.value->chosen;
    const int ticketSize = gameInfo(call.game).NumbersPerDrawing;
    const WheelShape shape{std::popcount(chosen), ticketSize, promise.value->guarantee, promise.value->drawn};
    const QString error = wheelShapeError(shape);
    if (!error.isEmpty())
        return refuse(call, error);
    const Read<double> bound = seconds(call, *options, DefaultSeconds);
    if (!bound.value)
        return bound.status;
    const SearchLimits limits{*bound.value, 0};
    ProgressLines lines(call.err);
    const Wheel made = MakeWheel(chosen, ticketSize, shape.guarantee, shape.drawn, limits,
                                 [&](const SearchProgress& progress) {
                                     lines.report(progress.elapsed,
                                                  QStringLiteral("най-малко досега: %1; %2 от %3 с")
                                                      .arg(countedWord(progress.bestSize, QStringLiteral("фиш"),
                                                                       QStringLiteral("фиша")))
                                                      .arg(int(progress.elapsed))
                                                      .arg(progress.seconds));
                                     return true;
                                 });
    return printForm(
        call, options->csv, [&](LineWriter& out) { WriteWheelLines(out, made, shape); },
        [&](LineWriter& out) { WriteTicketsCsv(out, made.tickets, ticketSize); });
}

int cover(Invocation& call) {
    const std::optional<Options> options = readOptions(call, {"--tickets", "--seconds"});
    if (!options)
        return UsageError;
    if (options->positional.size() < 3 || !options->values.contains(QStringLiteral("--tickets")))
        return usageError(call.err,
                          QStringLiteral("cover takes GAME T P --tickets FILE N1 ... Nv [--seconds S] [--csv]"));
    const Read<Guarantee> promise = guarantee(call, *options);
    if (!promise.value)
        return promise.status;
    const NumberMask chosen = promise.value->chosen;
    const int t = promise.value->guarantee;
    const int p = promise.value->drawn;
    const int v = std::popcount(chosen);
    const int ticketSize = gameInfo(call.game).NumbersPerDrawing;
    if (t < 1 || t > p || p > ticketSize)
        return refuse(call, QStringLiteral("the guarantee needs 1 <= T <= P <= %1").arg(ticketSize));
    if (v < p)
        return refuse(call, QStringLiteral("P must not exceed the %1 numbers given").arg(v));
    const Read<double> bound = seconds(call, *options, 0);
    if (!bound.value)
        return bound.status;
    const TicketFileReading file =
        ReadTicketFile(options->values.value(QStringLiteral("--tickets")), call.game);
    if (!file.error.isEmpty())
        return refuse(call, file.error);
    ProgressLines lines(call.err);
    const CoveringCheck check =
        CheckCovering(file.tickets, chosen, t, p, *bound.value, [&](const CheckProgress& progress) {
            lines.report(progress.elapsed, QStringLiteral("проверени %1 от %2 комбинации")
                                               .arg(progress.checked)
                                               .arg(progress.subsets));
            return true;
        });
    return printForm(
        call, options->csv, [&](LineWriter& out) { WriteCoveringCheckLines(out, check, t, p, v); },
        [&](LineWriter& out) {
            out.text("holds,subsets,met,unmet,checked,unmet_count");
            out.endLine();
            out.text(check.holds() ? "yes," : "no,");
            out.decimal(quint32(check.subsets));
            out.text(',');
            out.decimal(quint32(check.met));
            out.text(',');
            const char* separator = "";
            for (int number : maskNumbers(check.unmet.empty() ? 0 : check.unmet.front())) {
                out.text(separator);
                out.decimal(quint32(number));
                separator = " ";
            }
            out.text(',');
            out.decimal(quint32(check.checked));
            out.text(',');
            out.decimal(quint32(check.unmetCount()));
            out.endLine();
        });
}

// "A-B" or "A": whole numbers from 0 up.
Read<FilterRange> range(Invocation& call, const QString& flag, const QString& text) {
    const qsizetype dash = text.indexOf(u'-', 1);
    const QString low = dash < 0 ? text : text.left(dash);
    const QString high = dash < 0 ? text : text.mid(dash + 1);
    const std::optional<qint32> a = TextToInteger(low.trimmed());
    const std::optional<qint32> b = TextToInteger(high.trimmed());
    if (!a || !b || *a < 0 || *b < 0)
        return {std::nullopt,
                usageError(call.err, QStringLiteral("%1 takes A-B, whole numbers from 0 up").arg(flag))};
    return {FilterRange{*a, *b}};
}

int generate(Invocation& call) {
    const std::optional<Options> options =
        readOptions(call, {"--odd", "--low", "--sum", "--consecutive", "--include", "--exclude", "--seed"});
    if (!options)
        return UsageError;
    if (options->positional.size() != 1)
        return usageError(call.err,
                          QStringLiteral("generate takes GAME COUNT [--odd A-B] [--low A-B] [--sum A-B] "
                                         "[--consecutive A-B] [--include N,...] [--exclude N,...] "
                                         "[--seed S] [--csv]"));
    const Read<int> count = wholeNumber(call, options->positional[0], QStringLiteral("COUNT"));
    if (!count.value)
        return count.status;
    if (*count.value < 1 || *count.value > MostGeneratedTickets)
        return refuse(call, QStringLiteral("COUNT must be from 1 to %1").arg(MostGeneratedTickets));

    TicketFilters filters;
    const std::pair<const char*, std::optional<FilterRange> TicketFilters::*> ranges[] = {
        {"--odd", &TicketFilters::odd},
        {"--low", &TicketFilters::low},
        {"--sum", &TicketFilters::sum},
        {"--consecutive", &TicketFilters::consecutive},
    };
    for (const auto& [flag, member] : ranges) {
        const QString name = QLatin1String(flag);
        if (!options->values.contains(name))
            continue;
        const Read<FilterRange> read = range(call, name, options->values.value(name));
        if (!read.value)
            return read.status;
        filters.*member = read.value;
    }
    for (const auto& [flag, member] :
         {std::pair{"--include", &TicketFilters::include}, std::pair{"--exclude", &TicketFilters::exclude}}) {
        const QString name = QLatin1String(flag);
        if (!options->values.contains(name))
            continue;
        const Read<NumberMask> read = numbers(call, {options->values.value(name)});
        if (!read.value)
            return read.status;
        filters.*member = *read.value;
    }
    const QString error = ticketFiltersError(filters, call.game);
    if (!error.isEmpty())
        return refuse(call, error);
    quint64 seed = std::random_device{}();
    if (options->values.contains(QStringLiteral("--seed"))) {
        bool ok = false;
        seed = options->values.value(QStringLiteral("--seed")).toULongLong(&ok);
        if (!ok)
            return usageError(call.err, QStringLiteral("--seed must be a whole number from 0 up"));
    }
    const GeneratedTickets generated = GenerateTickets(call.game, filters, *count.value, seed);
    if (generated.passing == 0)
        return refuse(call, QStringLiteral("no ticket passes the filters"));
    if (generated.passing < quint64(*count.value))
        return refuse(call, QStringLiteral("only %1 tickets pass the filters").arg(generated.passing));
    return printForm(
        call, options->csv, [&](LineWriter& out) { WriteGeneratedLines(out, generated); },
        [&](LineWriter& out) {
            WriteTicketsCsv(out, generated.tickets, gameInfo(call.game).NumbersPerDrawing);
        });
}

const Command SystemTable[] = {
    {"wheel", "GAME T P N1 ... Nv [--seconds S] [--csv]", true, 3, ManyArguments,
     "few tickets on v numbers, one of which holds T whenever P of them are drawn", wheel},
    {"cover", "GAME T P --tickets FILE N1 ... Nv [--seconds S] [--csv]", true, 5, ManyArguments,
     "whether a ticket file keeps the guarantee 'T if P' on the numbers", cover},
    {"generate",
     "GAME COUNT [--odd A-B] [--low A-B] [--sum A-B] [--consecutive A-B] [--include N,...] "
     "[--exclude N,...] [--seed S] [--csv]",
     true, 1, ManyArguments, "random tickets among those that pass the filters, and how many pass", generate},
};

} // namespace

std::span<const Command> SystemCommands() { return SystemTable; }

} // namespace kavro::cli
