// The text that the output area shows until the first command replaces it.
#pragma once

#include <QStringList>

namespace kavro::ui {

QStringList welcomeText();

} // namespace kavro::ui
