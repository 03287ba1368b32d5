// SPDX-License-Identifier: GPL-3.0-or-later
// Argument handling and the table of commands of kavro-cli.
#include "cli/cli.h"

#include "cli/analysis_commands.h"
#include "cli/base_commands.h"
#include "cli/command.h"
#include "cli/command_line.h"
#include "cli/exchange_commands.h"
#include "cli/system_commands.h"
#include "cli/ticket_commands.h"
#include "cli/update_command.h"

#include "platform/folder_names.h"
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

// Every command the tool knows, table after table, in the order the usage lists them.
const std::span<const Command> CommandTables[] = {
    BaseCommands(),     ExchangeCommands(), UpdateCommands(),
    AnalysisCommands(), SystemCommands(),   TicketCommands(),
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
