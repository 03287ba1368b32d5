// A new user's archive folder gets the shipped history before the program starts on it.
#pragma once

#include <QDir>
#include <QString>

#include <optional>

namespace kavro {

// When none of the three archive files is in `folder`, writes the shipped history there and returns
// the one line that says what was loaded (or why it could not be). A folder that holds any archive file
// is left alone, and nothing is returned.
std::optional<QString> FillNewArchiveFolder(const QDir& folder);

} // namespace kavro
