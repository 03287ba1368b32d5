// SPDX-License-Identifier: GPL-3.0-or-later
// The thread's end comes back as a queued call like the reports; a dialog closed mid-run waits for the
// job here, which returns at its next look at the stop, a fraction of a second later.
#include "ui/dialogs/background_job.h"

#include <QThread>

namespace kavro::ui {

BackgroundJob::BackgroundJob(QObject* parent) : QObject(parent) {}

BackgroundJob::~BackgroundJob() { abandon(); }

void BackgroundJob::start(std::function<void()> work, std::function<void()> ended) {
    if (thread_)
        return;
    stopAsked_ = false;
    ended_ = std::move(ended);
    const quint64 run = ++run_;
    thread_ = QThread::create(std::move(work));
    connect(thread_, &QThread::finished, this, [this, run] { this->ended(run); });
    thread_->start();
}

void BackgroundJob::report(std::function<void()> show) {
    const quint64 run = run_;
    QMetaObject::invokeMethod(
        this,
        [this, run, show = std::move(show)] {
            if (thread_ && run == run_)
                show();
        },
        Qt::QueuedConnection);
}

void BackgroundJob::ended(quint64 run) {
    if (!thread_ || run != run_)
        return;
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    ++run_; // what is still queued from this run is dropped
    const std::function<void()> ended = std::move(ended_);
    ended_ = {};
    if (ended)
        ended();
}

void BackgroundJob::finish() {
    if (!thread_)
        return;
    stopAsked_ = true;
    thread_->wait();
    ended(run_);
}

void BackgroundJob::abandon() {
    if (!thread_)
        return;
    stopAsked_ = true;
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    ++run_;
    ended_ = {};
}

} // namespace kavro::ui
