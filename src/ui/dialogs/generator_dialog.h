// SPDX-License-Identifier: GPL-3.0-or-later
// The "Генератор" dialog: how many random tickets, and the filters they must pass. The walk over the
// combinations runs in the background with a progress bar and can be stopped.
#pragma once

#include "archive/game_info.h"
#include "systems/ticket_generator.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace kavro::ui {

class BackgroundJob;

class GeneratorDialog : public QDialog {
    Q_OBJECT
public:
    using Output = std::function<void(const QStringList&)>;

    using ReportWatcher = std::function<void(const GenerationProgress&)>;

    GeneratorDialog(GameKind game, Output output, QWidget* parent);
    // A run still going is stopped, and what it drew is dropped.
    ~GeneratorDialog() override;

    // Called on the walk's own thread at each of its reports, before the stop is looked at: a test
    // stops the walk at a report of its choice with it.
    void setReportWatcher(ReportWatcher watcher) { watcher_ = std::move(watcher); }

public slots:
    // Starts the walk, or tells what is wrong with the filters.
    void generate();
    void stop();

private:
    // The filters as typed; nullopt after telling the user what is wrong.
    std::optional<TicketFilters> readFilters();
    void showProgress(const GenerationProgress& progress);
    void generated();
    void setIdle(bool idle);
    void reject() override;

    GameKind game_;
    Output output_;
    QSpinBox* count_;
    QLineEdit* odd_;
    QLineEdit* low_;
    QLineEdit* sum_;
    QLineEdit* consecutive_;
    QLineEdit* include_;
    QLineEdit* exclude_;
    QProgressBar* progress_;
    QLabel* status_;
    QPushButton* start_;
    QPushButton* stop_;
    BackgroundJob* job_;
    ReportWatcher watcher_;
    int wanted_ = 0;
    // Written by the job's thread only while it runs, read once it has ended.
    GeneratedTickets generated_;
};

} // namespace kavro::ui
