// The chart window: the selected game's numbers as bars (how often each came out over all drawings,
// in one year or in the last N drawings, or how long each has been away) with the expected value as a
// line; and the chance views, what happened beside what chance gives with its band.
#pragma once

#include "session/run_state.h"

#include <QWidget>

class QBarSet;
class QChart;
class QComboBox;
class QLineSeries;
class QSpinBox;

namespace kavro::ui {

class ChartWindow : public QWidget {
    Q_OBJECT
public:
    enum class View {
        AllDrawings,
        OneYear,
        LastDrawings,
        Overdue,
        // The chance views, in the order of ChanceView.
        Fairness,
        PatternOdd,
        PatternLow,
        PatternConsecutive,
        PatternSum,
        HotNumbers,
    };

    ChartWindow(const RunState& state, QWidget* parent);

    void setView(View view);
    View view() const;
    // The year of OneYear, the N of LastDrawings or the W of HotNumbers.
    void setViewValue(int value);

    // What the chart shows: a bar per number 1..HighestNumber, and the expected value.
    QBarSet* bars() const { return bars_; }
    QLineSeries* expected() const { return expected_; }
    QChart* chart() const { return chart_; }

public slots:
    // Draws the chart anew from the selected game's archive.
    void refresh();

protected:
    // Coming to the front after the game was switched in the main window draws the new game.
    bool event(QEvent* event) override;

private:
    void viewChanged();

    const RunState& state_;
    QComboBox* viewChooser_ = nullptr;
    QSpinBox* value_ = nullptr;
    QChart* chart_ = nullptr;
    QBarSet* bars_ = nullptr;
    QLineSeries* expected_ = nullptr;
    int lastDrawings_ = 100; // kept while another view is shown
    int hotWindow_ = 100;
    int year_ = 0;
    GameKind shownGame_ = GameKind::Game649;
};

} // namespace kavro::ui
