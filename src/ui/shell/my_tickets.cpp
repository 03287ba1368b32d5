// SPDX-License-Identifier: GPL-3.0-or-later
// The ticket dialog edits the book in the archive folder at once, change by change, through the same
// locked save as kavro-cli, so that a second program on the folder loses nothing. Enter stores what is
// typed: a new ticket, or the one chosen in the list.
#include "ui/shell/my_tickets.h"

#include "analysis/ticket_results.h"
#include "archive/ticket_check.h"
#include "ui/commands/command_index.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/screen_room.h"
#include "ui/panels/panel_parts.h"
#include "ui/shell/command_bar.h"
#include "ui/shell/icons.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavro::ui {

namespace {

// Keeps three things in step: the form, the list of tickets and the book file in the archive
// folder. An edit checks the typed ticket, changes the book inside a save callback and then
// refills the list from the file. Tickets are matched by the id kept in each list item, since rows
// may shift when another program edits the book. filled_ remembers the form's text as last filled
// or stored and shownRow_ the row it came from, and they decide when to ask before typed text is
// dropped.
const QString Title = QStringLiteral("Моите фишове");

} // namespace

// The order matters: every widget exists before the list is filled, and add_ and change_ are set
// from the command table before formFilled() uses them to pick the default button.
MyTicketsDialog::MyTicketsDialog(UpdateWindow window, QWidget* parent)
    : QDialog(parent), window_(std::move(window)) {
    setObjectName(QStringLiteral("MyTicketsDialog"));
    setWindowTitle(Title);
    // The dialog frees itself when closed, so whoever opens it with show() keeps no pointer to it.
    setAttribute(Qt::WA_DeleteOnClose);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("TicketList"));
    // A wheel's line is long: it wraps rather than being cut at the dialog's width.
    list_->setWordWrap(true);
    // Lays the items out again when the list is resized, so the wrapped lines follow the new
    // width.
    list_->setResizeMode(QListView::Adjust);
    game_ = new QComboBox(this);
    game_->setObjectName(QStringLiteral("TicketGame"));
    // Rows are selected by gameIndex() here and in showEntry(), and typedTicket() uses the stored
    // index to look into AllGames. Both need AllGames to stay in gameIndex() order.
    for (GameKind game : AllGames)
        game_->addItem(gameLabel(game), gameIndex(game));
    game_->setCurrentIndex(gameIndex(window_.state.SelectedGame));
    numbers_ = new QLineEdit(this);
    numbers_->setObjectName(QStringLiteral("TicketNumbers"));
    numbers_->setPlaceholderText(QStringLiteral("3 7 12 25 33 41"));
    from_ = new QLineEdit(this);
    from_->setObjectName(QStringLiteral("TicketFrom"));
    from_->setPlaceholderText(QStringLiteral("следващия тираж"));
    draws_ = new QSpinBox(this);
    draws_->setObjectName(QStringLiteral("TicketDraws"));
    // Qt shows the special text in place of the minimum, so 0 reads as "без край". showEntry()
    // turns a missing count into 0 and typedTicket() turns 0 back into no count.
    draws_->setRange(0, MostTicketDraws);
    draws_->setSpecialValueText(QStringLiteral("без край"));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("TicketName"));
    name_->setMaxLength(LongestTicketName);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("TicketProblem"));
    problem_->setWordWrap(true);
    results_ = new QPlainTextEdit(this);
    results_->setObjectName(QStringLiteral("TicketResults"));
    results_->setReadOnly(true);
    results_->setPlaceholderText(QStringLiteral("„Провери“ показва тук печалбите на всеки фиш."));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Игра:"), game_);
    form->addRow(QStringLiteral("Числа:"), numbers_);
    form->addRow(QStringLiteral("От тираж (Т/ГГГГ):"), from_);
    form->addRow(QStringLiteral("Брой тиражи:"), draws_);
    form->addRow(QStringLiteral("Име:"), name_);

    auto* buttons = new QHBoxLayout;
    const struct {
        const char* name;
        QString caption;
        void (MyTicketsDialog::*handler)();
        // Where the button's pointer goes when formFilled() needs it later; null for a button
        // nothing refers to again.
        QPushButton** kept;
    } commands[] = {
        {"AddTicketButton", QStringLiteral("Добави"), &MyTicketsDialog::addTicket, &add_},
        {"ChangeTicketButton", QStringLiteral("Промени"), &MyTicketsDialog::changeTicket, &change_},
        {"NewTicketButton", QStringLiteral("Нов"), &MyTicketsDialog::newTicket, nullptr},
        {"RemoveTicketButton", QStringLiteral("Премахни"), &MyTicketsDialog::removeTicket, nullptr},
        {"CheckTicketsButton", QStringLiteral("Провери"), &MyTicketsDialog::checkTickets, nullptr},
    };
    for (const auto& command : commands) {
        auto* button = new QPushButton(command.caption, this);
        button->setObjectName(QLatin1String(command.name));
        // Enter runs the default button whatever has the focus: "Добави", or "Промени" for a ticket chosen.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, command.handler);
        buttons->addWidget(button);
        if (command.kept)
            *command.kept = button;
    }
    add_->setDefault(true);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Push buttons in a dialog are auto-default unless told otherwise, so with the focus on Close,
    // Enter would close the dialog instead of storing the ticket.
    for (QAbstractButton* button : close->buttons())
        if (auto* push = qobject_cast<QPushButton*>(button))
            push->setAutoDefault(false);
    // Goes through the overridden reject(), so closing by this button also asks about text not
    // stored.
    connect(close, &QDialogButtonBox::rejected, this, &MyTicketsDialog::reject);

    auto* editing = new QWidget(this);
    auto* editingColumn = new QVBoxLayout(editing);
    editingColumn->setContentsMargins(0, 0, 0, 0);
    editingColumn->addWidget(list_, 1);
    editingColumn->addLayout(form);
    editingColumn->addWidget(problem_);
    editingColumn->addLayout(buttons);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("TicketSplit"));
    // Neither pane can be dragged shut; the minimum heights set below are where the handle stops.
    split->setChildrenCollapsible(false);
    split->addWidget(editing);
    split->addWidget(results_);
    // QSplitter multiplies each factor by the pane's initial size, so added height is not shared
    // in a plain 3 to 2.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto* column = new QVBoxLayout(this);
    column->addWidget(split, 1);
    column->addWidget(close);
    // Room for the list and the check, within the screen at any scale.
    list_->setMinimumHeight(scaledToFont(60));
    results_->setMinimumHeight(scaledToFont(60));
    resize(fittedToScreen(scaledToFont(QSize(640, 560)), parent));
    connect(list_, &QListWidget::currentRowChanged, this, &MyTicketsDialog::showSelected);
    reload();
    // Takes the empty form as the starting point, so closing an untouched dialog asks nothing.
    formFilled();
    // The dialog opens on a new ticket: the list taking the focus would choose its first one, and Enter
    // would then change it.
    setFocusProxy(numbers_);
    numbers_->setFocus();
}

// Text is trimmed so that a stray space is no change: "3 7 12 " and "3 7 12" compare equal. A
// field added to the form must be added here too, or edits to it are dropped without a question.
QStringList MyTicketsDialog::formState() const {
    return {game_->currentText(), numbers_->text().trimmed(), from_->text().trimmed(),
            QString::number(draws_->value()), name_->text().trimmed()};
}

// Call this once the fields and the list's current row are both settled, as it reads both: the
// fields become the new baseline, and the current row decides whether Enter changes or adds.
void MyTicketsDialog::formFilled() {
    filled_ = formState();
    const bool chosen = list_->currentItem() != nullptr;
    change_->setDefault(chosen);
    add_->setDefault(!chosen);
}

// Leaves the list without a current row, and overwrites problem_ with the refusal or with nothing.
// A caller that wants a row selected or a message shown does so afterwards.
void MyTicketsDialog::reload() {
    const TicketBookReading reading = LoadTicketBook(window_.folder);
    // Otherwise clearing the list could emit currentRowChanged and run showSelected() halfway
    // through the refill.
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const BookTicket& ticket : reading.Book.Tickets) {
        auto* item = new QListWidgetItem(ticketListLine(ticket), list_);
        item->setData(Qt::UserRole, ticket.Id);
        item->setToolTip(item->text());
    }
    problem_->setText(reading.Refusal);
}

void MyTicketsDialog::showSelected() {
    const QListWidgetItem* item = list_->currentItem();
    // The row the form came from is not loaded again, which would overwrite what is being typed
    // there.
    if (!item || list_->currentRow() == shownRow_)
        return;
    if (formState() != filled_ &&
        MessageBox::question(this, Title,
                             QStringLiteral("Написаното във фиша не е записано в „Моите фишове“. Да бъде ли "
                                            "изоставено, за да се покаже избраният фиш?")) !=
            QMessageBox::Yes) {
        // On a refusal the highlight returns to the form's own row, or to none when shownRow_ is
        // -1 for a new ticket. Signals are held so that this move does not count as a choice.
        // filled_ stays as it was, so the text still counts as not stored.
        const QSignalBlocker quiet(list_);
        list_->clearSelection();
        list_->setCurrentRow(shownRow_);
        return;
    }
    // Read again rather than taken from the list, so the form shows the ticket as the file has it
    // now.
    const TicketBookReading reading = LoadTicketBook(window_.folder);
    showEntry(reading.Book.find(item->data(Qt::UserRole).toInt()));
}

void MyTicketsDialog::showEntry(const BookTicket* ticket) {
    if (!ticket)
        return;
    game_->setCurrentIndex(gameIndex(ticket->Game));
    numbers_->setText(ticketNumbersText(ticket->Numbers));
    // A ticket without a starting draw shows an empty field, and one without a count of draws
    // shows 0.
    from_->setText(ticket->From ? drawNumberText(*ticket->From) : QString());
    draws_->setValue(ticket->Draws.value_or(0));
    name_->setText(ticket->Name);
    // A wheel's tickets are made of its numbers, so they stay; its draws and name may change.
    game_->setEnabled(!ticket->isWheel());
    numbers_->setReadOnly(ticket->isWheel());
    numbers_->setToolTip(ticket->isWheel()
                             ? QStringLiteral("Числата на система не се променят: тя може да бъде "
                                              "премахната и направена отново в „Системи“.")
                             : QString());
    problem_->clear();
    // Only now, with every field set, is the baseline taken; earlier, the ticket's own values
    // would look like text the player typed.
    shownRow_ = list_->currentRow();
    formFilled();
}

// Clears the choice, the numbers and the name, but leaves the game, the starting draw and the
// count of draws as they are for the next ticket.
void MyTicketsDialog::newTicket() {
    {
        const QSignalBlocker quiet(list_);
        list_->setCurrentRow(-1);
        list_->clearSelection();
    }
    // Lifts the lock that showEntry() puts on the game and numbers of a wheel; without this a new
    // ticket could not be typed after viewing one.
    game_->setEnabled(true);
    numbers_->setReadOnly(false);
    numbers_->setToolTip(QString());
    // With no source row, choosing any ticket fills the form again, even the one shown just
    // before.
    shownRow_ = -1;
    numbers_->clear();
    name_->clear();
    problem_->clear();
    formFilled();
    numbers_->setFocus();
}

// Builds a ticket from the form, for adding when `changed` is null and for changing otherwise. On
// nullopt the reason is already in problem_, so callers simply return.
std::optional<BookTicket> MyTicketsDialog::typedTicket(const BookTicket* changed) {
    BookTicket ticket;
    if (changed && changed->isWheel()) {
        // Copies the whole wheel, so its game, numbers and id stay as stored and only the starting
        // draw, count and name below are replaced.
        ticket = *changed;
    } else {
        ticket.Game = AllGames[size_t(game_->currentData().toInt())];
        const TicketReading numbers = ReadTicket(numbers_->text(), ticket.Game);
        if (!numbers.Refusal.isEmpty()) {
            problem_->setText(QStringLiteral("Числа: ") + numbers.Refusal);
            return std::nullopt;
        }
        ticket.Numbers = numbers.ticket;
    }
    const QString from = from_->text().trimmed();
    // An empty field is settled now, as the draw after the last one in this game's archive. The
    // ticket stores that draw itself, so its start does not move as later draws arrive.
    ticket.From =
        from.isEmpty() ? drawAfterLastHeld(window_.state.archive(ticket.Game)) : parseDrawNumber(from);
    if (!ticket.From) {
        problem_->setText(QStringLiteral("„") + from +
                          QStringLiteral("“ не е тираж: напишете го като 85/2026"));
        return std::nullopt;
    }
    // A count of 10 is stored as 10, while 0 is stored as no count at all.
    ticket.Draws = draws_->value() > 0 ? std::optional(draws_->value()) : std::nullopt;
    ticket.Name = name_->text().trimmed();
    ticket.Id = changed ? changed->Id : 1; // a new one gets its id from the book as it saves
    if (const QString problem = ticketProblem(ticket); !problem.isEmpty()) {
        problem_->setText(problem);
        return std::nullopt;
    }
    return ticket;
}

// The list is refilled whether or not the save succeeded, and before any message is set, because
// reload() overwrites problem_. A declined change shows its reason alone; other failures are
// introduced by words saying that nothing was written.
bool MyTicketsDialog::save(const TicketBookChange& change) {
    const SaveResult saved = SaveTicketBookChange(window_.folder, change);
    reload();
    if (!saved)
        problem_->setText(saved.Declined ? saved.Error
                                         : QStringLiteral("Нищо не е записано: ") + saved.Error);
    return bool(saved);
}

void MyTicketsDialog::addTicket() {
    std::optional<BookTicket> ticket = typedTicket(nullptr);
    if (!ticket)
        return;
    const GameArchive& archive = window_.state.archive(ticket->Game);
    if (!save([&](TicketBook& book) {
            markToldBeforeAdding(book, ticket->Game, archive);
            // The id comes from the book being saved, not from an earlier reading, so a ticket
            // added meanwhile by another program does not share it. Setting it on the outer ticket
            // also gives the closing message the right id.
            ticket->Id = book.nextId();
            book.Tickets.push_back(*ticket);
            return QString();
        }))
        return;
    // Ready for the next ticket, with the same game and draws; the one added is in view.
    newTicket();
    // Must follow newTicket(), which clears problem_.
    problem_->setText(QStringLiteral("Добавен фиш ") + ticketListLine(*ticket));
    list_->scrollToBottom();
}

// Looks the ticket up twice. The first reading tells typedTicket() whether it is a wheel; the
// second, inside the save, finds it in the book as it stands at that moment.
void MyTicketsDialog::changeTicket() {
    const QListWidgetItem* item = list_->currentItem();
    if (!item) {
        problem_->setText(QStringLiteral("Изберете фиш от списъка"));
        return;
    }
    const int id = item->data(Qt::UserRole).toInt();
    const TicketBookReading reading = LoadTicketBook(window_.folder);
    const BookTicket* changed = reading.Book.find(id);
    if (!changed) {
        // The message comes after reload(), which would otherwise wipe it.
        reload();
        problem_->setText(QStringLiteral("Фиш %1 вече не е в списъка").arg(id));
        return;
    }
    std::optional<BookTicket> ticket = typedTicket(changed);
    if (!ticket)
        return;
    // Taken before save(), whose refill drops the selection.
    const int row = list_->currentRow();
    if (!save([&](TicketBook& book) {
            for (BookTicket& kept : book.Tickets) {
                if (kept.Id == id) {
                    // The wheel as it is in the file now, with the draws and name typed.
                    if (kept.isWheel()) {
                        kept.From = ticket->From;
                        kept.Draws = ticket->Draws;
                        kept.Name = ticket->Name;
                    } else {
                        kept = *ticket;
                    }
                    return QString();
                }
            }
            // Reached when no ticket has this id any more. Empty text from a change means it was
            // made; any other text is the reason it was not.
            return QStringLiteral("фиш %1 вече не е в списъка").arg(id);
        }))
        return;
    const QSignalBlocker quiet(list_);
    // The change is made in place, so the same row is chosen again; formFilled() then takes the
    // stored text as the baseline and keeps Enter on "Промени".
    list_->setCurrentRow(row);
    formFilled();
    problem_->setText(QStringLiteral("Променен фиш ") + ticketListLine(*ticket));
}

void MyTicketsDialog::removeTicket() {
    const QListWidgetItem* item = list_->currentItem();
    if (!item) {
        problem_->setText(QStringLiteral("Изберете фиш от списъка"));
        return;
    }
    // The id is copied out now because save() refills the list, which deletes `item`.
    const int id = item->data(Qt::UserRole).toInt();
    if (MessageBox::question(this, Title, QStringLiteral("Да бъде ли премахнат %1?").arg(item->text())) !=
        QMessageBox::Yes)
        return;
    if (save([&](TicketBook& book) {
            // erase_if returns how many it removed; zero means the ticket was already gone from
            // the book.
            if (!std::erase_if(book.Tickets, [id](const BookTicket& ticket) { return ticket.Id == id; }))
                return QStringLiteral("фиш %1 вече не е в списъка").arg(id);
            return QString();
        }))
        newTicket();
}

// Gathers the text inside window_.command() and shows it afterwards, so the command has to run its
// function before returning.
void MyTicketsDialog::checkTickets() {
    QStringList shown;
    window_.command([&] {
        const TicketBookReading reading = LoadTicketBook(window_.folder);
        // A book that cannot be read ends the check. Refusals for the draw dates or prizes do not:
        // they are listed after the results.
        if (!reading.Refusal.isEmpty()) {
            shown = {reading.Refusal};
            return;
        }
        const DrawDatesReading dates = LoadDrawDates(window_.folder);
        const PrizeBookReading prizes = LoadPrizeBook(window_.folder);
        // Slots follow gameIndex(). The pointers refer to archives owned by the window's state and
        // are used only within this command.
        std::array<const GameArchive*, GameCount> archives{};
        for (GameKind game : AllGames)
            archives[size_t(gameIndex(game))] = &window_.state.archive(game);
        LineCollector lines;
        WriteTicketBookCheck(lines,
                             CheckTicketBook(reading.Book, archives, dates.Dates, prizes.Book, std::nullopt));
        shown = lines.take();
        for (const QString& refusal : {dates.Refusal, prizes.Refusal})
            if (!refusal.isEmpty())
                shown << refusal;
    });
    results_->setPlainText(shown.join(u'\n'));
}

// Closing the window or pressing Escape also ends up here in QDialog. Returning without calling
// the base method keeps the dialog open with its text.
void MyTicketsDialog::reject() {
    if (formState() != filled_ &&
        MessageBox::question(this, Title,
                             QStringLiteral("Написаното във фиша не е записано в „Моите фишове“. Да бъде ли "
                                            "затворен прозорецът без него?")) != QMessageBox::Yes)
        return;
    QDialog::reject();
}

// A child of the menu, so it lives as long as the menu whose items call it.
MyTicketsAction::MyTicketsAction(QMenu* menu, QToolBar* toolBar, UpdateWindow window)
    : QObject(menu), window_(std::move(window)) {
    addIndexedItems(menu, this);
    // "Фишове" is wider than the other labels.
    addToolCommand(toolBar, "MyTicketsButton", this, toolPicture(ToolPicture::Search), QSize(58, 36));
}

// show() returns at once, so the main window stays usable and each call opens another dialog.
void MyTicketsAction::open() {
    auto* dialog = new MyTicketsDialog(window_, window_.window);
    dialog->show();
}

} // namespace kavro::ui
