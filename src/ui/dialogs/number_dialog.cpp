// SPDX-License-Identifier: GPL-3.0-or-later
// The number question, with a seam for tests.
#include "ui/dialogs/number_dialog.h"

#include <QInputDialog>

#include <climits>

namespace kavro::ui {

// Asks for an integer through QInputDialog, or takes it from the answerer that both questions
// share.
NumberDialog::Answerer NumberDialog::answerer_;

std::optional<int> NumberDialog::drawingCount(QWidget* parent, const QString& title, int initial) {
    if (answerer_)
        return answerer_();
    bool ok = false;
    // On cancel getInt() hands back the initial value, which looks like an answer, so only `ok`
    // tells the two apart.
    const int value =
        QInputDialog::getInt(parent, title, QStringLiteral("Брой тегления:"), initial, 1, INT_MAX, 1, &ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<int> NumberDialog::year(QWidget* parent, const QString& title, const QString& label,
                                      int initial, int lowest, int highest) {
    // The answerer's number is returned as it is: the bounds are enforced by the real dialog
    // alone.
    if (answerer_)
        return answerer_();
    bool ok = false;
    const int value = QInputDialog::getInt(parent, title, label, initial, lowest, highest, 1, &ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

void NumberDialog::setAnswerer(Answerer answerer) { answerer_ = std::move(answerer); }

} // namespace kavro::ui
