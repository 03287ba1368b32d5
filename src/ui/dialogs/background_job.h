// SPDX-License-Identifier: GPL-3.0-or-later
// A dialog's long job on a thread of its own, so that the window stays alive: its reports come back as
// queued calls, and a stop is asked for, never forced.
#pragma once

#include <QObject>

#include <atomic>
#include <functional>

class QThread;

namespace kavro::ui {

class BackgroundJob : public QObject {
    Q_OBJECT
public:
    explicit BackgroundJob(QObject* parent);
    // Stops a job still running and waits for it, without its `ended`.
    ~BackgroundJob() override;

    bool running() const { return thread_ != nullptr; }

    // Runs `work` on a new thread; `ended` runs on this object's thread once it has returned.
    void start(std::function<void()> work, std::function<void()> ended);

    // Asks the job to stop: `work` sees it through stopAsked() and returns with what it has.
    void stop() { stopAsked_ = true; }
    bool stopAsked() const { return stopAsked_; }

    // From `work`: runs `show` on this object's thread, unless this run has ended by then.
    void report(std::function<void()> show);

    // Stops the job and waits for it; its `ended` has run when this returns.
    void finish();

    // Stops the job and waits for it, without its `ended`: for an owner on its way out, whose members
    // `work` may use.
    void abandon();

private:
    void ended(quint64 run);

    QThread* thread_ = nullptr;
    std::function<void()> ended_;
    std::atomic<bool> stopAsked_{false};
    // Which run a report or an end belongs to, so that one left over from a run already ended is
    // dropped.
    std::atomic<quint64> run_{0};
};

} // namespace kavro::ui
