// SPDX-License-Identifier: GPL-3.0-or-later
// The filters are typed as kavro-cli takes them: a range "A-B" (or one value), numbers separated by
// commas or blanks; an empty field filters nothing.
#include "ui/dialogs/generator_dialog.h"

#include "archive/ticket_pattern.h"
#include "base/counted_words.h"
#include "base/decimal_text.h"
#include "base/line_writer.h"
#include "systems/system_lines.h"
#include "ui/dialogs/background_job.h"
#include "ui/dialogs/message_box.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

#include <random>

namespace kavro::ui {

namespace {

// The spin box enforces this limit, so the count taken in generate() lies between 1 and 1000
// without a check there.
constexpr int MostTickets = 1000;

// The edit has no parent yet; it gets one when the form holding it is put into the dialog's
// layout.
QLineEdit* field(const char* name, const QString& hint) {
    auto* edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setPlaceholderText(hint);
    return edit;
}

} // namespace

GeneratorDialog::GeneratorDialog(GameKind game, Output output, QWidget* parent)
    : QDialog(parent), game_(game), output_(std::move(output)), job_(new BackgroundJob(this)) {
    setObjectName(QStringLiteral("GeneratorDialog"));
    setWindowTitle(QStringLiteral("Генератор %1").arg(gameLabel(game)));
    // The dialog deletes itself once closed, so it has to be created with new and callers must not
    // rely on the pointer afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    count_ = new QSpinBox;
    count_->setObjectName(QStringLiteral("GeneratorCount"));
    count_->setRange(1, MostTickets);
    count_->setValue(5);
    const QString range = QStringLiteral("от-до, напр. 2-4");
    odd_ = field("GeneratorOdd", range);
    low_ = field("GeneratorLow", range);
    sum_ = field("GeneratorSum", range);
    consecutive_ = field("GeneratorConsecutive", range);
    include_ = field("GeneratorInclude", QStringLiteral("числа, напр. 7, 13"));
    exclude_ = field("GeneratorExclude", QStringLiteral("числа, напр. 1, 2"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Брой фишове:"), count_);
    form->addRow(QStringLiteral("Нечетни числа:"), odd_);
    form->addRow(QStringLiteral("Ниски числа (до %1):").arg(lowNumberLimit(gameInfo(game))), low_);
    form->addRow(QStringLiteral("Сума:"), sum_);
    form->addRow(QStringLiteral("Съседни двойки:"), consecutive_);
    form->addRow(QStringLiteral("С числата:"), include_);
    form->addRow(QStringLiteral("Без числата:"), exclude_);
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("GeneratorProgress"));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("GeneratorStatus"));
    status_->setWordWrap(true);
    start_ = new QPushButton(QStringLiteral("Генерирай"));
    start_->setObjectName(QStringLiteral("GeneratorStart"));
    // As the default button it also answers Enter pressed in one of the fields.
    start_->setDefault(true);
    stop_ = new QPushButton(QStringLiteral("Спри"));
    stop_->setObjectName(QStringLiteral("GeneratorStop"));
    stop_->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("Затвори"));
    connect(start_, &QPushButton::clicked, this, &GeneratorDialog::generate);
    connect(stop_, &QPushButton::clicked, this, &GeneratorDialog::stop);
    connect(close, &QPushButton::clicked, this, &GeneratorDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(start_);
    buttons->addWidget(stop_);
    buttons->addWidget(close);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(progress_);
    column->addWidget(status_);
    column->addLayout(buttons);
}

// The job writes the dialog's members, so it is stopped before they go.
GeneratorDialog::~GeneratorDialog() { job_->abandon(); }

// Reads the four ranges, then the two number lists, then checks them against each other and the
// game. The first problem shows a message and returns nullopt, so generate() stops before anything
// is locked or started.
std::optional<TicketFilters> GeneratorDialog::readFilters() {
    const QString title = windowTitle();
    TicketFilters filters;
    // Each edit is paired with the member it fills, so one loop parses all four; a field left
    // blank never touches its member.
    const std::pair<QLineEdit*, std::optional<FilterRange> TicketFilters::*> ranges[] = {
        {odd_, &TicketFilters::odd},
        {low_, &TicketFilters::low},
        {sum_, &TicketFilters::sum},
        {consecutive_, &TicketFilters::consecutive},
    };
    // Accepts "3" and " 2 - 4 ", but not "2-" or "-4". At most four digits are taken, so toInt
    // can't overflow.
    static const QRegularExpression rangeForm(QStringLiteral("^\\s*(\\d{1,4})\\s*(?:-\\s*(\\d{1,4})\\s*)?$"));
    for (const auto& [edit, member] : ranges) {
        if (edit->text().trimmed().isEmpty())
            continue;
        const QRegularExpressionMatch match = rangeForm.match(edit->text());
        if (!match.hasMatch()) {
            MessageBox::critical(this, title, QStringLiteral("„%1“ не е обхват от-до.").arg(edit->text()));
            return std::nullopt;
        }
        const int lowest = match.captured(1).toInt();
        // A single value is a range with equal ends: "3" gives 3 to 3. The order of the ends isn't
        // compared here, so "4-2" passes this step.
        const int highest = match.captured(2).isEmpty() ? lowest : match.captured(2).toInt();
        filters.*member = FilterRange{lowest, highest};
    }
    for (const auto& [edit, member] :
         {std::pair{include_, &TicketFilters::include}, std::pair{exclude_, &TicketFilters::exclude}}) {
        // A run of commas and blanks counts as one separator and empty parts are skipped: "7, 13"
        // gives "7" and "13", and a blank field adds nothing.
        for (const QString& part :
             edit->text().split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts)) {
            const std::optional<qint32> number = TextToInteger(part);
            // This has to come before the shift below, which needs a number within the game's
            // range.
            if (!number || *number < 1 || *number > gameInfo(game_).HighestNumber) {
                MessageBox::critical(this, title,
                                     QStringLiteral("„%1“ не е число от 1 до %2.")
                                         .arg(part)
                                         .arg(gameInfo(game_).HighestNumber));
                return std::nullopt;
            }
            // Number n is bit n, so 7 and 13 give 128 + 8192 = 8320, and a number typed twice sets
            // the same bit. The 1 is converted first so that the shift is done in the mask's type;
            // as a 32-bit int it could not reach 49.
            filters.*member |= NumberMask(1) << *number;
        }
    }
    if (filters.include & filters.exclude) {
        MessageBox::critical(this, title, QStringLiteral("Едно число не може да е едновременно с и без."));
        return std::nullopt;
    }
    // Only whether there is an error matters here; the user sees the general text below, not the
    // returned one.
    if (!ticketFiltersError(filters, game_).isEmpty()) {
        MessageBox::critical(
            this, title,
            QStringLiteral("Филтрите не са възможни: фишът има %1 числа, а обхватът е от-до.")
                .arg(gameInfo(game_).NumbersPerDrawing));
        return std::nullopt;
    }
    return filters;
}

void GeneratorDialog::generate() {
    if (job_->running())
        return;
    const std::optional<TicketFilters> filters = readFilters();
    if (!filters)
        return;
    // Kept in a member because generated() compares the result with it after the run.
    wanted_ = count_->value();
    progress_->setValue(0);
    progress_->resetFormat();
    status_->setText(QStringLiteral("Преглеждане на комбинациите..."));
    setIdle(false);
    // The filters, game, count and seed are captured by value, so the worker never reads a widget.
    // Each run draws a new seed.
    job_->start(
        [this, filters = *filters, game = game_, count = wanted_, seed = quint64(std::random_device{}())] {
            // Written on the worker thread without a lock. generated() reads it only after
            // BackgroundJob has waited for that thread to end, so the two never overlap.
            generated_ =
                GenerateTickets(game, filters, count, seed, [this](const GenerationProgress& progress) {
                    // The watcher is called directly on the worker thread, unlike showProgress,
                    // which goes through report() to the dialog's thread.
                    if (watcher_)
                        watcher_(progress);
                    job_->report([this, progress] { showProgress(progress); });
                    // The callback's result carries the stop request to the generator: false once
                    // stop() has been called.
                    return !job_->stopAsked();
                });
        },
        [this] { generated(); });
}

// Only raises the flag; the buttons and fields change back in generated(), when the worker has
// returned.
void GeneratorDialog::stop() { job_->stop(); }

void GeneratorDialog::setIdle(bool idle) {
    start_->setEnabled(idle);
    stop_->setEnabled(!idle);
    for (QWidget* input :
         std::initializer_list<QWidget*>{count_, odd_, low_, sum_, consecutive_, include_, exclude_})
        input->setEnabled(idle);
}

void GeneratorDialog::showProgress(const GenerationProgress& progress) {
    // Multiplying before dividing keeps the integer result useful: 50 of 200 gives 25, while 50 /
    // 200 would already be 0. The test avoids dividing by zero when there is nothing to walk.
    progress_->setValue(progress.toWalk == 0 ? 0 : int(100 * progress.walked / progress.toWalk));
    // arg() replaces only %1; "%p" is left for the progress bar, which fills in the percentage
    // itself.
    progress_->setFormat(QStringLiteral("%p% · минават %1").arg(progress.passing));
}

// Runs on the dialog's thread when the worker has ended, and sorts the result into three cases:
// stopped, fewer passing tickets than wanted, or complete. Only the complete case closes the
// dialog.
void GeneratorDialog::generated() {
    setIdle(true);
    // The result is moved out and the member reset, so nothing of this run is left for the next
    // one.
    const GeneratedTickets generated = std::move(generated_);
    generated_ = {};
    if (generated.stopped) {
        // The bar stays where the walk was stopped; what was drawn by then goes to the window, which
        // says that it was stopped and what that means for the tickets.
        progress_->setFormat(QStringLiteral("Спряно при %p%"));
        if (generated.tickets.empty()) {
            status_->setText(QStringLiteral("Спряно преди края: още няма фишове."));
            return;
        }
        status_->setText(QStringLiteral("Спряно преди края: %1 от %2, избрани само измежду прегледаните "
                                        "комбинации, са в главния прозорец.")
                             .arg(QString::number(generated.tickets.size()), counted(wanted_, Noun::Ticket)));
        output_(collectLines(&WriteGeneratedLines, generated));
        return;
    }
    // A report still queued when the run ended is dropped, so the bar is brought to its end here.
    progress_->setValue(100);
    status_->clear();
    // With 5 wanted and 3 passing, the user is told so, nothing goes to the output, and the dialog
    // stays open for looser filters. As at least 1 is wanted, zero passing always ends up here.
    if (generated.passing < quint64(wanted_)) {
        MessageBox::critical(
            this, windowTitle(),
            generated.passing == 0
                ? QStringLiteral("Никой фиш не минава филтрите.")
                : QStringLiteral("Само %1 %2 филтрите.")
                      .arg(counted(qint64(generated.passing), Noun::Ticket),
                           generated.passing == 1 ? QStringLiteral("минава") : QStringLiteral("минават")));
        return;
    }
    output_(collectLines(&WriteGeneratedLines, generated));
    accept();
}

// Closing mid-run is giving up: the tickets of a walk cut short are not shown.
void GeneratorDialog::reject() {
    // Blocks until the worker has returned, and generated() isn't called. With no job running it
    // returns at once.
    job_->abandon();
    QDialog::reject();
}

} // namespace kavro::ui
