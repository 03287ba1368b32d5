// Spinner widget.
#include "ui/spinner_box.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWheelEvent>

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
    // Setting the range, even to the same one, stops an arrow held down and the keys' stepping:
    // only a real change is passed on.
    const QSignalBlocker blocker(this);
    if (minimum() != spinner.lower() || maximum() != spinner.upper())
        setRange(spinner.lower(), spinner.upper());
    if (value() != spinner.position())
        setValue(spinner.position());
}

void SpinnerBox::stepBy(int steps) {
    const int before = value();
    QSpinBox::stepBy(steps);
    if (value() != before)
        emit stepped();
}

void SpinnerBox::keyPressEvent(QKeyEvent* event) {
    // Page keys would jump by ten; only the arrow keys step.
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        event->ignore();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

void SpinnerBox::wheelEvent(QWheelEvent* event) {
    // A wheel turned while scrolling past the panel must not move the editor to another slot.
    event->ignore();
}

} // namespace kavro::ui
