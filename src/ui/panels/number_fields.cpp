// SPDX-License-Identifier: GPL-3.0-or-later
// Number fields held to two typed characters.
#include "ui/panels/number_fields.h"

#include "ui/panels/select_on_focus.h"

#include <QLineEdit>
#include <QValidator>

namespace kavro::ui {

namespace {

// Holds back what the user types or pastes beyond two characters. Unlike a maximum length it leaves
// the program's own text whole: a damaged record's 123 is shown as 123, not as 12. A pasted "123"
// becomes "12", as typing it does.
class TwoCharacterValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override {
        if (input.size() > 2) {
            input.truncate(2);
            position = qMin(position, 2);
        }
        return Acceptable;
    }
};

} // namespace

NumberFields createNumberFields(QWidget* panel, const std::array<const char*, NumberFieldCount>& names,
                                const QPoint& first) {
    NumberFields fields{};
    for (int i = 0; i < NumberFieldCount; ++i) {
        auto* field = new QLineEdit(panel);
        field->setObjectName(QLatin1String(names[i]));
        field->setValidator(new TwoCharacterValidator(field));
        field->setGeometry(QRect(first + QPoint(30 * i, 0), QSize(27, 21)));
        selectAllOnFocus(field);
        fields[i] = field;
    }
    return fields;
}

void showWhole(QLineEdit* field, const QString& text) {
    const QValidator* validator = field->validator();
    field->setValidator(nullptr);
    field->setText(text);
    field->setValidator(validator);
}

} // namespace kavro::ui
