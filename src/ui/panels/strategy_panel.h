// SPDX-License-Identifier: GPL-3.0-or-later
// The bottom panel of the strategy check: a rule for choosing each ticket, its ticket or window, and
// how many of the last drawings to play.
#pragma once

#include "session/run_state.h"
#include "ui/output/output_lines.h"

#include <QFrame>
#include <QStringList>

#include <functional>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace kavro::ui {

class StrategyPanel : public QFrame {
    Q_OBJECT
public:
    using Output = AnalysisOutput;

    StrategyPanel(const RunState& state, Output output, QWidget* parent);

    // Shows the panel with the focus on the rule.
    void open();

public slots:
    // Plays the rule back over the selected game's drawings.
    void run();

private:
    void ruleChanged();

    const RunState& state_;
    Output output_;
    QComboBox* rule_ = nullptr;
    QLineEdit* value_ = nullptr;
    QSpinBox* last_ = nullptr;
};

} // namespace kavro::ui
