// SPDX-License-Identifier: GPL-3.0-or-later
// The search and the check of a guarantee run as a background job: the search reports its best wheel
// whenever it is new, and the dialog shows it at once, so there is a wheel to see from the first
// report on; the final one comes when the job has ended.
#include "ui/dialogs/systems_dialog.h"

#include "base/counted_words.h"
#include "base/line_writer.h"
#include "systems/system_lines.h"
#include "ui/dialogs/background_job.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <QElapsedTimer>

#include <algorithm>
#include <bit>

namespace kavro::ui {

namespace {

// Takes a search or a guarantee check from a button press to its finished text. start() and
// checkGuarantee() both hand their work and an end handler to run(), which locks the inputs until
// the job has ended. While a search runs, wheels pass from a report through pendingWheel_ into
// wheel_ at a limited pace; the final result travels in found_ and replaces wheel_ in
// searchEnded(). A check then works on wheel_, chosen_ and shape_ as the search left them, so it
// needs a search that gave tickets first.
QString tickets(qint64 count) { return counted(count, Noun::Ticket); }

// Between two wheels shown, the window gets this many times what showing one took, for the player.
constexpr qint64 ShowCostShare = 4;
// Upper bound of the pause, so that a wheel that is slow to show still gives way to a newer one.
constexpr qint64 LongestWait = 2000; // ms

} // namespace

// `ended` is a member pointer, so the same locking and unlocking serves the search and the check.
// The inputs are enabled again before the end handler is called.
void SystemsDialog::run(std::function<void()> work, void (SystemsDialog::*ended)()) {
    progress_->setValue(0);
    progress_->resetFormat();
    stop_->setEnabled(true);
    guarantee_->setEnabled(false);
    drawn_->setEnabled(false);
    seconds_->setEnabled(false);
    job_->start(std::move(work), [this, ended] {
        stop_->setEnabled(false);
        guarantee_->setEnabled(true);
        drawn_->setEnabled(true);
        seconds_->setEnabled(true);
        (this->*ended)();
        updateChoice();
    });
    updateChoice();
}

void SystemsDialog::start() {
    if (job_->running())
        return;
    const quint64 chosen = chosenNumbers();
    // chosenNumbers() gives a mask with one bit for each number, so the count of set bits is how
    // many numbers the wheel is made of.
    shape_ = {std::popcount(chosen), gameInfo(game_).NumbersPerDrawing, guarantee_->value(), drawn_->value()};
    const QString error = wheelShapeError(shape_);
    if (!error.isEmpty()) {
        status_->setText(error);
        return;
    }
    chosen_ = chosen;
    // An empty wheel_ is what makes showProgress() show the first reported wheel without a pause.
    wheel_ = {};
    pendingWheel_.clear();
    showCost_ = 0;
    result_->clear();
    const SearchLimits limits{double(seconds_->value()), 0};
    status_->setText(QStringLiteral("Търсене..."));
    run(
        [this, chosen, limits, shape = shape_] {
            // The work uses copies of the mask, the limits and the shape, and reads no widget. Its
            // result goes into found_, not wheel_, because wheel_ is being replaced by interim
            // wheels meanwhile.
            found_ = MakeWheel(chosen, shape.ticketSize, shape.guarantee, shape.drawn, limits,
                               [this](const SearchProgress& progress) {
                                   // The report is captured by value, since the reference need not
                                   // outlive this callback.
                                   job_->report([this, progress] { showProgress(progress); });
                                   // A stop request is noticed here, when the search calls back.
                                   return !job_->stopAsked();
                               });
        },
        &SystemsDialog::searchEnded);
}

void SystemsDialog::stop() { job_->stop(); }

void SystemsDialog::showProgress(const SearchProgress& progress) {
    const double left = std::max(0.0, progress.seconds - progress.elapsed);
    // With 60 seconds allowed and 14.6 gone the bar gets int(24.33) = 24 and the text round(45.4)
    // = 45 seconds left. The lower bound of 1.0 keeps a zero limit from dividing by zero, and the
    // cap holds the bar at 100 when the search runs over.
    progress_->setValue(std::min(100, int(100 * progress.elapsed / std::max(1.0, progress.seconds))));
    progress_->setFormat(
        QStringLiteral("%1 · остават %2 с").arg(tickets(progress.bestSize)).arg(int(left + 0.5)));
    status_->setText(
        QStringLiteral("Най-малко до момента: %1. Търсенето продължава...").arg(tickets(progress.bestSize)));
    if (progress.tickets.empty())
        return;
    // A newer wheel overwrites one still waiting, so wheels that come faster than they can be
    // shown are skipped.
    pendingWheel_ = progress.tickets;
    if (wheel_.tickets.empty()) {
        showPendingWheel(); // the first wheel at once
    } else if (!showQueued_) {
        // One timer at a time: until it fires, further reports only replace pendingWheel_.
        showQueued_ = true;
        // If the last wheel took 30 ms to show, the next waits 120 ms; at 600 ms the product is
        // 2400 and the wait is cut to 2000.
        QTimer::singleShot(int(std::min(ShowCostShare * showCost_, LongestWait)), this,
                           &SystemsDialog::showPendingWheel);
    }
}

void SystemsDialog::showPendingWheel() {
    // Cleared before the early return, or no later report could queue a wheel again.
    showQueued_ = false;
    if (!job_->running() || pendingWheel_.empty()) // the search has ended and shown its own
        return;
    QElapsedTimer clock;
    clock.start();
    wheel_ = {std::move(pendingWheel_), false};
    // A moved-from container has no promised content; clearing makes the emptiness test above
    // reliable.
    pendingWheel_.clear();
    showWheel();
    // Covers building the lines and setting the text, and sets the pause before the next wheel.
    showCost_ = clock.elapsed();
}

void SystemsDialog::showWheel() {
    QStringList lines = collectLines(&WriteWheelHeading, shape_, wheel_.tickets.size(), wheel_.smallest);
    lines << QString() << collectLines(&WriteNumberedTickets, std::span<const NumberMask>(wheel_.tickets));
    result_->setPlainText(lines.join(u'\n'));
}

void SystemsDialog::searchEnded() {
    wheel_ = std::move(found_);
    found_ = {};
    // A timer may still be due after the search, even while a check runs. Finding nothing pending,
    // it leaves the final wheel alone.
    pendingWheel_.clear();
    // Either sign means there is no usable wheel; a failure text takes precedence over the size
    // message. wheel_ is emptied below, so checkGuarantee() has nothing to check.
    if (wheel_.overSize != 0 || !wheel_.failure.isEmpty()) {
        progress_->setValue(0);
        progress_->resetFormat();
        status_->setText(wheel_.failure.isEmpty() ? wheelSizeError(wheel_.overSize) : wheel_.failure);
        wheel_ = {};
        return;
    }
    const QString found = tickets(qint64(wheel_.tickets.size()));
    if (job_->stopAsked()) {
        // The bar stays where the search was stopped.
        progress_->setFormat(QStringLiteral("Спряно при %p%"));
        status_->setText(QStringLiteral("Спряно преди края. Най-доброто дотук: %1.").arg(found));
    } else {
        // The search can end before its time is up, so the bar is filled by hand.
        progress_->setValue(100);
        progress_->setFormat(QStringLiteral("%1 · готово").arg(found));
        status_->setText(QStringLiteral("Намерени: %1").arg(found));
    }
    showWheel();
    // Only the final wheel goes to output_, a stopped search's best included; interim wheels
    // appear in result_ alone.
    output_(collectLines(&WriteWheelLines, wheel_, shape_));
}

void SystemsDialog::checkGuarantee() {
    if (job_->running() || wheel_.tickets.empty())
        return;
    status_->setText(QStringLiteral("Проверка на гаранцията..."));
    run(
        [this] {
            // The work reads wheel_ and chosen_ in place. start() returns early while a job runs,
            // so neither is replaced by a new search under it.
            check_ = CheckCovering(
                wheel_.tickets, chosen_, shape_.guarantee, shape_.drawn, 0,
                [this](const CheckProgress& progress) {
                    job_->report([this, progress] { showCheckProgress(progress.checked, progress.subsets); });
                    return !job_->stopAsked();
                });
        },
        &SystemsDialog::checkEnded);
}

void SystemsDialog::showCheckProgress(quint64 checked, quint64 subsets) {
    // Multiplying first matters in whole numbers: 350 of 1400 gives 35000 / 1400 = 25, while 350 /
    // 1400 would give 0. With no subsets there is nothing to divide by.
    if (subsets > 0)
        progress_->setValue(int(100 * checked / subsets));
}

void SystemsDialog::checkEnded() {
    if (check_.stopped) {
        progress_->setFormat(QStringLiteral("Спряно при %p%"));
        status_->setText(QStringLiteral("Проверката е спряна преди края."));
    } else {
        progress_->setValue(100);
        status_->setText(check_.holds() ? QStringLiteral("Гаранцията е изпълнена.")
                                        : QStringLiteral("Гаранцията не е изпълнена."));
    }
    // The check's lines go below the wheel already shown, after a blank line, for a stopped check
    // too.
    result_->appendPlainText(QString());
    result_->appendPlainText(
        collectLines(&WriteCoveringCheckLines, check_, shape_.guarantee, shape_.drawn, shape_.numbers)
            .join(u'\n'));
}

// Qt calls this for the Escape key and for closing the window, so both ways end the job before the
// dialog hides.
void SystemsDialog::reject() {
    // Closing while a search or a check runs stops it; the result it has then is still shown.
    job_->finish();
    QDialog::reject();
}

} // namespace kavro::ui
