// Spinner widget.
#include "ui/spinner_box.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace kavro::ui {

SpinnerBox::SpinnerBox(const QString& spinnerName, const QString& fieldName, QWidget* parent)
    : QSpinBox(parent) {
    setObjectName(spinnerName);
    lineEdit()->setObjectName(fieldName);
    lineEdit()->setReadOnly(true);
    setWrapping(false);
    setGroupSeparatorShown(false);
}

void SpinnerBox::mirror(const Spinner& spinner) {
    const QSignalBlocker blocker(this);
    setRange(spinner.lower(), spinner.upper());
    setValue(spinner.position());
}

void SpinnerBox::stepBy(int steps) {
    // Page keys and a Ctrl-wheel would jump by ten; the spinner moves one at a time.
    const int before = value();
    QSpinBox::stepBy(steps > 0 ? 1 : -1);
    if (value() != before)
        emit stepped();
}

} // namespace kavro::ui
