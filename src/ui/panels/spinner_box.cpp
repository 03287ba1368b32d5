// SPDX-License-Identifier: GPL-3.0-or-later
// Spinner widget.
#include "ui/panels/spinner_box.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace kavro::ui {

SpinnerBox::SpinnerBox(const QString& spinnerName, const QString& fieldName, QWidget* parent)
    : QSpinBox(parent) {
    setObjectName(spinnerName);
    lineEdit()->setObjectName(fieldName);
    setWrapping(false);
    setGroupSeparatorShown(false);
    // A typed value counts once it is applied, not at every digit on the way to it.
    setKeyboardTracking(false);
    connect(this, &QSpinBox::valueChanged, this, &SpinnerBox::stepped);
}

void SpinnerBox::mirror(const Spinner& spinner) {
    // Setting the range, even to the same one, stops an arrow held down and the keys' stepping: only
    // a new range is set.
    const QSignalBlocker blocker(this);
    if (minimum() != spinner.lower() || maximum() != spinner.upper())
        setRange(spinner.lower(), spinner.upper());
    setValue(spinner.position());
}

void SpinnerBox::keyPressEvent(QKeyEvent* event) {
    // Page keys jump by ten, where that is wanted.
    if (!pageSteps_ && (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown)) {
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
