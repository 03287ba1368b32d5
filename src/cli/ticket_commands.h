// SPDX-License-Identifier: GPL-3.0-or-later
// kavro-cli's "Моите фишове": tickets add, list, remove and check.
#pragma once

#include "cli/command.h"

#include <span>

namespace kavro::cli {

std::span<const Command> TicketCommands();

} // namespace kavro::cli
