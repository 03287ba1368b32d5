// Argument handling and the table of commands of kavro-cli.
#include "cli/cli.h"

#include "archive/run_state.h"
#include "archive/start_up.h"
#include "search/combination_search.h"
#include "search/random_trial.h"
#include "search/repeated_search.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace kavro::cli {

namespace {

// What a command works on: the run state after start-up, with the command's game selected as if its
// button had been pressed in the window.
struct Invocation {
    RunState& state;
    GameKind game;
    QStringList arguments; // after GAME
    QTextStream& out;
    QTextStream& err;
};

using Handler = int (*)(Invocation&);

struct Command {
    const char* name;
    const char* arguments; // as the usage shows them
    bool takesGame;
    int minArguments; // after GAME
    int maxArguments; // after GAME
    const char* summary;
    Handler run; // null until the command is available
};

// Output that could not be written is a failure, never a success.
int printLines(Invocation& call, const QStringList& lines) {
    for (const QString& line : lines)
        call.out << line << '\n';
    call.out.flush();
    if (call.out.status() != QTextStream::Ok) {
        call.err << "kavro-cli: cannot write the output\n";
        call.err.flush();
        return Refused;
    }
    return Ran;
}

int status(Invocation& call) {
    QStringList lines;
    for (GameKind game : AllGames)
        lines << call.state.StatusTexts[gameIndex(game)];
    return printLines(call, lines);
}

// The TEXTs stand for Edit1.. in order; fields not given are empty.
int search(Invocation& call) {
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

const Command Commands[] = {
    {"status", "", false, 0, 0, "the three status texts, in panel order", status},
    {"frequencies", "GAME", true, 0, 0, "how often each number came out, in number order", nullptr},
    {"sorted-frequencies", "GAME", true, 0, 0, "the same, least drawn first", nullptr},
    {"general", "GAME", true, 0, 0, "general statistics", nullptr},
    {"year-drawings", "GAME YEAR", true, 1, 1, "the drawings of a year", nullptr},
    {"year-frequencies", "GAME YEAR", true, 1, 1, "how often each number came out in a year", nullptr},
    {"search", "GAME TEXT...", true, 1, NumberFieldCount, "the drawings that hold a combination", search},
    {"repeated", "GAME", true, 0, 0, "the drawings whose numbers came out again later", repeated},
    {"try", "GAME", true, 0, 0, "a random combination, and whether it came out", tryCombination},
    {"show", "GAME SLOT", true, 1, 1, "the editor's fields for a slot", nullptr},
    {"store", "GAME SLOT YEAR DRAW DRAWING TEXT...", true, 5, 4 + NumberFieldCount,
     "store a record into an empty slot", nullptr},
    {"delete", "GAME SLOT", true, 1, 1, "delete the record of a slot", nullptr},
};

const Command* findCommand(const QString& name) {
    for (const Command& command : Commands) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

int usageError(QTextStream& err, const QString& problem) {
    err << "kavro-cli: " << problem << '\n'
        << "usage: kavro-cli [--dir FOLDER] COMMAND [ARGUMENTS]; 'kavro-cli --help' lists the commands\n";
    err.flush();
    return UsageError;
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
    for (const Command& command : Commands) {
        const QString call =
            (QLatin1String(command.name) + u' ' + QLatin1String(command.arguments)).trimmed();
        text += QStringLiteral("  %1  %2\n").arg(call, -44).arg(QLatin1String(command.summary));
    }
    text += QStringLiteral("\n"
                           "GAME is 6/49, 6/42 or 5/35.\n"
                           "exit status: 0 the command ran; 1 it refused its input; 2 usage error.\n");
    return text;
}

int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    QStringList rest = arguments;
    QString folderPath = QDir::currentPath();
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
    if (!QFileInfo(folderPath).isDir())
        return usageError(err, QStringLiteral("%1: no such folder").arg(folderPath));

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

    if (!command->run) {
        err << "kavro-cli: " << name << ": not available yet\n";
        err.flush();
        return UsageError;
    }

    const QDir folder(folderPath);
    RunState state;
    RunStartUp(state, folder);
    if (command->takesGame)
        SelectGame(state, game);
    Invocation call{state, game, rest, out, err};
    return command->run(call);
}

} // namespace kavro::cli
