// SPDX-License-Identifier: GPL-3.0-or-later
// kavro-cli's analysis commands: ticket check, recent and overdue numbers, pairs, triplets and drawings
// that share numbers, each printing aligned lines or, with --csv, CSV.
#pragma once

#include "cli/command.h"

#include <span>

namespace kavro::cli {

std::span<const Command> AnalysisCommands();

} // namespace kavro::cli
