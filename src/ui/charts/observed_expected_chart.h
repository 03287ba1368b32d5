// SPDX-License-Identifier: GPL-3.0-or-later
// Draws an ObservedExpected into a chart: a bar per category, the expectation as a line over each bar,
// and the band of two standard deviations as a shaded area.
#pragma once

#include "analysis/chance_charts.h"

class QBarSet;
class QChart;
class QLineSeries;

namespace kavro::ui {

struct DrawnSeries {
    QBarSet* bars = nullptr;         // the observed values, in category order
    QLineSeries* expected = nullptr; // two points a category: its left and right edge
};

// Replaces whatever the chart showed.
DrawnSeries drawObservedExpected(QChart* chart, const ObservedExpected& data);

} // namespace kavro::ui
