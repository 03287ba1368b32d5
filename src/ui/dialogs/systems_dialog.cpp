// SPDX-License-Identifier: GPL-3.0-or-later
// The search and the check of a guarantee run on a thread of their own so the window stays alive;
// their progress comes back as queued calls, and their result is shown once the thread has ended.
#include "ui/dialogs/systems_dialog.h"

#include "archive/counted_words.h"
#include "analysis/line_writer.h"
#include "systems/system_lines.h"
#include "ui/dialogs/error_report.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_box.h"

#include <QBoxLayout>
#include <QDir>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QThread>
#include <QToolButton>

#include <bit>

namespace kavro::ui {

namespace {

// Lets the user pick numbers on a grid, searches for a small set of tickets with the chosen
// guarantee, and offers to check, save, print or pass on what was found. start and checkGuarantee
// hand a job to run, which starts worker_; jobEnded then brings the controls back and calls
// searchEnded or checkEnded. The job writes wheel_ or check_ from the worker thread, and the UI
// thread leaves them alone as long as worker_ is set. stopAsked_ is how the UI ends a job early,
// and updateChoice enables the controls by worker_, the choice and wheel_.
constexpr int GridColumns = 10;
constexpr int DefaultSeconds = 5;
constexpr int MostSeconds = 600;

// The range goes first, because setValue clamps to the range in force; a spin box starts with 0 to
// 99.
QSpinBox* spinBox(const char* name, int lowest, int highest, int value) {
    auto* box = new QSpinBox;
    box->setObjectName(QLatin1String(name));
    box->setRange(lowest, highest);
    box->setValue(value);
    return box;
}

QPushButton* button(const char* name, const QString& caption) {
    auto* made = new QPushButton(caption);
    made->setObjectName(QLatin1String(name));
    return made;
}

QString tickets(qint64 count) { return counted(count, Noun::Ticket); }

} // namespace

// The widgets get their owner when column is installed on the dialog. checkInArchive may be empty,
// which makes its button do nothing; output and saveText are called untested and must be callable.
SystemsDialog::SystemsDialog(GameKind game, Output output, Tickets checkInArchive, SaveText saveText,
                             QWidget* parent)
    : QDialog(parent), game_(game), output_(std::move(output)), checkInArchive_(std::move(checkInArchive)),
      saveText_(std::move(saveText)) {
    const GameInfo& info = gameInfo(game);
    const int ticketSize = info.NumbersPerDrawing;
    setObjectName(QStringLiteral("SystemsDialog"));
    setWindowTitle(QStringLiteral("Системи %1").arg(gameLabel(game)));
    setAttribute(Qt::WA_DeleteOnClose);

    // A chosen number stands out from the rest of the grid at a glance.
    setStyleSheet(QStringLiteral("QToolButton:checked { background-color: #2f6fbf; color: white; }"));
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int n = 1; n <= info.HighestNumber; ++n) {
        auto* number = new QToolButton;
        number->setObjectName(QStringLiteral("SystemNumber%1").arg(n));
        number->setText(QString::number(n));
        number->setCheckable(true);
        number->setMinimumWidth(32);
        // toggled also fires for setChecked, so clearNumbers and randomNumbers refresh the count
        // and the buttons through this too.
        connect(number, &QToolButton::toggled, this, &SystemsDialog::updateChoice);
        // Ten to a row: 10 lands in row 0, column 9, and 11 in row 1, column 0.
        grid->addWidget(number, (n - 1) / GridColumns, (n - 1) % GridColumns);
        numbers_.push_back(number);
    }
    auto* clear = button("SystemsClear", QStringLiteral("Изчисти"));
    auto* random = button("SystemsRandom", QStringLiteral("Случайни"));
    randomCount_ = spinBox("SystemsRandomCount", ticketSize + 1, info.HighestNumber, ticketSize + 4);
    connect(clear, &QPushButton::clicked, this, &SystemsDialog::clearNumbers);
    connect(random, &QPushButton::clicked, this, &SystemsDialog::randomNumbers);
    auto* picking = new QHBoxLayout;
    picking->addWidget(clear);
    picking->addWidget(random);
    picking->addWidget(randomCount_);
    picking->addStretch();

    guarantee_ = spinBox("GuaranteeBox", 2, ticketSize, 3);
    drawn_ = spinBox("DrawnBox", 2, ticketSize, 3);
    seconds_ = spinBox("SecondsBox", 1, MostSeconds, DefaultSeconds);
    seconds_->setSuffix(QStringLiteral(" с"));
    // T never exceeds P.
    connect(guarantee_, &QSpinBox::valueChanged, this, [this](int t) { drawn_->setMinimum(t); });
    // Raising the minimum lifts the value too: with drawn_ at 3, setting guarantee_ to 5 makes it
    // 5. The connection above reports later changes, so the starting guarantee is applied here by
    // hand.
    drawn_->setMinimum(guarantee_->value());
    auto* promise = new QHBoxLayout;
    promise->addWidget(guarantee_);
    promise->addWidget(new QLabel(QStringLiteral("ако")));
    promise->addWidget(drawn_);
    promise->addStretch();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Гаранция:"), promise);
    form->addRow(QStringLiteral("Време за търсене:"), seconds_);

    choice_ = new QLabel;
    choice_->setObjectName(QStringLiteral("SystemsChoice"));
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("SystemsStatus"));
    status_->setWordWrap(true);
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("SystemsProgress"));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    start_ = button("SystemsStart", QStringLiteral("Изчисли"));
    start_->setDefault(true);
    stop_ = button("SystemsStop", QStringLiteral("Спри"));
    stop_->setEnabled(false);
    auto* close = button("SystemsClose", QStringLiteral("Затвори"));
    connect(start_, &QPushButton::clicked, this, &SystemsDialog::start);
    connect(stop_, &QPushButton::clicked, this, &SystemsDialog::stop);
    connect(close, &QPushButton::clicked, this, &SystemsDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(start_);
    buttons->addWidget(stop_);
    buttons->addWidget(close);

    result_ = new QPlainTextEdit;
    result_->setObjectName(QStringLiteral("SystemsResult"));
    result_->setReadOnly(true);
    result_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    result_->setMinimumHeight(160);
    auto* resultRow = new QHBoxLayout;
    const struct {
        const char* name;
        QString caption;
        void (SystemsDialog::*slot)();
    } actions[] = {
        {"SystemsSaveText", QStringLiteral("Запиши..."), &SystemsDialog::saveText},
        {"SystemsSaveCsv", QStringLiteral("Запиши CSV..."), &SystemsDialog::saveCsv},
        {"SystemsPrint", QStringLiteral("Печат..."), &SystemsDialog::print},
        {"SystemsCheck", QStringLiteral("Провери гаранцията"), &SystemsDialog::checkGuarantee},
    };
    for (const auto& action : actions) {
        QPushButton* made = button(action.name, action.caption);
        connect(made, &QPushButton::clicked, this, action.slot);
        resultRow->addWidget(made);
        resultButtons_.push_back(made);
    }
    QPushButton* archive = button("SystemsArchiveCheck", QStringLiteral("Провери в архива"));
    connect(archive, &QPushButton::clicked, this, [this] {
        if (checkInArchive_)
            checkInArchive_(wheel_.tickets);
    });
    resultRow->addWidget(archive);
    resultButtons_.push_back(archive);
    bookButton_ = button("SystemsAddToBook", QStringLiteral("Добави към моите фишове"));
    connect(bookButton_, &QPushButton::clicked, this, [this] {
        if (addToBook_)
            addToBook_(wheel_.tickets);
    });
    bookButton_->hide();
    resultRow->addWidget(bookButton_);
    resultButtons_.push_back(bookButton_);
    resultRow->addStretch();

    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(
        QStringLiteral("Изберете от %1 до %2 числа:").arg(ticketSize + 1).arg(info.HighestNumber)));
    column->addLayout(grid);
    column->addLayout(picking);
    column->addWidget(choice_);
    column->addLayout(form);
    column->addWidget(progress_);
    column->addWidget(status_);
    column->addLayout(buttons);
    column->addWidget(result_, 1);
    column->addLayout(resultRow);
    // Last, because it touches the grid, choice_, start_ and resultButtons_, which must exist by
    // now.
    updateChoice();
}

// A running job uses this object, so the thread must end before the members go. The stop is asked
// for first, to cut the wait short.
SystemsDialog::~SystemsDialog() {
    if (worker_) {
        stopAsked_ = true;
        worker_->wait();
    }
}

void SystemsDialog::setTicketBook(Tickets add) {
    addToBook_ = std::move(add);
    bookButton_->setVisible(bool(addToBook_));
}

// Bit n stands for number n, and numbers_[0] is number 1, hence the i + 1: ticking 1, 2 and 7
// gives 2 + 4 + 128 = 134.
quint64 SystemsDialog::chosenNumbers() const {
    quint64 chosen = 0;
    for (size_t i = 0; i < numbers_.size(); ++i)
        if (numbers_[i]->isChecked())
            chosen |= quint64(1) << (i + 1);
    return chosen;
}

void SystemsDialog::updateChoice() {
    const int count = std::popcount(chosenNumbers());
    const bool idle = worker_ == nullptr;
    for (QToolButton* number : numbers_)
        number->setEnabled(idle);
    choice_->setText(QStringLiteral("Избрани: ") + counted(count, Noun::Number));
    // With 6 numbers per drawing, 6 ticked leave the button off and 7 turn it on.
    start_->setEnabled(idle && count > gameInfo(game_).NumbersPerDrawing);
    // idle is tested first, so wheel_ is not read while a search is writing it.
    for (QPushButton* action : resultButtons_)
        action->setEnabled(idle && !wheel_.tickets.empty());
}

void SystemsDialog::clearNumbers() {
    for (QToolButton* number : numbers_)
        number->setChecked(false);
}

void SystemsDialog::randomNumbers() {
    if (worker_)
        return;
    clearNumbers();
    // A copy of the pointers: each number drawn is taken out of it, so none can be drawn twice.
    std::vector<QToolButton*> left = numbers_;
    for (int i = 0; i < randomCount_->value() && !left.empty(); ++i) {
        const size_t pick = QRandomGenerator::global()->bounded(quint32(left.size()));
        left[pick]->setChecked(true);
        left.erase(left.begin() + qsizetype(pick));
    }
}

// worker_ must be null on entry; the callers see to that. ended is the member jobEnded calls once
// the thread is over.
void SystemsDialog::run(std::function<void()> job, void (SystemsDialog::*ended)()) {
    // Cleared before the thread starts, or a stop from the last job would end this one at its
    // first report.
    stopAsked_ = false;
    ended_ = ended;
    worker_ = QThread::create(std::move(job));
    // Connected before start so that the signal cannot be missed. The dialog lives in the UI
    // thread, so jobEnded runs there, as a queued call.
    connect(worker_, &QThread::finished, this, &SystemsDialog::jobEnded);
    progress_->setValue(0);
    progress_->resetFormat();
    stop_->setEnabled(true);
    guarantee_->setEnabled(false);
    drawn_->setEnabled(false);
    seconds_->setEnabled(false);
    worker_->start();
    updateChoice();
}

// Reached by the finished signal or straight from reject; after the latter, the queued signal
// finds worker_ null.
void SystemsDialog::jobEnded() {
    if (!worker_) // already ended by closing the dialog
        return;
    // finished is emitted just before the thread has ended, and a QThread must not be destroyed
    // while it runs.
    worker_->wait();
    worker_->deleteLater();
    // Cleared before updateChoice, which takes a null worker_ to mean idle.
    worker_ = nullptr;
    stop_->setEnabled(false);
    guarantee_->setEnabled(true);
    drawn_->setEnabled(true);
    seconds_->setEnabled(true);
    (this->*ended_)();
    updateChoice();
}

void SystemsDialog::start() {
    if (worker_)
        return;
    const quint64 chosen = chosenNumbers();
    shape_ = {std::popcount(chosen), gameInfo(game_).NumbersPerDrawing, guarantee_->value(), drawn_->value()};
    const QString error = wheelShapeError(shape_);
    if (!error.isEmpty()) {
        status_->setText(error);
        return;
    }
    // Kept for checkGuarantee, since the grid can be changed once the search is over.
    chosen_ = chosen;
    const SearchLimits limits{double(seconds_->value()), 0};
    status_->setText(QStringLiteral("Търсене..."));
    run(
        [this, chosen, limits] {
            // Runs in the worker thread and assigns wheel_ there; returning false from the
            // callback asks the search to stop.
            wheel_ = MakeWheel(chosen, shape_.ticketSize, shape_.guarantee, shape_.drawn, limits,
                               [this](const SearchProgress& progress) {
                                   // Widgets may be touched from the UI thread alone, so the
                                   // report is copied into a call queued there.
                                   QMetaObject::invokeMethod(
                                       this, [this, progress] { showProgress(progress); },
                                       Qt::QueuedConnection);
                                   return !stopAsked_;
                               });
        },
        &SystemsDialog::searchEnded);
}

// Sets the flag and returns; the job reads it at its next report, and the controls change in
// jobEnded.
void SystemsDialog::stop() { stopAsked_ = true; }

void SystemsDialog::showProgress(const SearchProgress& progress) {
    // Reports still queued when reject ends the job arrive with worker_ null and must not
    // overwrite the final status.
    if (!worker_)
        return;
    const double left = std::max(0.0, progress.seconds - progress.elapsed);
    // At 2 of 5 seconds the bar stands at 40 with 3 seconds left; past the limit both are clamped,
    // to 100 and 0. The 1.0 keeps a zero limit from dividing.
    progress_->setValue(std::min(100, int(100 * progress.elapsed / std::max(1.0, progress.seconds))));
    progress_->setFormat(QStringLiteral("%1 · остават %2 с").arg(tickets(progress.bestSize)).arg(int(left + 0.5)));
    status_->setText(QStringLiteral("Най-малко до момента: %1").arg(tickets(progress.bestSize)));
}

void SystemsDialog::searchEnded() {
    const QString found = tickets(qint64(wheel_.tickets.size()));
    if (stopAsked_) {
        // The bar stays where the search was stopped.
        progress_->setFormat(QStringLiteral("Спряно при %p%"));
        status_->setText(QStringLiteral("Спряно преди края. Най-доброто дотук: %1.").arg(found));
    } else {
        progress_->setValue(100);
        status_->setText(QStringLiteral("Намерени: %1").arg(found));
    }
    QStringList lines = collectLines(&WriteWheelHeading, shape_, wheel_.tickets.size(), wheel_.smallest);
    lines << QString() << collectLines(&WriteNumberedTickets, std::span<const NumberMask>(wheel_.tickets));
    result_->setPlainText(lines.join(u'\n'));
    output_(collectLines(&WriteWheelLines, wheel_, shape_));
}

void SystemsDialog::checkGuarantee() {
    if (worker_ || wheel_.tickets.empty())
        return;
    status_->setText(QStringLiteral("Проверка на гаранцията..."));
    run(
        [this] {
            // check_ is written in the worker thread; checkEnded reads it after the thread is
            // over.
            check_ = CheckCovering(wheel_.tickets, chosen_, shape_.guarantee, shape_.drawn, 0,
                                   [this](const CheckProgress& progress) {
                                       QMetaObject::invokeMethod(
                                           this,
                                           [this, progress] {
                                               showCheckProgress(progress.checked, progress.subsets);
                                           },
                                           Qt::QueuedConnection);
                                       return !stopAsked_;
                                   });
        },
        &SystemsDialog::checkEnded);
}

void SystemsDialog::showCheckProgress(quint64 checked, quint64 subsets) {
    // Multiplied before the integer division: 30 of 120 gives 25, where 30 / 120 first would give
    // 0.
    if (worker_ && subsets > 0)
        progress_->setValue(int(100 * checked / subsets));
}

void SystemsDialog::checkEnded() {
    // Goes by the check's own stopped flag, where searchEnded goes by stopAsked_.
    if (check_.stopped) {
        progress_->setFormat(QStringLiteral("Спряно при %p%"));
        status_->setText(QStringLiteral("Проверката е спряна преди края."));
    } else {
        progress_->setValue(100);
        status_->setText(check_.holds() ? QStringLiteral("Гаранцията е изпълнена.")
                                        : QStringLiteral("Гаранцията не е изпълнена."));
    }
    // Appended under the tickets, so repeated checks pile up until the next search replaces the
    // text.
    result_->appendPlainText(QString());
    result_->appendPlainText(
        collectLines(&WriteCoveringCheckLines, check_, shape_.guarantee, shape_.drawn, shape_.numbers).join(u'\n'));
}

// Shared by both save commands. An empty path means there is nowhere to save to and ends it
// quietly; saveText_ returns an error text, empty on success.
void SystemsDialog::saveLines(const QString& caption, const QString& suggested, const QString& filter,
                              const QStringList& lines) {
    const QString path = FileDialog::saveFile(this, caption, QDir::home().filePath(suggested), filter);
    if (path.isEmpty())
        return;
    const QString error = saveText_(lines.join(u'\n'), path);
    if (!error.isEmpty())
        MessageBox::critical(this, windowTitle(),
                             errorReportText(QStringLiteral("Файлът %1 не можа да бъде записан: %2")
                                                 .arg(QDir::toNativeSeparators(path), error)));
}

// The text is a ticket file: the ticket check and the guarantee check read it back.
void SystemsDialog::saveText() {
    saveLines(QStringLiteral("Запиши системата"), QStringLiteral("система.txt"),
              QStringLiteral("Текстови файлове (*.txt);;Всички файлове (*)"),
              collectLines(&WriteWheelLines, wheel_, shape_));
}

void SystemsDialog::saveCsv() {
    saveLines(QStringLiteral("Запиши системата като CSV"), QStringLiteral("система.csv"),
              QStringLiteral("CSV файлове (*.csv);;Всички файлове (*)"),
              collectLines(&WriteTicketsCsv, std::span<const NumberMask>(wheel_.tickets), shape_.ticketSize));
}

// Prints the box as it stands, with any check reports added below the tickets.
void SystemsDialog::print() {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        result_->print(&printer);
}

void SystemsDialog::reject() {
    // Closing while a search or a check runs stops it; the result it has then is still shown.
    if (worker_) {
        stopAsked_ = true;
        // The UI thread blocks here, which cannot deadlock: the job's reports are queued and do
        // not wait for it.
        worker_->wait();
        // Called directly, because the queued finished signal would come after the dialog has
        // closed.
        jobEnded();
    }
    QDialog::reject();
}

} // namespace kavro::ui
