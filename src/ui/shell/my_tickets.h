// SPDX-License-Identifier: GPL-3.0-or-later
// "Моите фишове": the dialog that keeps the player's tickets and wheels (add, change, remove, check, the
// check shown in its own pane), reached from the "Анализ" menu and the tool bar.
#pragma once

#include "sidefiles/ticket_book.h"
#include "ui/shell/update_action.h"

#include <QDialog>
#include <QObject>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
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
    // An empty form for the next ticket: Enter adds again.
    void newTicket();
    // Asks before what is typed and not stored is lost (so too choosing another ticket in the list).
    void reject() override;

private:
    void reload();
    void showSelected();
    void showEntry(const BookTicket* ticket);
    std::optional<BookTicket> typedTicket(const BookTicket* changed);
    bool save(const TicketBookChange& change);
    // What the form holds, to tell whether the player typed something since it was filled.
    QStringList formState() const;
    void formFilled();

    UpdateWindow window_;
    QListWidget* list_;
    QComboBox* game_;
    QLineEdit* numbers_;
    QLineEdit* from_;
    QSpinBox* draws_;
    QLineEdit* name_;
    QLabel* problem_;
    QPlainTextEdit* results_;
    QPushButton* add_ = nullptr;
    QPushButton* change_ = nullptr;
    QStringList filled_; // formState() when the form was last filled or stored
    int shownRow_ = -1;  // the list's row the form was filled from; -1 for a new ticket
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
