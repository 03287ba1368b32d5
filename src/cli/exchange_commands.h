// SPDX-License-Identifier: GPL-3.0-or-later
// kavro-cli's commands that bring results in and out: init, import, export.
#pragma once

#include "cli/command.h"

#include <span>

namespace kavro::cli {

std::span<const Command> ExchangeCommands();

} // namespace kavro::cli
