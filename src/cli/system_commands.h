// SPDX-License-Identifier: GPL-3.0-or-later
// kavro-cli's ticket systems: a wheel with a stated guarantee, the check of a guarantee on any ticket
// file, and random tickets among those that pass a player's filters.
#pragma once

#include "cli/command.h"

#include <span>

namespace kavro::cli {

std::span<const Command> SystemCommands();

} // namespace kavro::cli
