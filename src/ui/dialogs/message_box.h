// SPDX-License-Identifier: GPL-3.0-or-later
// Every message box of the program goes through here, so that a test can answer it instead of a person.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace kavro::ui {

class MessageBox {
public:
    using Answerer = std::function<QMessageBox::StandardButton(QMessageBox::Icon icon, const QString& title,
                                                               const QString& text)>;

    // A modal box with an error icon and an OK button.
    static QMessageBox::StandardButton critical(QWidget* parent, const QString& title, const QString& text);

    // A modal note with an information icon and an OK button.
    static QMessageBox::StandardButton information(QWidget* parent, const QString& title,
                                                   const QString& text);

    // A modal question with the buttons Yes and No, No the default: Yes only when the user says so.
    static QMessageBox::StandardButton question(QWidget* parent, const QString& title, const QString& text);

    // A modal question with the given buttons and default.
    static QMessageBox::StandardButton ask(QWidget* parent, const QString& title, const QString& text,
                                           QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton);

    // While set, boxes are not shown: the answerer is told what would have been shown and answers.
    static void setAnswerer(Answerer answerer);
    // The default button of the last question put to the answerer: what Enter would have chosen.
    static QMessageBox::StandardButton lastDefault() { return lastDefault_; }

private:
    static Answerer answerer_;
    static QMessageBox::StandardButton lastDefault_;
};

} // namespace kavro::ui
