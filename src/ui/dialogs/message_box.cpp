// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes, with a seam for tests.
#include "ui/dialogs/message_box.h"

namespace kavro::ui {

// Puts one shared choice in front of QMessageBox: with an answerer set, a call returns its answer
// at once and no box opens; without one, the real modal box runs and the parent matters.
MessageBox::Answerer MessageBox::answerer_;
QMessageBox::StandardButton MessageBox::lastDefault_ = QMessageBox::NoButton;

QMessageBox::StandardButton MessageBox::critical(QWidget* parent, const QString& title, const QString& text) {
    if (answerer_)
        return answerer_(QMessageBox::Critical, title, text);
    return QMessageBox::critical(parent, title, text);
}

QMessageBox::StandardButton MessageBox::information(QWidget* parent, const QString& title,
                                                    const QString& text) {
    if (answerer_)
        return answerer_(QMessageBox::Information, title, text);
    return QMessageBox::information(parent, title, text);
}

QMessageBox::StandardButton MessageBox::question(QWidget* parent, const QString& title, const QString& text) {
    return ask(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
}

QMessageBox::StandardButton MessageBox::ask(QWidget* parent, const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton) {
    if (answerer_) {
        // Stored before the answerer runs, so the answerer itself can already read it through
        // lastDefault(). Only this branch writes it: critical(), information() and boxes really
        // shown leave the earlier value.
        lastDefault_ = defaultButton;
        return answerer_(QMessageBox::Question, title, text);
    }
    return QMessageBox::question(parent, title, text, buttons, defaultButton);
}

// An empty function brings the real boxes back.
void MessageBox::setAnswerer(Answerer answerer) { answerer_ = std::move(answerer); }

} // namespace kavro::ui
