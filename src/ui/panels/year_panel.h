// SPDX-License-Identifier: GPL-3.0-or-later
// The year view panel: the year chooser and the two reports of the chosen year. The window wires its
// buttons (Button3, Button4, Button5) to its handlers.
#pragma once

#include "session/run_state.h"

#include <QFrame>
#include <QStringList>

#include <functional>

namespace kavro::ui {

class SpinnerBox;

class YearPanel : public QFrame {
    Q_OBJECT
public:
    using Output = std::function<void(const QStringList&)>;

    YearPanel(RunState& state, Output output, QWidget* parent);

    // Shows the panel with the chooser on the selected game's latest year.
    void open();
    void showDrawings();    // "Покажи"
    void showFrequencies(); // "Статистика"

    void captureInput();
    void render();

private:
    RunState& state_;
    Output output_;
    SpinnerBox* chooser_ = nullptr;
};

} // namespace kavro::ui
