// SPDX-License-Identifier: GPL-3.0-or-later
// kavro-cli's update: the archives brought up to date from the operator's site.
#pragma once

#include "cli/command.h"

#include <climits>
#include <span>

namespace kavro::cli {

// The update's row of the command table; `run` either updates or hands the command line to the program
// that does (kavro-cli itself keeps the network libraries out of every other command).
constexpr Command updateCommand(Handler run) {
    return {"update",
            "[ИГРА...] [--dry-run] [--source АДРЕС]",
            false,
            0,
            INT_MAX,
            "обновява архивите от сайта на оператора",
            "update 6/49 --dry-run",
            run,
            "Без ИГРА обновява и трите игри; --dry-run само казва какво би записал; АДРЕС е сайтът\n"
            "(по подразбиране https://info.toto.bg)."};
}

std::span<const Command> UpdateCommands();

} // namespace kavro::cli
