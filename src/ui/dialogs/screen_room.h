// SPDX-License-Identifier: GPL-3.0-or-later
// How large a window may open: within its screen, so that its buttons are never off the screen.
#pragma once

#include <QSize>

class QWidget;

namespace kavro::ui {

// `wanted` bounded to the room that the screen of `near` (without it, the primary screen) leaves for a
// window, its frame and the desktop's panels counted.
QSize fittedToScreen(QSize wanted, const QWidget* near);

} // namespace kavro::ui
