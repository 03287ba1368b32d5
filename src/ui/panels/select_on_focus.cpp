// SPDX-License-Identifier: GPL-3.0-or-later
// Select-all on focus for one-line fields.
#include "ui/panels/select_on_focus.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace kavro::ui {

namespace {

class SelectAllOnFocus : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            // A click that gives the focus places the cursor after the focus arrives: select once the
            // click has been handled.
            auto* field = static_cast<QLineEdit*>(watched);
            QTimer::singleShot(0, field, [field] {
                if (field->hasFocus())
                    field->selectAll();
            });
        }
        return false;
    }
};

} // namespace

void selectAllOnFocus(QLineEdit* field) { field->installEventFilter(new SelectAllOnFocus(field)); }

} // namespace kavro::ui
