// SPDX-License-Identifier: GPL-3.0-or-later
// kavro-cli's commands for what the window's "Функции" and record editor do: the status, the reports,
// the searches, and showing, storing and deleting a record.
#pragma once

#include "cli/command.h"

#include <span>

namespace kavro::cli {

std::span<const Command> BaseCommands();

} // namespace kavro::cli
