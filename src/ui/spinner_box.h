// A spinner with its bound read-only field: the user changes it with the arrow buttons or the up and
// down keys, one step at a time, and where page steps are enabled with Page Up and Page Down by ten.
#pragma once

#include "archive/spinner.h"

#include <QSpinBox>

namespace kavro::ui {

class SpinnerBox : public QSpinBox {
    Q_OBJECT
public:
    // `spinnerName` names the spinner, `fieldName` the read-only field that shows its position.
    SpinnerBox(const QString& spinnerName, const QString& fieldName, QWidget* parent);

    // Takes range and position from the spinner value without firing `stepped`.
    void mirror(const Spinner& spinner);

    void stepBy(int steps) override;

    // Page Up and Page Down step by ten; off by default, where only the arrows step.
    void setPageStepsEnabled(bool enabled) { pageSteps_ = enabled; }

signals:
    // A step of the user changed the position; a press at a bound does not fire it.
    void stepped();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool pageSteps_ = false;
};

} // namespace kavro::ui
