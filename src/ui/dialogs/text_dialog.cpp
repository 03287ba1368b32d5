// SPDX-License-Identifier: GPL-3.0-or-later
// The text question, with a seam for tests.
#include "ui/dialogs/text_dialog.h"

#include <QInputDialog>

namespace kavro::ui {

// Asks for one line of text through Qt's modal input dialog, or through a static answerer while
// one is set.
TextDialog::Answerer TextDialog::answerer_;

std::optional<QString> TextDialog::ask(QWidget* parent, const QString& title, const QString& label,
                                       const QString& initial) {
    if (answerer_)
        return answerer_(label);
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, label, QLineEdit::Normal, initial, &ok);
    // An accepted blank field gives an empty string and a cancel gives nullopt, so the two stay
    // distinct.
    return ok ? std::optional<QString>(text) : std::nullopt;
}

void TextDialog::setAnswerer(Answerer answerer) { answerer_ = std::move(answerer); }

} // namespace kavro::ui
