// SPDX-License-Identifier: GPL-3.0-or-later
// The text that the output area shows until the first command replaces it.
#pragma once

#include <QStringList>

namespace kavro::ui {

QStringList welcomeText();

} // namespace kavro::ui
