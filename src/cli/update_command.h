// kavro-cli's update: the archives brought up to date from the operator's site.
#pragma once

#include "cli/command.h"

#include <span>

namespace kavro::cli {

std::span<const Command> UpdateCommands();

} // namespace kavro::cli
