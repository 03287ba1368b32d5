// kavro-cli's update: the archives brought up to date from the operator's site.
#pragma once

#include "cli/command.h"

#include <climits>
#include <span>

namespace kavro::cli {

// The update's row of the command table; `run` either updates or hands the command line to the program
// that does (kavro-cli itself keeps the network libraries out of every other command).
constexpr Command updateCommand(Handler run) {
    return {"update", "[GAME...] [--dry-run] [--source URL]", false, 0, INT_MAX,
            "bring the archives up to date from the operator's site (default https://info.toto.bg)", run};
}

std::span<const Command> UpdateCommands();

} // namespace kavro::cli
