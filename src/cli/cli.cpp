// SPDX-License-Identifier: GPL-3.0-or-later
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

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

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
        usageError(call.err, QStringLiteral("годината трябва да е цяло число от 0 до 65535"));
        return std::nullopt;
    }
    return quint16(*year);
}

// The heading and the blank line that open the drawings of a year.
constexpr qsizetype YearDrawingsHeadingLines = 2;

int yearDrawings(Invocation& call) {
    const std::optional<quint16> year = parseYear(call);
    if (!year)
        return UsageError;
    QStringList lines = ReportYearDrawings(call.game, call.state.archive(call.game), *year);
    // The report of a year without drawings is its heading and a blank line.
    if (lines.size() <= YearDrawingsHeadingLines)
        lines << QStringLiteral("Няма тегления от %1 година.").arg(*year);
    return printLines(call, lines);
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
    refuse(call, QStringLiteral("%1 трябва да е от %2 до %3")
                     .arg(QString::fromUtf8(name))
                     .arg(spinner.lower())
                     .arg(spinner.upper()));
    return false;
}

// Puts the editor on SLOT, as stepping the slot spinner there would. A slot outside the spinner's range
// is refused rather than brought to the nearer bound.
std::optional<int> showSlot(Invocation& call, int& status) {
    const std::optional<int> slot = parseWholeNumber(call, 0, "записът");
    if (!slot) {
        status = UsageError;
        return std::nullopt;
    }
    if (!withinSpinner(call, "записът", call.state.Editor.Slot, *slot)) {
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
            refuse(call, QStringLiteral("„%1“: в поле за число се побират най-много %2 знака")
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
                      QStringLiteral("запис %1 е зает; изтрийте го, преди да запишете друг").arg(*slot));

    const struct {
        const char* name;
        Spinner& spinner;
    } fields[] = {{"годината", editor.Year}, {"тиражът", editor.Draw}, {"тегленето", editor.Drawing}};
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
        return refuse(call, QStringLiteral("запис %1 е празен; няма какво да се изтрие").arg(*slot));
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
    {"status", "", false, 0, 0, "трите текста на лентата на състоянието", "status",
     status},
    {"frequencies", "ИГРА", true, 0, 0, "колко пъти е излизало всяко число, по ред на числата",
     "frequencies 6/49", frequencies},
    {"sorted-frequencies", "ИГРА", true, 0, 0, "същото, от най-рядко излизалото число",
     "sorted-frequencies 6/49", sortedFrequencies},
    {"general", "ИГРА", true, 0, 0, "обща статистика", "general 6/42", general},
    {"year-drawings", "ИГРА ГОДИНА", true, 1, 1, "тегленията от една година", "year-drawings 6/49 2025",
     yearDrawings},
    {"year-frequencies", "ИГРА ГОДИНА", true, 1, 1, "колко пъти е излизало всяко число през една година",
     "year-frequencies 5/35 2020", yearFrequencies},
    {"search", "ИГРА ЧИСЛО...", true, 1, NumberFieldCount, "тегленията, в които има дадена комбинация",
     "search 6/49 5 12 23 31 40 44", search},
    {"repeated", "ИГРА", true, 0, 0, "тегленията, чиито числа са излезли отново по-късно", "repeated 6/49",
     repeated},
    {"try", "ИГРА", true, 0, 0, "случайна комбинация и дали някога е излизала", "try 6/49", tryCombination},
    {"show", "ИГРА ЗАПИС", true, 1, 1, "полетата на редактора за един запис", "show 6/49 100", show},
    {"store", "ИГРА ЗАПИС ГОДИНА ТИРАЖ ТЕГЛЕНЕ ЧИСЛО...", true, 5, 4 + NumberFieldCount,
     "записва теглене в празен запис", "store 6/49 10092 2026 85 1 3 14 22 27 38 45", store},
    {"delete", "ИГРА ЗАПИС", true, 1, 1, "изтрива записа", "delete 6/49 10092", remove},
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

// Edits between two names, a swap of neighbours counting as one: "statsu" is one from "status".
qsizetype editDistance(QStringView a, QStringView b) {
    std::vector<std::vector<qsizetype>> d(size_t(a.size() + 1), std::vector<qsizetype>(size_t(b.size() + 1)));
    for (qsizetype i = 0; i <= a.size(); ++i)
        d[size_t(i)][0] = i;
    for (qsizetype j = 0; j <= b.size(); ++j)
        d[0][size_t(j)] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype cost = a[i - 1] == b[j - 1] ? 0 : 1;
            qsizetype best = std::min({d[size_t(i - 1)][size_t(j)] + 1, d[size_t(i)][size_t(j - 1)] + 1,
                                       d[size_t(i - 1)][size_t(j - 1)] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                best = std::min(best, d[size_t(i - 2)][size_t(j - 2)] + 1);
            d[size_t(i)][size_t(j)] = best;
        }
    }
    return d[size_t(a.size())][size_t(b.size())];
}

// The command a mistyped name most likely meant: the nearest within a third of its length (at least
// two edits), or one the name begins; nullptr when none is that near.
const Command* nearestCommand(const QString& name) {
    const Command* nearest = nullptr;
    qsizetype best = std::max<qsizetype>(2, name.size() / 3) + 1;
    for (std::span<const Command> table : CommandTables) {
        for (const Command& command : table) {
            const QString known = QLatin1String(command.name);
            const qsizetype distance = name.size() >= 3 && known.startsWith(name, Qt::CaseInsensitive)
                                           ? 1
                                           : editDistance(name.toLower(), known);
            if (distance < best) {
                best = distance;
                nearest = &command;
            }
        }
    }
    return nearest;
}

int unknownCommand(QTextStream& err, const QString& name) {
    QString problem = QStringLiteral("Няма такава команда „%1“.").arg(name);
    if (const Command* nearest = nearestCommand(name))
        problem += QStringLiteral(" Може би „%1“?").arg(QLatin1String(nearest->name));
    return usageError(err, problem);
}

bool isHelp(const QString& argument) {
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

// "6/49, 6/42 или 5/35"
QString gameChoices() {
    QStringList labels;
    for (GameKind game : AllGames)
        labels << gameLabel(game);
    return labels.mid(0, GameCount - 1).join(QStringLiteral(", ")) + QStringLiteral(" или ") + labels.last();
}

QString commandCall(const Command& command) {
    return (QLatin1String(command.name) + u' ' + QString::fromUtf8(command.arguments)).trimmed();
}

// The folder, from "--dir FOLDER" or "--dir=FOLDER" anywhere on the line; the rest of the line in order.
struct FolderChoice {
    QString folder;
    QStringList rest;
    QString problem; // why the line names no folder rightly; empty when it does
};

FolderChoice takeFolder(const QStringList& arguments) {
    FolderChoice choice{workingFolderPath(), {}, {}};
    bool named = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool separate = argument == QLatin1String("--dir");
        if (!separate && !argument.startsWith(QLatin1String("--dir="))) {
            choice.rest << argument;
            continue;
        }
        if (named) {
            choice.problem = QStringLiteral("--dir е дадено повече от веднъж");
            return choice;
        }
        if (separate && i + 1 == arguments.size()) {
            choice.problem = QStringLiteral("след --dir трябва да има папка");
            return choice;
        }
        choice.folder = separate ? arguments[++i] : argument.mid(6);
        named = true;
    }
    return choice;
}

} // namespace

QString usageText() {
    QString text = QStringLiteral(
        "употреба: kavro-cli [--dir ПАПКА] КОМАНДА [АРГУМЕНТИ]\n"
        "\n"
        "Изпълнява команда на КАВРО върху файловете на архива 649.dat, 642.dat и 535.dat в ПАПКА\n"
        "(по подразбиране текущата папка) и извежда в UTF-8 редовете, които прозорецът би показал\n"
        "след същата команда.\n"
        "\n"
        "команди:\n");
    // A call too long for its column has its summary on a line of its own, under the others.
    constexpr int CallWidth = 36;
    const auto entry = [&](const QString& call, const QString& summary) {
        text += QStringLiteral("  ") + call;
        text += call.size() <= CallWidth ? QString(CallWidth - call.size() + 2, u' ')
                                         : u'\n' + QString(CallWidth + 4, u' ');
        text += summary + u'\n';
    };
    for (std::span<const Command> table : CommandTables) {
        for (const Command& command : table)
            entry(commandCall(command), QString::fromUtf8(command.summary));
    }
    entry(QStringLiteral("help КОМАНДА"), QStringLiteral("употребата на една команда, с пример"));
    text += QStringLiteral("\n"
                           "ИГРА е %1. --dir ПАПКА може да стои навсякъде в реда.\n"
                           "„kavro-cli help КОМАНДА“ и „kavro-cli КОМАНДА --help“ показват употребата на\n"
                           "командата с пример.\n"
                           "Изходен код: 0 командата е изпълнена; 1 входните данни са отказани; 2 грешна "
                           "употреба.\n")
                .arg(gameChoices());
    return text;
}

QString commandUsageText(const QString& name) {
    const Command* command = findCommand(name);
    if (!command)
        return {};
    QString text = QStringLiteral("употреба: kavro-cli [--dir ПАПКА] %1\n\n%2\n")
                       .arg(commandCall(*command), QString::fromUtf8(command->summary));
    if (command->takesGame)
        text += QStringLiteral("ИГРА е %1.\n").arg(gameChoices());
    if (*command->details)
        text += QString::fromUtf8(command->details) + u'\n';
    text += QStringLiteral("\nпример:\n  kavro-cli %1\n").arg(QString::fromUtf8(command->example));
    return text;
}

int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    const FolderChoice choice = takeFolder(arguments);
    if (!choice.problem.isEmpty())
        return usageError(err, choice.problem);
    QStringList rest = choice.rest;
    const auto print = [&](const QString& text) {
        out << text;
        out.flush();
        return Ran;
    };
    if (!rest.isEmpty() && isHelp(rest.first()))
        return print(usageText());
    if (rest.isEmpty())
        return usageError(err, QStringLiteral("не е дадена команда"));
    if (rest.first() == QLatin1String("help")) {
        if (rest.size() == 1 || rest.at(1) == QLatin1String("help"))
            return print(usageText());
        if (rest.size() > 2)
            return usageError(err, QStringLiteral("help приема една команда"));
        if (!findCommand(rest.at(1)))
            return unknownCommand(err, rest.at(1));
        return print(commandUsageText(rest.at(1)));
    }

    const QString name = rest.takeFirst();
    const Command* command = findCommand(name);
    if (!command)
        return unknownCommand(err, name);
    // After the command, --help asks for its usage: no argument of a command is spelt so. "-h" there
    // stays a TEXT, as a search field may hold it.
    if (rest.contains(QStringLiteral("--help")))
        return print(commandUsageText(name));
    if (const QString problem = folderProblem(choice.folder); !problem.isEmpty())
        return usageError(err, problem);

    GameKind game = GameKind::Game649;
    if (command->takesGame) {
        if (rest.isEmpty())
            return usageError(err, QStringLiteral("%1 иска игра: %2").arg(name, gameChoices()));
        const std::optional<GameKind> named = gameByLabel(rest.first());
        if (!named)
            return usageError(
                err, QStringLiteral("няма игра „%1“: игрите са %2").arg(rest.first(), gameChoices()));
        game = *named;
        rest.removeFirst();
    }
    const bool tooFew = rest.size() < command->minArguments;
    const bool tooMany = rest.size() > command->maxArguments;
    if (tooFew || tooMany) {
        return usageError(err, *command->arguments
                                   ? QStringLiteral("употреба: kavro-cli %1").arg(commandCall(*command))
                                   : QStringLiteral("%1 не приема аргументи").arg(name));
    }

    const QDir folder(choice.folder);
    RunState state;
    RunStartUp(state, folder);
    if (command->takesGame)
        SelectGame(state, game);
    Invocation call{state, game, rest, folder, out, err};
    return command->run(call);
}

} // namespace kavro::cli
