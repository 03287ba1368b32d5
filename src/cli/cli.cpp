// Argument handling and the table of commands of kavro-cli.
#include "cli/cli.h"

#include "cli/analysis_commands.h"
#include "cli/command.h"
#include "cli/command_line.h"
#include "cli/exchange_commands.h"
#include "cli/system_commands.h"
#include "cli/ticket_commands.h"
#include "cli/update_command.h"

#include "archive/decimal_text.h"
#include "reports/frequency_reports.h"
#include "reports/general_statistics.h"
#include "reports/year_view.h"
#include "search/combination_search.h"
#include "search/random_trial.h"
#include "search/repeated_search.h"
#include "session/editor_commands.h"
#include "session/folder_names.h"
#include "session/run_state.h"
#include "session/start_up.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <span>

namespace kavro::cli {

namespace {

int status(Invocation& call) {
    QStringList lines;
    for (GameKind game : AllGames)
        lines << call.state.StatusTexts[gameIndex(game)];
    return printLines(call, lines);
}

int frequencies(Invocation& call) {
    return printLines(call, ReportFrequencies(call.game, call.state.archive(call.game)));
}

int sortedFrequencies(Invocation& call) {
    return printLines(call, ReportSortedFrequencies(call.game, call.state.archive(call.game)));
}

int general(Invocation& call) {
    return printLines(call, ReportGeneralStatistics(call.game, call.state.archive(call.game)));
}

// A year as stored in a record: any 16-bit value, taken as given.
std::optional<quint16> parseYear(Invocation& call) {
    const std::optional<qint32> year = TextToInteger(call.arguments.first());
    if (!year || *year < 0 || *year > 0xFFFF) {
        usageError(call.err, QStringLiteral("YEAR must be a whole number from 0 to 65535"));
        return std::nullopt;
    }
    return quint16(*year);
}

int yearDrawings(Invocation& call) {
    const std::optional<quint16> year = parseYear(call);
    if (!year)
        return UsageError;
    return printLines(call, ReportYearDrawings(call.game, call.state.archive(call.game), *year));
}

int yearFrequencies(Invocation& call) {
    const std::optional<quint16> year = parseYear(call);
    if (!year)
        return UsageError;
    return printLines(call, ReportYearFrequencies(call.game, call.state.archive(call.game), *year));
}

// A value the spinner can hold; any other is refused rather than brought to the nearer bound.
bool withinSpinner(Invocation& call, const char* name, const Spinner& spinner, int value) {
    if (value >= spinner.lower() && value <= spinner.upper())
        return true;
    refuse(call, QStringLiteral("%1 must be from %2 to %3")
                     .arg(QLatin1String(name))
                     .arg(spinner.lower())
                     .arg(spinner.upper()));
    return false;
}

// Puts the editor on SLOT, as stepping the slot spinner there would. A slot outside the spinner's range
// is refused rather than brought to the nearer bound.
std::optional<int> showSlot(Invocation& call, int& status) {
    const std::optional<int> slot = parseWholeNumber(call, 0, "SLOT");
    if (!slot) {
        status = UsageError;
        return std::nullopt;
    }
    if (!withinSpinner(call, "SLOT", call.state.Editor.Slot, *slot)) {
        status = Refused;
        return std::nullopt;
    }
    call.state.Editor.Slot.setPosition(*slot);
    ShowEditorSlot(call.state, call.game);
    return slot;
}

int show(Invocation& call) {
    int status = Ran;
    const std::optional<int> slot = showSlot(call, status);
    if (!slot)
        return status;
    const EditorState& editor = call.state.Editor;
    const QStringList numbers(editor.Numbers.begin(),
                              editor.Numbers.begin() + gameInfo(call.game).NumbersPerDrawing);
    return printLines(call,
                      {QStringLiteral("Запис ") + QString::number(*slot) +
                           (editor.DeleteEnabled ? QStringLiteral(" (зает)") : QStringLiteral(" (празен)")),
                       QStringLiteral("Година ") + QString::number(editor.Year.position()),
                       QStringLiteral("Тираж ") + QString::number(editor.Draw.position()),
                       QStringLiteral("Теглене ") + QString::number(editor.Drawing.position()),
                       QStringLiteral("Числа ") + numbers.join(u',')});
}

// The lines of a store or delete; a change that reached memory but not the file is no success.
int printEditResult(Invocation& call, const EditResult& result) {
    const int printed = result.Output ? printLines(call, *result.Output) : Ran;
    return result.Outcome == EditOutcome::Done ? printed : Refused;
}

// A number field holds what a user can type into it: two characters at most.
constexpr qsizetype NumberFieldLength = 2;

// Refuses TEXTs from `first` on that no number field could hold.
bool numberTextsFit(Invocation& call, int first) {
    for (int i = first; i < call.arguments.size(); ++i) {
        if (call.arguments[i].size() > NumberFieldLength) {
            refuse(call, QStringLiteral("'%1': a number field holds at most %2 characters")
                             .arg(call.arguments[i])
                             .arg(NumberFieldLength));
            return false;
        }
    }
    return true;
}

int store(Invocation& call) {
    int status = Ran;
    const std::optional<int> slot = showSlot(call, status);
    if (!slot)
        return status;
    EditorState& editor = call.state.Editor;
    if (!editor.StoreEnabled)
        return refuse(call,
                      QStringLiteral("slot %1 holds a record; delete it before storing another").arg(*slot));

    const struct {
        const char* name;
        Spinner& spinner;
    } fields[] = {{"YEAR", editor.Year}, {"DRAW", editor.Draw}, {"DRAWING", editor.Drawing}};
    for (int i = 0; i < 3; ++i) {
        const std::optional<int> value = parseWholeNumber(call, 1 + i, fields[i].name);
        if (!value)
            return UsageError;
        if (!withinSpinner(call, fields[i].name, fields[i].spinner, *value))
            return Refused;
        fields[i].spinner.setPosition(*value);
    }
    if (!numberTextsFit(call, 4))
        return Refused;
    // TEXTs fill the number fields in order; a field without a TEXT is left empty.
    for (int i = 0; i < NumberFieldCount; ++i)
        editor.Numbers[i] = 4 + i < call.arguments.size() ? call.arguments.at(4 + i) : QString();

    try {
        return printEditResult(call, SaveEditorSlot(call.state, call.game, call.folder));
    } catch (const NotAnInteger& error) {
        return refuse(call, QString::fromUtf8(error.what()) + u'.');
    }
}

int remove(Invocation& call) {
    int status = Ran;
    const std::optional<int> slot = showSlot(call, status);
    if (!slot)
        return status;
    if (!call.state.Editor.DeleteEnabled)
        return refuse(call, QStringLiteral("slot %1 is empty; there is nothing to delete").arg(*slot));
    return printEditResult(call, DeleteEditorSlot(call.state, call.game, call.folder));
}

// The TEXTs stand for Edit1.. in order; fields not given are empty.
int search(Invocation& call) {
    if (!numberTextsFit(call, 0))
        return Refused;
    SearchFields fields;
    for (int i = 0; i < call.arguments.size(); ++i)
        fields[i] = call.arguments[i];
    const int printed = printLines(call, SearchCombination(call.state.archive(call.game), call.game, fields));
    if (printed != Ran)
        return printed;
    return ReadSearchEntries(call.game, fields) ? Ran : Refused;
}

int repeated(Invocation& call) {
    return printLines(call, SearchRepeatedDrawings(call.state.archive(call.game), call.game));
}

int tryCombination(Invocation& call) {
    return printLines(call,
                      TryRandomCombination(call.state.archive(call.game), call.game, call.state.Random));
}

const Command BaseCommands[] = {
    {"status", "", false, 0, 0, "the three status texts, in panel order", status},
    {"frequencies", "GAME", true, 0, 0, "how often each number came out, in number order", frequencies},
    {"sorted-frequencies", "GAME", true, 0, 0, "the same, least drawn first", sortedFrequencies},
    {"general", "GAME", true, 0, 0, "general statistics", general},
    {"year-drawings", "GAME YEAR", true, 1, 1, "the drawings of a year", yearDrawings},
    {"year-frequencies", "GAME YEAR", true, 1, 1, "how often each number came out in a year",
     yearFrequencies},
    {"search", "GAME TEXT...", true, 1, NumberFieldCount, "the drawings that hold a combination", search},
    {"repeated", "GAME", true, 0, 0, "the drawings whose numbers came out again later", repeated},
    {"try", "GAME", true, 0, 0, "a random combination, and whether it came out", tryCombination},
    {"show", "GAME SLOT", true, 1, 1, "the editor's fields for a slot", show},
    {"store", "GAME SLOT YEAR DRAW DRAWING TEXT...", true, 5, 4 + NumberFieldCount,
     "store a record into an empty slot", store},
    {"delete", "GAME SLOT", true, 1, 1, "delete the record of a slot", remove},
};

// Every command the tool knows, table after table, in the order the usage lists them.
const std::span<const Command> CommandTables[] = {
    BaseCommands,
    ExchangeCommands(),
    UpdateCommands(),
    AnalysisCommands(),
    SystemCommands(),
    TicketCommands(),
};

const Command* findCommand(const QString& name) {
    for (std::span<const Command> table : CommandTables) {
        for (const Command& command : table) {
            if (name == QLatin1String(command.name))
                return &command;
        }
    }
    return nullptr;
}

bool isHelp(const QString& argument) {
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

// "6/49, 6/42 or 5/35"
QString gameChoices() {
    QStringList labels;
    for (GameKind game : AllGames)
        labels << gameLabel(game);
    return labels.mid(0, GameCount - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + labels.last();
}

} // namespace

QString usageText() {
    QString text = QStringLiteral(
        "usage: kavro-cli [--dir FOLDER] COMMAND [ARGUMENTS]\n"
        "\n"
        "Runs a command of KAVRO on the archive files 649.dat, 642.dat and 535.dat of FOLDER\n"
        "(the working directory by default) and prints, in UTF-8, the lines that the window's\n"
        "output area would hold after the same command.\n"
        "\n"
        "commands:\n");
    for (std::span<const Command> table : CommandTables) {
        for (const Command& command : table) {
            const QString call =
                (QLatin1String(command.name) + u' ' + QLatin1String(command.arguments)).trimmed();
            text += QStringLiteral("  %1  %2\n").arg(call, -44).arg(QLatin1String(command.summary));
        }
    }
    text += QStringLiteral("\n"
                           "GAME is 6/49, 6/42 or 5/35.\n"
                           "exit status: 0 the command ran; 1 it refused its input; 2 usage error.\n");
    return text;
}

int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    QStringList rest = arguments;
    QString folderPath = workingFolderPath();
    if (!rest.isEmpty() && rest.first() == QLatin1String("--dir")) {
        if (rest.size() < 2)
            return usageError(err, QStringLiteral("--dir needs a folder"));
        folderPath = rest.at(1);
        rest = rest.mid(2);
    } else if (!rest.isEmpty() && rest.first().startsWith(QLatin1String("--dir="))) {
        folderPath = rest.first().mid(6);
        rest = rest.mid(1);
    }
    // Help is asked for in the command's place; after the command, "--help" is a TEXT like any other.
    if (!arguments.isEmpty() && (isHelp(arguments.first()) || (!rest.isEmpty() && isHelp(rest.first())))) {
        out << usageText();
        out.flush();
        return Ran;
    }
    if (rest.isEmpty())
        return usageError(err, QStringLiteral("no command given"));
    if (const QString problem = folderProblem(folderPath); !problem.isEmpty())
        return usageError(err, problem);

    const QString name = rest.takeFirst();
    const Command* command = findCommand(name);
    if (!command)
        return usageError(err, QStringLiteral("unknown command '%1'").arg(name));

    GameKind game = GameKind::Game649;
    if (command->takesGame) {
        if (rest.isEmpty())
            return usageError(err, QStringLiteral("%1 needs a game: %2").arg(name, gameChoices()));
        const std::optional<GameKind> named = gameByLabel(rest.first());
        if (!named)
            return usageError(err,
                              QStringLiteral("unknown game '%1': use 6/49, 6/42 or 5/35").arg(rest.first()));
        game = *named;
        rest.removeFirst();
    }
    const bool tooFew = rest.size() < command->minArguments;
    const bool tooMany = rest.size() > command->maxArguments;
    if (tooFew || tooMany) {
        return usageError(
            err, QStringLiteral("%1 takes %2")
                     .arg(name, QLatin1String(*command->arguments ? command->arguments : "no arguments")));
    }

    const QDir folder(folderPath);
    RunState state;
    RunStartUp(state, folder);
    if (command->takesGame)
        SelectGame(state, game);
    Invocation call{state, game, rest, folder, out, err};
    return command->run(call);
}

} // namespace kavro::cli
