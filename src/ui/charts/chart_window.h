// SPDX-License-Identifier: GPL-3.0-or-later
// The chart window: the selected game's numbers as bars (how often each came out over all drawings,
// in one year or in the last N drawings, or how long each has been away) with the expected value as a
// line, and the chance views, what happened beside what chance gives with its band. The value under
// the mouse shows as a tool tip; the chart can be saved as PNG and printed.
#pragma once

#include "session/run_state.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class QBarSet;
class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineSeries;
class QPainter;
class QPrinter;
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

    // Sets up the printer; false when the user cancelled. By default Qt's print dialog.
    using PrinterSetup = std::function<bool(QPrinter& printer, QWidget* parent)>;
    void setPrinterSetup(PrinterSetup setup) { setUpPrinter_ = std::move(setup); }

    // What a save suggests: the view and the game in the name, kavro-честност-6-49.png, so that the
    // saves of several views do not replace one another.
    QString suggestedFileName() const;
    // The caution over the chart where its scale does not start at 0, else an empty text.
    QString caution() const;
    // The caution and the chart with its title and legend, as large as fits into `page`, their
    // proportions kept; painted, not copied as a picture, so that a printer draws them at its resolution.
    void paintFitted(QPainter& painter, const QRect& page);
    // The size paintFitted lays out, in the window's pixels: the chart's, and the caution's lines above.
    QSize fittedSize() const;

    // Opens beside `mainWindow` where the screen has room, so the two can be read together.
    void placeBeside(const QWidget* mainWindow);

public slots:
    // Draws the chart anew from the selected game's archive.
    void refresh();
    // "Запиши като PNG...": the chart as the user sees it, to a file asked for.
    void savePng();
    void print();

protected:
    // Coming to the front after the game was switched in the main window draws the new game; a new
    // desktop palette draws it in the new colours.
    bool event(QEvent* event) override;
    // The mouse over the chart: the tool tip of the bar whose column it is in.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape closes the window, as it does a dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void viewChanged();
    void showTip(int index, const QPoint& at); // -1: none

    const RunState& state_;
    QComboBox* viewChooser_ = nullptr;
    QSpinBox* value_ = nullptr;
    QChart* chart_ = nullptr;
    QChartView* chartView_ = nullptr;
    QLabel* note_ = nullptr;
    int cautionHeight() const;
    PrinterSetup setUpPrinter_;
    QStringList tips_; // per bar
    QBarSet* bars_ = nullptr;
    QLineSeries* expected_ = nullptr;
    int lastDrawings_ = 100; // kept while another view is shown
    int hotWindow_ = 100;
    int year_ = 0;
    GameKind shownGame_ = GameKind::Game649;
};

} // namespace kavro::ui
