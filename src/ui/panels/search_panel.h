// SPDX-License-Identifier: GPL-3.0-or-later
// The search panel: six number fields and "Търсене", which finds the selected game's drawings that hold
// all the numbers typed, one to six.
#pragma once

#include "session/run_state.h"
#include "ui/panels/number_fields.h"

#include <QFrame>
#include <QStringList>

#include <functional>

class QPushButton;

namespace kavro::ui {

class SearchPanel : public QFrame {
    Q_OBJECT
public:
    using Output = std::function<void(const QStringList&)>;

    SearchPanel(const RunState& state, Output output, QWidget* parent);

    // Shows the panel with the focus in the first number field.
    void open();
    // Writes the drawings that hold all the typed numbers; empty fields are left out.
    void search();
    // The sixth field exists only for the six-number games.
    void render();

private:
    const RunState& state_;
    Output output_;
    NumberFields fields_{};
};

} // namespace kavro::ui
