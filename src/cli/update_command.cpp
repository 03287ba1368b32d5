// SPDX-License-Identifier: GPL-3.0-or-later
// update [GAME...] [--dry-run] [--source URL]: every game when none is named.
#include "cli/update_command.h"

#include "update/results_update.h"

#include <QCoreApplication>

#include <optional>

namespace kavro::cli {

namespace {

// All arguments are checked before anything is fetched, so a mistake in the last one leaves the
// archives untouched.
int update(Invocation& call) {
    UpdateOptions options;
    std::vector<GameKind> games;
    const QStringList& arguments = call.arguments;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--dry-run")) {
            options.DryRun = true;
        } else if (argument == QLatin1String("--source") || argument.startsWith(QLatin1String("--source="))) {
            // 9 is the length of "--source=". For the separate form this text is replaced below by
            // the next argument.
            QString text = argument.mid(9);
            if (argument == QLatin1String("--source")) {
                if (++i == arguments.size())
                    return usageError(call.err, QStringLiteral("след --source трябва да има адрес"));
                text = arguments[i];
            }
            const QUrl source(text, QUrl::StrictMode);
            // An address typed without its scheme parses as a path with an empty host, so it is
            // refused here.
            if (!source.isValid() || source.host().isEmpty() ||
                (source.scheme() != QLatin1String("http") && source.scheme() != QLatin1String("https")))
                return usageError(call.err, QStringLiteral("--source трябва да е адрес с http или https"));
            options.Source = source;
        } else if (const std::optional<GameKind> game = gameByLabel(argument)) {
            // A game named twice is updated once, in the place where it first appeared.
            if (std::find(games.begin(), games.end(), *game) == games.end())
                games.push_back(*game);
        } else {
            return usageError(call.err, QStringLiteral("няма такава игра или възможност „%1“").arg(argument));
        }
    }
    if (games.empty())
        games.assign(AllGames.begin(), AllGames.end());

    // The network runs on an event loop, which needs an application object.
    static int argc = 1;
    // QCoreApplication keeps references to argc and argv, so they must live at least as long as it
    // does; static storage ensures that.
    static char name[] = "kavro-cli";
    static char* argv[] = {name, nullptr};
    // Filled only when no application exists yet. Declared before the fetcher, it is destroyed
    // after it.
    std::optional<QCoreApplication> application;
    if (!QCoreApplication::instance())
        application.emplace(argc, argv);

    PageFetcher fetcher;
    const UpdateOutcome outcome = UpdateResults(games, call.folder, fetcher, options);
    // With no connection and no game handled there is only the reason to print. If some game has
    // an outcome, the report is printed instead.
    if (!outcome.NoConnection.isEmpty() && outcome.Games.empty())
        return refuse(call, outcome.NoConnection);
    const int printed = printLines(call, updateLines(outcome));
    // The report is printed in either case; an unsuccessful update then exits with Refused,
    // whatever printing returned.
    return outcome.succeeded() ? printed : Refused;
}

const Command Commands[] = {updateCommand(update)};

} // namespace

// The launcher's source defines this same function, so a program can link only one of the two.
std::span<const Command> UpdateCommands() { return Commands; }

} // namespace kavro::cli
