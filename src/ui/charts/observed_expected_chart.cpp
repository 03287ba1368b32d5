// SPDX-License-Identifier: GPL-3.0-or-later
// Bar i stands at x = i, so the expectation and its band are drawn as steps from i − 0.5 to i + 0.5
// and a flat expectation is one flat line. Labels stand under every bar when they fit, else under the
// first, every fifth and the last.
#include "ui/charts/observed_expected_chart.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QPen>
#include <QValueAxis>

#include <algorithm>

namespace kavro::ui {

namespace {

constexpr int MostLabelledBars = 15;

QLineSeries* steps(const std::vector<double>& values) {
    auto* line = new QLineSeries;
    for (size_t i = 0; i < values.size(); ++i) {
        line->append(double(i) - 0.5, values[i]);
        line->append(double(i) + 0.5, values[i]);
    }
    return line;
}

} // namespace

DrawnSeries drawObservedExpected(QChart* chart, const ObservedExpected& data) {
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(data.title);

    DrawnSeries drawn;
    drawn.bars = new QBarSet(QStringLiteral("Тегления"));
    for (double value : data.observed)
        *drawn.bars << value;
    auto* barSeries = new QBarSeries;
    barSeries->setObjectName(QStringLiteral("ChartBars"));
    barSeries->append(drawn.bars);
    barSeries->setBarWidth(0.8);

    auto* band = new QAreaSeries;
    // The area series draws its edges but does not own them.
    QLineSeries* upper = steps(data.high);
    QLineSeries* lower = steps(data.low);
    upper->setParent(band);
    lower->setParent(band);
    band->setUpperSeries(upper);
    band->setLowerSeries(lower);
    band->setObjectName(QStringLiteral("ChartBand"));
    band->setName(QStringLiteral("Случайни отклонения (±2σ)"));
    QColor shade(120, 120, 120, 60);
    band->setBrush(shade);
    band->setPen(QPen(shade.darker(), 1, Qt::DashLine));

    drawn.expected = steps(data.expected);
    drawn.expected->setObjectName(QStringLiteral("ChartExpected"));
    drawn.expected->setName(QStringLiteral("Очаквано"));
    QPen line(Qt::red);
    line.setWidth(2);
    drawn.expected->setPen(line);

    chart->addSeries(barSeries);
    chart->addSeries(band);
    chart->addSeries(drawn.expected);

    const int count = int(data.categories.size());
    auto* categoryAxis = new QCategoryAxis;
    categoryAxis->setRange(-0.5, count - 0.5);
    categoryAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    categoryAxis->setGridLineVisible(false);
    for (int i = 0; i < count; ++i) {
        if (count <= MostLabelledBars || i == 0 || (i + 1) % 5 == 0 || i == count - 1)
            categoryAxis->append(data.categories[i], i);
    }
    categoryAxis->setTitleText(data.categoryAxis);
    double highest = 1;
    for (const std::vector<double>* values : {&data.observed, &data.high})
        for (double value : *values)
            highest = std::max(highest, value);
    auto* valueAxis = new QValueAxis;
    valueAxis->setTitleText(data.valueAxis);
    valueAxis->setRange(0, highest * 1.1);
    valueAxis->applyNiceNumbers();
    // With localized numbers a format without a precision writes no labels at all.
    valueAxis->setLabelFormat(QStringLiteral("%.6g"));
    chart->addAxis(categoryAxis, Qt::AlignBottom);
    chart->addAxis(valueAxis, Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(categoryAxis);
        series->attachAxis(valueAxis);
    }
    return drawn;
}

} // namespace kavro::ui
