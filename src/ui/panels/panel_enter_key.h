// SPDX-License-Identifier: GPL-3.0-or-later
// Enter in a bottom panel: on a button it presses that button, anywhere else the panel's command button.
#pragma once

#include <functional>

class QAbstractButton;
class QWidget;

namespace kavro::ui {

void runCommandOnEnter(QWidget* panel, QAbstractButton* command);

// As above, where what Enter does off a button depends on the moment: `command` decides.
void runOnEnter(QWidget* panel, std::function<void()> command);

} // namespace kavro::ui
