// SPDX-License-Identifier: GPL-3.0-or-later
// The Enter key of the bottom panels.
#include "ui/panels/panel_enter_key.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace kavro::ui {

namespace {

// Fields and buttons outside a dialog leave Enter unhandled, so it reaches their panel.
class EnterRunsCommand : public QObject {
public:
    EnterRunsCommand(QWidget* panel, std::function<void()> command)
        : QObject(panel), panel_(panel), command_(std::move(command)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        auto* focusedButton = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        if (focusedButton && panel_->isAncestorOf(focusedButton))
            focusedButton->click();
        else
            command_();
        return true;
    }

private:
    QWidget* panel_;
    std::function<void()> command_;
};

} // namespace

void runCommandOnEnter(QWidget* panel, QAbstractButton* command) {
    runOnEnter(panel, [command] { command->click(); }); // a disabled button does nothing
}

void runOnEnter(QWidget* panel, std::function<void()> command) {
    panel->installEventFilter(new EnterRunsCommand(panel, std::move(command)));
}

} // namespace kavro::ui
