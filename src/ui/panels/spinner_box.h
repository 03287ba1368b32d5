// SPDX-License-Identifier: GPL-3.0-or-later
// A spinner with its bound field: the user steps it with the arrow buttons or the up and down keys, where
// page steps are enabled with Page Up and Page Down by ten, or types a value within its range, which
// Enter or leaving the field applies.
#pragma once

#include "archive/spinner.h"

#include <QSpinBox>

namespace kavro::ui {

class SpinnerBox : public QSpinBox {
    Q_OBJECT
public:
    // `spinnerName` names the spinner, `fieldName` the field that shows its position.
    SpinnerBox(const QString& spinnerName, const QString& fieldName, QWidget* parent);

    // Takes range and position from the spinner value without firing `stepped`.
    void mirror(const Spinner& spinner);

    // Page Up and Page Down step by ten; off by default, where only the arrows step.
    void setPageStepsEnabled(bool enabled) { pageSteps_ = enabled; }

signals:
    // The user changed the position, by a step or a typed value; a press at a bound, or a typed value
    // equal to the position, does not fire it. The program's own changes never do.
    void stepped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool pageSteps_ = false;
};

} // namespace kavro::ui
