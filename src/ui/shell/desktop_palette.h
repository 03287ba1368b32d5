// SPDX-License-Identifier: GPL-3.0-or-later
// Following a dark desktop where Qt does not: a GTK desktop names its dark theme in GTK_THEME
// ("Adwaita:dark"), which Qt's own platform support does not read.
#pragma once

#include <QPalette>
#include <QString>

namespace kavro::ui {

// Whether the desktop's theme, as GTK_THEME names it, is a dark one.
bool themePrefersDark(const QString& gtkTheme);

// A dark palette for the Fusion style, with the same roles as the light one.
QPalette darkPalette();

// Where the desktop asks for dark and Qt gave a light palette, the application takes the dark one.
void followDarkDesktop();

} // namespace kavro::ui
