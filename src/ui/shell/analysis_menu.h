// SPDX-License-Identifier: GPL-3.0-or-later
// The "Анализ" menu: the analysis commands on the selected game, their two bottom panels and the chart
// window. It needs of the main window only the run state and a way to show lines in the output area.
#pragma once

#include "session/run_state.h"
#include "ui/output/output_lines.h"

#include <QDir>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class QAction;
class QMainWindow;
class QMenu;

namespace kavro::ui {

class ChartWindow;
class SharedNumbersPanel;
class StrategyPanel;
class TicketCheckPanel;

class AnalysisMenu : public QObject {
    Q_OBJECT
public:
    using Output = AnalysisOutput;

    // Adds the menu to the window's menu bar. The panels are added below the window's central widget's
    // layout when first opened, so the window may build its central widget later.
    AnalysisMenu(QMainWindow* window, const RunState& state, Output output);

    QMenu* menu() const { return menu_; }

    // The object names of the open panels, for the next run; and opening them again by those names.
    QStringList openPanels() const;
    void reopenPanels(const QStringList& names);

    // Where the prizes of the latest draws are read for "Шансове и печалби".
    void setArchiveFolder(const QDir& folder) { folder_ = folder; }

    // After a game switch: the shared numbers count fits the game, a chart in view shows it.
    void followGame();

public slots:
    void openTicketPanel();
    // The ticket check of the tickets in the file at `path`, its panel open.
    void checkTicketFile(const QString& path);
    void showRecent();
    void showOverdue();
    void showPairs();
    void showTriplets();
    void openSharedPanel();
    void openChart();
    void showOdds();
    void showFairness();
    void showPatterns();
    void openStrategyPanel();
    void openSystems();
    void openGenerator();

private:
    void addPanel(QWidget* panel);

    QMainWindow* window_;
    const RunState& state_;
    Output output_;
    QMenu* menu_ = nullptr;
    TicketCheckPanel* ticketPanel_ = nullptr;
    SharedNumbersPanel* sharedPanel_ = nullptr;
    StrategyPanel* strategyPanel_ = nullptr;
    ChartWindow* chart_ = nullptr;
    std::optional<QDir> folder_;
    int lastRecent_ = 100; // the dialog offers the last N asked for
};

} // namespace kavro::ui
