// SPDX-License-Identifier: GPL-3.0-or-later
// "Моите фишове": the dialog that keeps the player's tickets (add, change, remove, check), reached from
// the "Анализ" menu and the tool bar.
#pragma once

#include "analysis/ticket_book.h"
#include "ui/shell/update_action.h"

#include <QDialog>
#include <QObject>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QSpinBox;
class QToolBar;

namespace kavro::ui {

class MyTicketsDialog : public QDialog {
    Q_OBJECT
public:
    MyTicketsDialog(UpdateWindow window, QWidget* parent);

public slots:
    void addTicket();
    void changeTicket();
    void removeTicket();
    void checkTickets();

private:
    void reload();
    void showSelected();
    std::optional<BookTicket> typedTicket();
    void save(const TicketBookChange& change);

    UpdateWindow window_;
    QListWidget* list_;
    QComboBox* game_;
    QLineEdit* numbers_;
    QLineEdit* from_;
    QSpinBox* draws_;
    QLineEdit* name_;
    QLabel* problem_;
};

// The item "Моите фишове..." in the menu and its button on the tool bar.
class MyTicketsAction : public QObject {
    Q_OBJECT
public:
    MyTicketsAction(QMenu* menu, QToolBar* toolBar, UpdateWindow window);

public slots:
    void open();

private:
    UpdateWindow window_;
};

} // namespace kavro::ui
