// SPDX-License-Identifier: GPL-3.0-or-later
// The bar chart's series and axes.
#include "ui/charts/chart_plot.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>

namespace kavro::ui {

namespace {

QLineSeries* flatLine(double value, double from, double to) {
    auto* line = new QLineSeries;
    line->append(from, value);
    line->append(to, value);
    return line;
}

} // namespace

DrawnChart drawBarChart(QChart* chart, const BarChartData& data, bool dark) {
    chart->removeAllSeries();
    // A removed axis comes back into the caller's hands.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTheme(dark ? QChart::ChartThemeDark : QChart::ChartThemeLight);
    chart->setTitle(data.Title);
    const int count = int(data.Values.size());
    // From the left edge of the first bar to the right edge of the last.
    const double left = -0.5, right = count - 0.5;

    auto* bars = new QBarSet(data.ValueName);
    for (double value : data.Values)
        *bars << value;
    auto* barSeries = new QBarSeries;
    barSeries->setObjectName(QStringLiteral("ChartBars"));
    barSeries->append(bars);
    barSeries->setBarWidth(0.8);
    chart->addSeries(barSeries);
    if (data.ExpectedBand) {
        auto* band = new QAreaSeries(flatLine(data.ExpectedBand->second, left, right),
                                     flatLine(data.ExpectedBand->first, left, right));
        band->setObjectName(QStringLiteral("ChartExpectedBand"));
        band->setName(data.BandName);
        QColor fill = dark ? QColor(255, 255, 255) : QColor(0, 0, 0);
        fill.setAlpha(40);
        band->setBrush(fill);
        band->setPen(Qt::NoPen);
        chart->addSeries(band);
    }
    QLineSeries* expected = flatLine(data.Expected, left, right);
    expected->setObjectName(QStringLiteral("ChartExpected"));
    expected->setName(data.ExpectedName);
    chart->addSeries(expected);

    double lowest = data.Expected, highest = data.Expected;
    for (double value : data.Values) {
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    if (data.ExpectedBand) {
        lowest = std::min(lowest, data.ExpectedBand->first);
        highest = std::max(highest, data.ExpectedBand->second);
    }
    // Bars that all stand far above 0 differ by little against their height: the axis then starts
    // near the lowest, and the window says so.
    const bool nearLowest = lowest > 0 && lowest > highest * 0.4;
    const double start = nearLowest ? std::max(0.0, lowest - (highest - lowest) * 0.5 - 1) : 0;

    // Bar i stands at x = i. Labels on the first, every fifth and the last bar: with one under each
    // bar there is no room for any, and the axis shows dots.
    auto* numberAxis = new QCategoryAxis;
    numberAxis->setRange(left, right);
    numberAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    numberAxis->setGridLineVisible(false);
    for (int number = 1; number <= count; ++number) {
        if (number == 1 || number % 5 == 0 || number == count)
            numberAxis->append(QString::number(number), number - 1);
    }
    numberAxis->setTitleText(QStringLiteral("Число"));
    auto* valueAxis = new QValueAxis;
    valueAxis->setTitleText(data.ValueName);
    valueAxis->setRange(start, highest + (highest - start) * 0.1 + 1);
    valueAxis->applyNiceNumbers();
    // Localized labels need a precision; six digits write every count whole and a half step as 0,5.
    valueAxis->setLabelFormat(QStringLiteral("%.6g"));
    chart->addAxis(numberAxis, Qt::AlignBottom);
    chart->addAxis(valueAxis, Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(numberAxis);
        series->attachAxis(valueAxis);
    }
    return {valueAxis->min()};
}

} // namespace kavro::ui
