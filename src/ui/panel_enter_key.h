// Enter in a bottom panel: on a button it presses that button, anywhere else the panel's command button.
#pragma once

class QAbstractButton;
class QWidget;

namespace kavro::ui {

void runCommandOnEnter(QWidget* panel, QAbstractButton* command);

} // namespace kavro::ui
