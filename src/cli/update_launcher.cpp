// SPDX-License-Identifier: GPL-3.0-or-later
// kavro-cli's update, run by the program that links the network libraries: the command line is handed
// over whole, so the update reads, prints and exits exactly as it would here, while every other command
// starts without loading those libraries. Finding, trusting and starting the program is the system's
// (platform/).
#include "cli/command_line.h"
#include "cli/update_command.h"
#include "platform/platform.h"

namespace kavro::cli {

namespace {

#ifdef Q_OS_WIN
constexpr char HelperName[] = "kavro-cli-update.exe";
// Beside kavro-cli.exe, as the installer lays them out.
const char* const HelperPlaces[] = {""};
#else
constexpr char HelperName[] = "kavro-cli-update";
// Where the update program lies from kavro-cli's folder: beside it in the build tree, in KAVRO's libexec
// folder once installed.
const char* const HelperPlaces[] = {"", KAVRO_UPDATE_HELPER_FROM_BIN "/"};
#endif

int update(Invocation& call) {
    const auto cannotStart = [&](const QString& why) {
        return refuse(call, QStringLiteral("%1 не може да бъде стартиран за обновяването: %2")
                                .arg(QLatin1String(HelperName), why));
    };
    char** argv = keptCommandLine();
    const QByteArray folder = platform::programFolder();
    if (!argv || folder.isEmpty())
        return cannotStart(QStringLiteral("папката на kavro-cli не е известна"));
    for (const char* place : HelperPlaces) {
        const QByteArray helper = folder + place + HelperName;
        if (!platform::nameExists(helper))
            continue;
        const QString named = platform::displayName(helper);
        if (const QString problem = platform::helperProblem(helper); !problem.isEmpty())
            return cannotStart(QStringLiteral("%1: %2").arg(named, problem));
        call.out.flush();
        call.err.flush();
        QString error;
        const int status = platform::runHelper(helper, argv, error);
        if (!error.isEmpty())
            return cannotStart(QStringLiteral("%1: %2").arg(named, error));
        return status;
    }
    return cannotStart(QStringLiteral("не е намерен до %1").arg(platform::displayName(folder)));
}

const Command Commands[] = {updateCommand(update)};

} // namespace

std::span<const Command> UpdateCommands() { return Commands; }

} // namespace kavro::cli
