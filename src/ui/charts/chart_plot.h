// SPDX-License-Identifier: GPL-3.0-or-later
// Draws a bar per number with the value a fair drawing would give as a line, and where given a band
// around it, into a chart. What the bars mean is the caller's: the drawing knows only values.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QChart;

namespace kavro::ui {

struct BarChartData {
    QString Title;
    QString ValueName;          // the bars' legend and the value axis' title
    std::vector<double> Values; // bar i stands for the number i + 1
    double Expected = 0;        // the line across all bars
    QString ExpectedName;       // its legend
    // A band around the line, as low and high values; none: no band.
    std::optional<std::pair<double, double>> ExpectedBand;
    QString BandName;
};

struct DrawnChart {
    double AxisStart = 0; // where the value axis starts; above 0 when it starts near the lowest bar
};

// Replaces what `chart` shows. The value axis starts at 0, or near the lowest value where all values lie
// far above 0, so the differences between the bars can be seen. `dark` picks colours for a dark desktop.
DrawnChart drawBarChart(QChart* chart, const BarChartData& data, bool dark);

} // namespace kavro::ui
