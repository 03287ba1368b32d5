// SPDX-License-Identifier: GPL-3.0-or-later
// The bottom panel of the shared numbers search: how many numbers two drawings must share.
#pragma once

#include "session/run_state.h"
#include "ui/output/output_lines.h"

#include <QFrame>
#include <QStringList>

#include <functional>

class QSpinBox;

namespace kavro::ui {

class SharedNumbersPanel : public QFrame {
    Q_OBJECT
public:
    using Output = AnalysisOutput;

    SharedNumbersPanel(const RunState& state, Output output, QWidget* parent);

    // Fits the count's range to the selected game: 4 up to its count of numbers.
    void followGame();

    // Shows the panel with the focus in its field.
    void open();

public slots:
    void search();

private:
    const RunState& state_;
    Output output_;
    QSpinBox* count_ = nullptr;
};

} // namespace kavro::ui
