// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog's parts and the choice of its numbers; the search and the check are in
// systems_dialog_run.cpp, what is done with the wheel in systems_dialog_result.cpp.
#include "ui/dialogs/systems_dialog.h"

#include "base/counted_words.h"
#include "ui/dialogs/background_job.h"
#include "ui/dialogs/screen_room.h"

#include <QBoxLayout>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

#include <bit>

namespace kavro::ui {

namespace {

// Builds the dialog's widgets and keeps them in step with the checked numbers, the wheel in wheel_
// and whether job_ is running. A changed number or guarantee reaches inputsChanged(), which drops
// a wheel made for other inputs, and then updateChoice(), which sets the count label and what is
// enabled. followGame() ends in updateChoice() too, after a switch of game in the main window.
// While the job runs, the grid is disabled and clearNumbers() and randomNumbers() return at once,
// so the chosen numbers hold still under it.
constexpr int GridColumns = 10;
constexpr int DefaultSeconds = 5;
constexpr int MostSeconds = 600;

// The range is set before the value, because a spin box clamps a value to the range it has at that
// moment, 0 to 99 at first. The box has no parent yet: the layout it is put in gives it one.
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

// A scroll area that asks for room for all of its content, where QScrollArea asks for at most a fixed
// share of the screen; given less, it scrolls.
class WholeScrollArea : public QScrollArea {
public:
    QSize sizeHint() const override {
        if (!widget())
            return QScrollArea::sizeHint();
        // The frame counts on both sides. The vertical bar's width is added even when no bar
        // shows, so that its appearance does not squeeze the content.
        const int frame = 2 * frameWidth();
        return widget()->sizeHint() + QSize(frame + verticalScrollBar()->sizeHint().width(), frame);
    }
};

} // namespace

// Widgets are made and given their starting values before their signals are connected, and
// updateChoice() runs only near the end, since it uses the labels and buttons made along the way.
SystemsDialog::SystemsDialog(GameKind game, Output output, ArchiveCheck checkInArchive, SaveText saveText,
                             QWidget* parent)
    : QDialog(parent), game_(game), output_(std::move(output)), checkInArchive_(std::move(checkInArchive)),
      saveText_(std::move(saveText)), job_(new BackgroundJob(this)) {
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
        // toggled, unlike clicked, also fires when code checks a button, so clearNumbers() and
        // randomNumbers() need no call of their own to update the dialog.
        connect(number, &QToolButton::toggled, this, &SystemsDialog::inputsChanged);
        // Rows of ten, counted from zero: number 23 gives 22 / 10 = 2 and 22 % 10 = 2, the third
        // row and third column.
        grid->addWidget(number, (n - 1) / GridColumns, (n - 1) % GridColumns);
        // Added in rising order, which chosenNumbers() relies on to turn an index into a number.
        numbers_.push_back(number);
    }
    auto* clear = button("SystemsClear", QStringLiteral("Изчисти"));
    auto* random = button("SystemsRandom", QStringLiteral("Случайни"));
    // Starts at one more than a ticket holds, the fewest numbers updateChoice() accepts for a
    // search. With six numbers per ticket the lowest is 7 and the first value 10.
    randomCount_ = spinBox("SystemsRandomCount", ticketSize + 1, info.HighestNumber, ticketSize + 4);
    connect(clear, &QPushButton::clicked, this, &SystemsDialog::clearNumbers);
    connect(random, &QPushButton::clicked, this, &SystemsDialog::randomNumbers);
    auto* picking = new QHBoxLayout;
    picking->addWidget(clear);
    picking->addWidget(random);
    pickers_ = {clear, random, randomCount_};
    picking->addWidget(randomCount_);
    picking->addStretch();

    guarantee_ = spinBox("GuaranteeBox", 2, ticketSize, 3);
    drawn_ = spinBox("DrawnBox", 2, ticketSize, 3);
    seconds_ = spinBox("SecondsBox", 1, MostSeconds, DefaultSeconds);
    seconds_->setSuffix(QStringLiteral(" с"));
    // T never exceeds P.
    connect(guarantee_, &QSpinBox::valueChanged, this, [this](int t) {
        // Raising the minimum also lifts a smaller value: with 3 if 3, a guarantee of 4 makes it 4
        // if 4. That change fires inputsChanged() by itself; the call below covers the case where
        // the second value was already large enough.
        drawn_->setMinimum(t);
        inputsChanged();
    });
    connect(drawn_, &QSpinBox::valueChanged, this, &SystemsDialog::inputsChanged);
    // The handler above has not run for the starting guarantee, so its bound is set here. The
    // value already equals it, so no signal is sent while choice_ and start_ are still unset.
    drawn_->setMinimum(guarantee_->value());
    auto* promise = new QHBoxLayout;
    promise->addWidget(guarantee_);
    promise->addWidget(new QLabel(QStringLiteral("ако")));
    promise->addWidget(drawn_);
    promise->addStretch();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Гаранция:"), promise);
    auto* time = new QHBoxLayout;
    time->addWidget(seconds_);
    time->addStretch();
    form->addRow(QStringLiteral("Време за търсене:"), time);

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
    result_->setMinimumHeight(result_->fontMetrics().lineSpacing() * 4);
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
    // Each button joins resultButtons_, through which updateChoice() disables it when there is no
    // wheel.
    for (const auto& action : actions) {
        QPushButton* made = button(action.name, action.caption);
        connect(made, &QPushButton::clicked, this, action.slot);
        resultRow->addWidget(made);
        resultButtons_.push_back(made);
    }
    QPushButton* archive = button("SystemsArchiveCheck", QStringLiteral("Провери в архива"));
    connect(archive, &QPushButton::clicked, this, &SystemsDialog::checkInArchive);
    resultRow->addWidget(archive);
    resultButtons_.push_back(archive);
    bookButton_ = button("SystemsAddToBook", QStringLiteral("Добави към моите фишове"));
    connect(bookButton_, &QPushButton::clicked, this, &SystemsDialog::addToBook);
    // Hidden until setTicketBook() gets a function. Being in resultButtons_ as well, it is enabled
    // and disabled with the others even while hidden.
    bookButton_->hide();
    resultRow->addWidget(bookButton_);
    resultButtons_.push_back(bookButton_);
    resultRow->addStretch();

    // The choice scrolls, so that on a small or scaled screen the dialog still fits with its buttons
    // and some of the result in view.
    auto* inputs = new QWidget;
    auto* inputColumn = new QVBoxLayout(inputs);
    inputColumn->setContentsMargins(0, 0, 0, 0);
    inputColumn->addWidget(new QLabel(
        QStringLiteral("Изберете от %1 до %2 числа:").arg(ticketSize + 1).arg(info.HighestNumber)));
    inputColumn->addLayout(grid);
    inputColumn->addLayout(picking);
    inputColumn->addWidget(choice_);
    inputColumn->addLayout(form);
    inputColumn->addStretch();
    auto* scroll = new WholeScrollArea;
    scroll->setObjectName(QStringLiteral("SystemsInputs"));
    scroll->setWidget(inputs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // With no horizontal bar, content wider than the area would be cut off and out of reach; the
    // minimum width set below prevents that.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // As tall as its content where the screen has room, and as wide always.
    scroll->setMinimumWidth(inputs->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    auto* column = new QVBoxLayout(this);
    column->addWidget(scroll);
    column->addWidget(progress_);
    column->addWidget(status_);
    column->addLayout(buttons);
    // The only stretch factor in the column: spare height goes to the result first.
    column->addWidget(result_, 1);
    column->addLayout(resultRow);
    updateChoice();

    // The whole choice in view where the screen has room for it, else as much as fits; the frame of
    // the window takes some of the screen too.
    resize(fittedToScreen(sizeHint(), parent).expandedTo(minimumSizeHint()));
}

// The job uses the dialog's members, so it is stopped before they go.
SystemsDialog::~SystemsDialog() { job_->abandon(); }

// An empty function hides the button again.
void SystemsDialog::setTicketBook(AddToBook add) {
    addToBook_ = std::move(add);
    bookButton_->setVisible(bool(addToBook_));
}

// Number n is bit n, and bit 0 stays clear: numbers 1 and 5 give 2 + 32 = 34. The highest number
// must therefore stay below 64.
quint64 SystemsDialog::chosenNumbers() const {
    quint64 chosen = 0;
    for (size_t i = 0; i < numbers_.size(); ++i)
        if (numbers_[i]->isChecked())
            chosen |= quint64(1) << (i + 1);
    return chosen;
}

// Must be called after a change to the numbers, the wheel, the selected game or the job's state,
// since nothing here watches them.
void SystemsDialog::updateChoice() {
    const int count = std::popcount(chosenNumbers());
    const bool idle = !job_->running();
    for (QToolButton* number : numbers_)
        number->setEnabled(idle);
    for (QWidget* picker : pickers_)
        picker->setEnabled(idle);
    choice_->setText(QStringLiteral("Избрани: ") + counted(count, Noun::Number));
    // Strictly more numbers than one ticket holds: with six per ticket, 6 chosen leave the button
    // disabled and 7 enable it.
    start_->setEnabled(idle && gameSelected_ && count > gameInfo(game_).NumbersPerDrawing);
    for (QPushButton* action : resultButtons_)
        action->setEnabled(idle && gameSelected_ && !wheel_.tickets.empty());
}

// Leaves the buttons as they are, so callers follow it with updateChoice() to disable those that
// need a wheel.
void SystemsDialog::dropWheel(const QString& why) {
    wheel_ = {};
    result_->clear();
    progress_->setValue(0);
    // Puts back the plain percentage in case other text was set on the bar.
    progress_->resetFormat();
    status_->setText(why);
}

void SystemsDialog::inputsChanged() {
    // While a job runs its inputs are locked; what it shows is for them.
    if (!job_->running() && !wheel_.tickets.empty())
        dropWheel(
            QStringLiteral("Числата или гаранцията са променени: натиснете „Изчисли“ за нова система."));
    // Runs even when no wheel was dropped, because the count of chosen numbers may have changed.
    updateChoice();
}

void SystemsDialog::followGame(GameKind selected) {
    gameSelected_ = selected == game_;
    if (!gameSelected_) {
        // Comes before dropWheel(), so that the wheel is cleared after the job has ended and the
        // reason given below is the last status text.
        job_->finish(); // a search or check of the other game ends here, and its result goes too
        dropWheel(QStringLiteral("В главния прозорец е избрана %1; тази система е за %2. Изберете отново %2, "
                                 "за да продължите.")
                      .arg(gameLabel(selected), gameLabel(game_)));
    } else if (wheel_.tickets.empty() && !job_->running()) {
        // Back on the dialog's own game: the request to select it again no longer applies. A wheel
        // still held keeps its status.
        status_->clear();
    }
    updateChoice();
}

void SystemsDialog::clearNumbers() {
    if (job_->running()) // the search runs on the numbers chosen
        return;
    // Only buttons that were checked send toggled. The first of them drops the wheel shown; with
    // nothing checked, the wheel stays.
    for (QToolButton* number : numbers_)
        number->setChecked(false);
}

void SystemsDialog::randomNumbers() {
    if (job_->running())
        return;
    // Starting from an empty grid makes the count exact: numbers picked by hand are not kept.
    clearNumbers();
    // A copy of the pointers, from which picked buttons are removed while numbers_ keeps its
    // order.
    std::vector<QToolButton*> left = numbers_;
    for (int i = 0; i < randomCount_->value() && !left.empty(); ++i) {
        // The bound is exclusive: with 5 buttons left, pick is 0 to 4. The loop's check for an
        // empty list keeps the bound above zero.
        const size_t pick = QRandomGenerator::global()->bounded(quint32(left.size()));
        left[pick]->setChecked(true);
        // Taking the button out means it cannot be drawn twice, so asking for 10 checks 10
        // different numbers.
        left.erase(left.begin() + qsizetype(pick));
    }
}

} // namespace kavro::ui
