// The search runs on a thread of its own so the window stays alive; its progress comes back as
// queued calls, and its result is shown once the thread has ended.
#include "ui/systems_dialog.h"

#include "analysis/line_writer.h"
#include "archive/counted_words.h"
#include "systems/system_lines.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QToolButton>

#include <bit>

namespace kavro::ui {

namespace {

// Gathers a set of numbers and a promise from the controls, has MakeWheel search for tickets on a
// worker thread and hands the result to output_ as lines. A non-null worker_ means a search is
// running: start() sets it, searchEnded() clears it, and the controls are enabled or disabled to
// match. While it is set, wheel_ belongs to the worker, and shape_ must not change. The window
// steers the search only through stopAsked_, which the worker reads at each progress report.
constexpr int GridColumns = 10;
constexpr int DefaultSeconds = 5;
constexpr int MostSeconds = 600;

QSpinBox* spinBox(const char* name, int lowest, int highest, int value) {
    auto* box = new QSpinBox;
    box->setObjectName(QLatin1String(name));
    box->setRange(lowest, highest);
    box->setValue(value);
    return box;
}

} // namespace

SystemsDialog::SystemsDialog(GameKind game, Output output, QWidget* parent)
    : QDialog(parent), game_(game), output_(std::move(output)) {
    const GameInfo& info = gameInfo(game);
    const int ticketSize = info.NumbersPerDrawing;
    setObjectName(QStringLiteral("SystemsDialog"));
    setWindowTitle(QStringLiteral("Системи %1").arg(gameLabel(game)));
    // Closing destroys the dialog, so it must be created with new and not used by its caller
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    // A chosen number stands out from the rest of the grid at a glance.
    setStyleSheet(QStringLiteral("QToolButton:checked { background-color: #2f6fbf; color: white; }"));
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    for (int n = 1; n <= info.HighestNumber; ++n) {
        auto* button = new QToolButton;
        button->setObjectName(QStringLiteral("SystemNumber%1").arg(n));
        button->setText(QString::number(n));
        button->setCheckable(true);
        button->setMinimumWidth(32);
        connect(button, &QToolButton::toggled, this, &SystemsDialog::updateChoice);
        // Ten to a row: 23 lands in row 2, column 2, both counted from 0.
        grid->addWidget(button, (n - 1) / GridColumns, (n - 1) % GridColumns);
        numbers_.push_back(button);
    }

    guarantee_ = spinBox("GuaranteeBox", 2, ticketSize, 3);
    drawn_ = spinBox("DrawnBox", 2, ticketSize, 3);
    seconds_ = spinBox("SecondsBox", 1, MostSeconds, DefaultSeconds);
    seconds_->setSuffix(QStringLiteral(" с"));
    // T never exceeds P.
    connect(guarantee_, &QSpinBox::valueChanged, this, [this](int t) { drawn_->setMinimum(t); });
    // The box got its 3 before the connection was made, so the first minimum is set by hand.
    // Later, raising the guarantee to 4 also lifts a drawn count of 3 to 4, while lowering it
    // leaves that count alone.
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
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("SystemsProgress"));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    start_ = new QPushButton(QStringLiteral("Изчисли"));
    start_->setObjectName(QStringLiteral("SystemsStart"));
    start_->setDefault(true);
    stop_ = new QPushButton(QStringLiteral("Спри"));
    stop_->setObjectName(QStringLiteral("SystemsStop"));
    stop_->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("Затвори"));
    close->setObjectName(QStringLiteral("SystemsClose"));
    connect(start_, &QPushButton::clicked, this, &SystemsDialog::start);
    connect(stop_, &QPushButton::clicked, this, &SystemsDialog::stop);
    connect(close, &QPushButton::clicked, this, &SystemsDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(start_);
    buttons->addWidget(stop_);
    buttons->addWidget(close);

    auto* column = new QVBoxLayout(this);
    column->addWidget(
        new QLabel(QStringLiteral("Изберете от %1 до %2 числа:").arg(ticketSize + 1).arg(MostWheelNumbers)));
    column->addLayout(grid);
    column->addWidget(choice_);
    column->addLayout(form);
    column->addWidget(progress_);
    column->addWidget(status_);
    column->addLayout(buttons);
    // Must come after choice_ and start_ exist, since it writes to both.
    updateChoice();
}

// Covers destruction without reject(), as by a parent: the worker uses members of this object, so
// it has to end before they go. The result is dropped and output_ is not called.
SystemsDialog::~SystemsDialog() {
    if (worker_) {
        stopAsked_ = true;
        worker_->wait();
    }
}

// Number n becomes bit n, and bit 0 stays clear: 1, 3 and 5 give 2 + 8 + 32 = 42. This relies on
// numbers_ being in ascending order from 1, and on no number above 63.
quint64 SystemsDialog::chosenNumbers() const {
    quint64 chosen = 0;
    for (size_t i = 0; i < numbers_.size(); ++i)
        if (numbers_[i]->isChecked())
            chosen |= quint64(1) << (i + 1);
    return chosen;
}

// Reads worker_, so start() and searchEnded() call it only after changing that pointer.
void SystemsDialog::updateChoice() {
    const int count = std::popcount(chosenNumbers());
    // No more than a wheel can take: the rest of the grid waits until a number is let go.
    for (QToolButton* button : numbers_)
        button->setEnabled(worker_ == nullptr && (button->isChecked() || count < MostWheelNumbers));
    choice_->setText(QStringLiteral("Избрани: ") + counted(count, Noun::Number));
    start_->setEnabled(worker_ == nullptr && count > gameInfo(game_).NumbersPerDrawing);
}

void SystemsDialog::start() {
    if (worker_)
        return;
    const quint64 chosen = chosenNumbers();
    // The choice and shape are read from the widgets here, on the window's thread, because the
    // worker may not touch widgets. A shape that is refused leaves worker_ null and the controls
    // as they were.
    shape_ = {std::popcount(chosen), gameInfo(game_).NumbersPerDrawing, guarantee_->value(), drawn_->value()};
    if (!wheelShapeError(shape_).isEmpty())
        return;
    const SearchLimits limits{double(seconds_->value()), 0};
    // An earlier stop leaves the flag set, which would make the new search's first progress report
    // answer false.
    stopAsked_ = false;
    worker_ = QThread::create([this, chosen, limits] {
        wheel_ = MakeWheel(chosen, shape_.ticketSize, shape_.guarantee, shape_.drawn, limits,
                           [this](const SearchProgress& progress) {
                               // The progress is copied, as the reference may not outlive this
                               // callback, and showProgress() runs on the dialog's thread.
                               QMetaObject::invokeMethod(
                                   this, [this, progress] { showProgress(progress); }, Qt::QueuedConnection);
                               return !stopAsked_;
                           });
    });
    connect(worker_, &QThread::finished, this, &SystemsDialog::searchEnded);
    status_->setText(QStringLiteral("Търсене..."));
    progress_->setValue(0);
    stop_->setEnabled(true);
    guarantee_->setEnabled(false);
    drawn_->setEnabled(false);
    seconds_->setEnabled(false);
    worker_->start();
    updateChoice();
}

// Only raises the flag; worker_ stays set until searchEnded(), which shows what the stopped search
// has found.
void SystemsDialog::stop() { stopAsked_ = true; }

void SystemsDialog::showProgress(const SearchProgress& progress) {
    // Reports still queued when reject() ended the search would otherwise overwrite the final
    // status.
    if (!worker_)
        return;
    // The seconds box is disabled during a search, so it still holds the limit given to it. With 5
    // seconds, an elapsed 2 shows 40, and 6 would give 120 but is held at 100.
    progress_->setValue(std::min(100, int(100 * progress.elapsed / std::max(1, seconds_->value()))));
    status_->setText(QStringLiteral("Най-малко до момента: ") + counted(progress.bestSize, Noun::Ticket));
}

void SystemsDialog::searchEnded() {
    if (!worker_) // already ended by closing the dialog
        return;
    // The finished signal is sent from the thread just before it ends; waiting makes it certain
    // that wheel_ is complete and the thread object can be deleted.
    worker_->wait();
    worker_->deleteLater();
    worker_ = nullptr;
    progress_->setValue(100);
    status_->setText(QStringLiteral("Намерени: ") + counted(qint64(wheel_.tickets.size()), Noun::Ticket));
    stop_->setEnabled(false);
    guarantee_->setEnabled(true);
    drawn_->setEnabled(true);
    seconds_->setEnabled(true);
    updateChoice();
    output_(collectLines(&WriteWheelLines, wheel_, shape_));
}

void SystemsDialog::reject() {
    // Closing while the search runs stops it; the result it has then is still shown.
    if (worker_) {
        stopAsked_ = true;
        worker_->wait();
        // Called directly because the finished signal arrives through the event loop, perhaps
        // after the dialog is gone. If it does still arrive, the null worker_ turns it away.
        searchEnded();
    }
    QDialog::reject();
}

} // namespace kavro::ui
