// SPDX-License-Identifier: GPL-3.0-or-later
// The ticket dialog edits the book in the archive folder at once, change by change, through the same
// locked save as kavro-cli, so that a second program on the folder loses nothing.
#include "ui/shell/my_tickets.h"

#include "analysis/ticket_check.h"
#include "analysis/ticket_results.h"
#include "ui/commands/command_index.h"
#include "ui/dialogs/message_box.h"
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
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace kavro::ui {

namespace {

const QString Title = QStringLiteral("Моите фишове");

} // namespace

MyTicketsDialog::MyTicketsDialog(UpdateWindow window, QWidget* parent)
    : QDialog(parent), window_(std::move(window)) {
    setObjectName(QStringLiteral("MyTicketsDialog"));
    setWindowTitle(Title);
    setAttribute(Qt::WA_DeleteOnClose);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("TicketList"));
    game_ = new QComboBox(this);
    game_->setObjectName(QStringLiteral("TicketGame"));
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
    draws_->setRange(0, MostTicketDraws);
    draws_->setSpecialValueText(QStringLiteral("без край"));
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("TicketName"));
    name_->setMaxLength(LongestTicketName);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("TicketProblem"));
    problem_->setWordWrap(true);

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
    } commands[] = {
        {"AddTicketButton", QStringLiteral("Добави"), &MyTicketsDialog::addTicket},
        {"ChangeTicketButton", QStringLiteral("Промени"), &MyTicketsDialog::changeTicket},
        {"RemoveTicketButton", QStringLiteral("Премахни"), &MyTicketsDialog::removeTicket},
        {"CheckTicketsButton", QStringLiteral("Провери"), &MyTicketsDialog::checkTickets},
    };
    for (const auto& command : commands) {
        auto* button = new QPushButton(command.caption, this);
        button->setObjectName(QLatin1String(command.name));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, command.handler);
        buttons->addWidget(button);
    }
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addWidget(list_);
    column->addLayout(form);
    column->addWidget(problem_);
    column->addLayout(buttons);
    column->addWidget(close);
    connect(list_, &QListWidget::currentRowChanged, this, &MyTicketsDialog::showSelected);
    reload();
}

void MyTicketsDialog::reload() {
    const TicketBookReading reading = LoadTicketBook(window_.folder);
    list_->clear();
    for (const BookTicket& ticket : reading.Book.Tickets) {
        auto* item = new QListWidgetItem(ticketListLine(ticket), list_);
        item->setData(Qt::UserRole, ticket.Id);
    }
    problem_->setText(reading.Refusal);
}

void MyTicketsDialog::showSelected() {
    const QListWidgetItem* item = list_->currentItem();
    if (!item)
        return;
    const TicketBookReading reading = LoadTicketBook(window_.folder);
    const BookTicket* ticket = reading.Book.find(item->data(Qt::UserRole).toInt());
    if (!ticket)
        return;
    game_->setCurrentIndex(gameIndex(ticket->Game));
    numbers_->setText(ticketNumbersText(ticket->Numbers));
    from_->setText(ticket->From ? drawNumberText(*ticket->From) : QString());
    draws_->setValue(ticket->Draws.value_or(0));
    name_->setText(ticket->Name);
}

std::optional<BookTicket> MyTicketsDialog::typedTicket() {
    BookTicket ticket;
    ticket.Game = AllGames[size_t(game_->currentData().toInt())];
    const TicketReading numbers = ReadTicket(numbers_->text(), ticket.Game);
    if (!numbers.error.isEmpty()) {
        problem_->setText(QStringLiteral("Числа: ") + numbers.error);
        return std::nullopt;
    }
    ticket.Numbers = numbers.ticket;
    const QString from = from_->text().trimmed();
    ticket.From = from.isEmpty() ? drawAfterLastHeld(window_.state.archive(ticket.Game)) : parseDrawNumber(from);
    if (!ticket.From) {
        problem_->setText(QStringLiteral("„%1“ не е тираж: напишете го като 85/2026").arg(from));
        return std::nullopt;
    }
    if (draws_->value() > 0)
        ticket.Draws = draws_->value();
    ticket.Name = name_->text().trimmed();
    if (const QString problem = ticketProblem(ticket); !problem.isEmpty()) {
        problem_->setText(problem);
        return std::nullopt;
    }
    return ticket;
}

void MyTicketsDialog::save(const TicketBookChange& change) {
    const SaveResult saved = SaveTicketBookChange(window_.folder, change);
    reload();
    if (!saved)
        problem_->setText(saved.Declined ? saved.Error : QStringLiteral("Нищо не е записано: ") + saved.Error);
}

void MyTicketsDialog::addTicket() {
    std::optional<BookTicket> ticket = typedTicket();
    if (!ticket)
        return;
    save([&](TicketBook& book) {
        ticket->Id = book.nextId();
        book.Tickets.push_back(*ticket);
        return QString();
    });
    list_->setCurrentRow(list_->count() - 1);
}

void MyTicketsDialog::changeTicket() {
    const QListWidgetItem* item = list_->currentItem();
    if (!item) {
        problem_->setText(QStringLiteral("Изберете фиш от списъка"));
        return;
    }
    const int id = item->data(Qt::UserRole).toInt();
    std::optional<BookTicket> ticket = typedTicket();
    if (!ticket)
        return;
    const int row = list_->currentRow();
    save([&](TicketBook& book) {
        for (BookTicket& kept : book.Tickets) {
            if (kept.Id == id) {
                ticket->Id = id;
                kept = *ticket;
                return QString();
            }
        }
        return QStringLiteral("фиш %1 вече не е в списъка").arg(id);
    });
    list_->setCurrentRow(row);
}

void MyTicketsDialog::removeTicket() {
    const QListWidgetItem* item = list_->currentItem();
    if (!item) {
        problem_->setText(QStringLiteral("Изберете фиш от списъка"));
        return;
    }
    const int id = item->data(Qt::UserRole).toInt();
    if (MessageBox::question(this, Title, QStringLiteral("Да бъде ли премахнат %1?").arg(item->text())) !=
        QMessageBox::Yes)
        return;
    save([&](TicketBook& book) {
        if (!std::erase_if(book.Tickets, [id](const BookTicket& ticket) { return ticket.Id == id; }))
            return QStringLiteral("фиш %1 вече не е в списъка").arg(id);
        return QString();
    });
}

void MyTicketsDialog::checkTickets() {
    window_.command([&] {
        const TicketBookReading reading = LoadTicketBook(window_.folder);
        if (!reading.Refusal.isEmpty()) {
            window_.showOutput({reading.Refusal});
            return;
        }
        const DrawDatesReading dates = LoadDrawDates(window_.folder);
        const PrizeBookReading prizes = LoadPrizeBook(window_.folder);
        std::array<const GameArchive*, GameCount> archives{};
        for (GameKind game : AllGames)
            archives[size_t(gameIndex(game))] = &window_.state.archive(game);
        LineCollector lines;
        WriteTicketBookCheck(lines, CheckTicketBook(reading.Book, archives, dates.Dates, prizes.Book, std::nullopt));
        QStringList shown = lines.take();
        for (const QString& refusal : {dates.Refusal, prizes.Refusal})
            if (!refusal.isEmpty())
                shown << refusal;
        window_.showOutput(shown);
    });
}

MyTicketsAction::MyTicketsAction(QMenu* menu, QToolBar* toolBar, UpdateWindow window)
    : QObject(menu), window_(std::move(window)) {
    addIndexedItems(menu, this);
    // "Фишове" is wider than the other labels.
    addToolCommand(toolBar, "MyTicketsButton", this, toolPicture(ToolPicture::Search), QSize(58, 36));
}

void MyTicketsAction::open() {
    auto* dialog = new MyTicketsDialog(window_, window_.window);
    dialog->show();
}

} // namespace kavro::ui
