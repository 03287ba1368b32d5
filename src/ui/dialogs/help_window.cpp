// SPDX-License-Identifier: GPL-3.0-or-later
// The manual is a resource compiled into the program, so it is there wherever the program runs.
#include "ui/dialogs/help_window.h"

#include "ui/dialogs/screen_room.h"

#include <QFile>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kavro::ui {

// Shows the manual in a browser that fills the whole window, loaded once at construction from
// manualHtml().
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("KAVRO — ръководство"));
    text_ = new QTextBrowser(this);
    text_->setObjectName(QStringLiteral("HelpText"));
    // Clicking a link leaves the browser where it is, so the manual set below stays in view.
    text_->setOpenLinks(false);
    text_->setHtml(manualHtml());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(text_);
    // Sizes follow the font: a text height of 16 pixels asks for 768 by 576, cut down if the
    // screen has less room.
    const int line = fontMetrics().height();
    resize(fittedToScreen(QSize(48 * line, 36 * line), parent));
}

QString HelpWindow::manualHtml() {
    QFile file(QStringLiteral(":/help/manual.html"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Ръководството липсва в тази сборка на програмата.");
    return QString::fromUtf8(file.readAll());
}

// Escape with a modifier held, like any other key, goes on to QWidget's handling.
void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kavro::ui
