// kavro-cli's update, run by the program that links the network libraries: the command line is handed
// over whole, so the update reads, prints and exits exactly as it would here, while every other command
// starts without loading those libraries.
#include "cli/command_line.h"
#include "cli/update_command.h"

#include <QByteArray>

#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace kavro::cli {

namespace {

constexpr char HelperName[] = "kavro-cli-update";

// Where the update program lies from kavro-cli's folder: beside it in the build tree, in KAVRO's libexec
// folder once installed.
const char* const HelperPlaces[] = {"", KAVRO_UPDATE_HELPER_FROM_BIN "/"};

// The folder of this program's file, with its trailing slash; empty when the system does not tell.
QByteArray ownFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || length == sizeof path)
        return {};
    const QByteArray file(path, length);
    return file.left(file.lastIndexOf('/') + 1);
}

int update(Invocation& call) {
    char** argv = keptCommandLine();
    const QByteArray folder = ownFolder();
    int problem = ENOENT;
    if (argv && !folder.isEmpty()) {
        for (const char* place : HelperPlaces) {
            QByteArray helper = folder + place + HelperName;
            if (access(helper.constData(), X_OK) != 0)
                continue;
            call.out.flush();
            call.err.flush();
            argv[0] = helper.data();
            execv(helper.constData(), argv);
            problem = errno;
            break;
        }
    }
    return refuse(call, QStringLiteral("обновяването не може да започне: %1 не се стартира (%2)")
                            .arg(QLatin1String(HelperName), QString::fromLocal8Bit(std::strerror(problem))));
}

const Command Commands[] = {updateCommand(update)};

} // namespace

std::span<const Command> UpdateCommands() { return Commands; }

} // namespace kavro::cli
