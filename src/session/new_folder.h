// SPDX-License-Identifier: GPL-3.0-or-later
// A new user's archive folder gets the shipped history before the program starts on it.
#pragma once

#include <QDir>
#include <QStringList>

#include <optional>

namespace kavro {

// When none of the three archive files is in `folder`, writes the shipped history there and returns
// the lines that say what was loaded, a line per game (or why it could not be). A folder that holds any
// archive file is left alone, and nothing is returned.
std::optional<QStringList> FillNewArchiveFolder(const QDir& folder);

} // namespace kavro
