// The chart window. The bars come from the same core routines as the analysis commands; the expected
// value is what a fair drawing would give: each number comes out in NumbersPerDrawing of HighestNumber
// drawings, and waits on average HighestNumber / NumbersPerDrawing - 1 drawings between appearances.
#include "ui/chart_window.h"

#include "analysis/number_figures.h"
#include "ui/observed_expected_chart.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace kavro::ui {

namespace {

// The highest year of the game's occupied slots, or 0 when it has none.
int highestYear(const GameArchive& archive) {
    int year = 0;
    for (int slot = 0; slot < archive.RecordCount; ++slot)
        year = std::max<int>(year, archive.Slots[slot].Year);
    return year;
}

} // namespace

ChartWindow::ChartWindow(const RunState& state, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state) {
    setObjectName(QStringLiteral("ChartWindow"));
    resize(760, 460);

    viewChooser_ = new QComboBox(this);
    viewChooser_->setObjectName(QStringLiteral("ChartView"));
    viewChooser_->addItems(
        {QStringLiteral("Честота: всички тегления"), QStringLiteral("Честота: една година"),
         QStringLiteral("Честота: последните N тегления"),
         QStringLiteral("Изоставане: тегления от последното излизане"),
         QStringLiteral("Честност: излизания спрямо очакваното"),
         QStringLiteral("Разпределение: нечетни числа"), QStringLiteral("Разпределение: малки числа"),
         QStringLiteral("Разпределение: съседни двойки"), QStringLiteral("Разпределение: сума на числата"),
         QStringLiteral("Стратегия: най-честите в последните W тегления")});
    value_ = new QSpinBox(this);
    value_->setObjectName(QStringLiteral("ChartValue"));
    value_->setRange(1, 65535);

    chart_ = new QChart;
    chart_->legend()->setAlignment(Qt::AlignBottom);
    auto* chartView = new QChartView(chart_, this);
    chartView->setObjectName(QStringLiteral("ChartArea"));
    chartView->setRenderHint(QPainter::Antialiasing);

    auto* controls = new QHBoxLayout;
    controls->addWidget(viewChooser_);
    controls->addWidget(value_);
    controls->addStretch(1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(controls);
    column->addWidget(chartView, 1);

    connect(viewChooser_, &QComboBox::currentIndexChanged, this, &ChartWindow::viewChanged);
    connect(value_, &QSpinBox::valueChanged, this, [this](int value) {
        (view() == View::OneYear ? year_ : view() == View::HotNumbers ? hotWindow_ : lastDrawings_) = value;
        refresh();
    });
    viewChanged();
}

void ChartWindow::setView(View view) { viewChooser_->setCurrentIndex(int(view)); }

ChartWindow::View ChartWindow::view() const { return View(viewChooser_->currentIndex()); }

void ChartWindow::setViewValue(int value) { value_->setValue(value); }

void ChartWindow::viewChanged() {
    const View shown = view();
    value_->setVisible(shown == View::OneYear || shown == View::LastDrawings || shown == View::HotNumbers);
    const QSignalBlocker quiet(value_);
    if (shown == View::OneYear) {
        if (year_ == 0)
            year_ = highestYear(state_.archive(state_.SelectedGame));
        value_->setRange(0, 65535);
        value_->setPrefix(QStringLiteral("година "));
        value_->setValue(year_);
    } else if (shown == View::LastDrawings) {
        value_->setRange(1, 65535);
        value_->setPrefix(QStringLiteral("последни "));
        value_->setValue(lastDrawings_);
    } else if (shown == View::HotNumbers) {
        value_->setRange(1, 65535);
        value_->setPrefix(QStringLiteral("W = "));
        value_->setValue(hotWindow_);
    }
    refresh();
}

bool ChartWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && state_.SelectedGame != shownGame_)
        refresh();
    return QWidget::event(event);
}

void ChartWindow::refresh() {
    const GameKind game = state_.SelectedGame;
    shownGame_ = game;
    const GameInfo& info = gameInfo(game);
    const GameArchive& archive = state_.archive(game);
    setWindowTitle(QStringLiteral("Графика ") + gameLabel(game));
    if (view() >= View::Fairness) {
        const ChanceView chance = ChanceView(int(view()) - int(View::Fairness));
        const DrawnSeries drawn =
            drawObservedExpected(chart_, chanceChart(chance, archive, game, hotWindow_));
        bars_ = drawn.bars;
        expected_ = drawn.expected;
        return;
    }
    const AnalysisDrawings drawings = collectDrawings(archive, game);

    NumberTally values;
    double expectedValue = 0;
    QString title;
    QString valueAxis = QStringLiteral("Брой излизания");
    const double share = double(info.NumbersPerDrawing) / info.HighestNumber;
    switch (view()) {
    case View::AllDrawings: {
        values = RecentNumbers(drawings, std::max(drawings.size(), 1)).allTime;
        expectedValue = drawings.size() * share;
        title = QStringLiteral("Честота на числата от %1 (%2 тегления)")
                    .arg(gameLabel(game))
                    .arg(drawings.size());
        break;
    }
    case View::OneYear: {
        values = YearNumbers(archive, game, quint16(year_));
        int inYear = 0;
        for (int slot = 0; slot < archive.RecordCount; ++slot)
            inYear += archive.Slots[slot].isOccupied() && archive.Slots[slot].Year == year_;
        expectedValue = inYear * share;
        title = QStringLiteral("Честота на числата от %1 през %2 година (%3 тегления)")
                    .arg(gameLabel(game))
                    .arg(year_)
                    .arg(inYear);
        break;
    }
    case View::LastDrawings: {
        const RecentFrequencies recent = RecentNumbers(drawings, lastDrawings_);
        values = recent.recent;
        expectedValue = recent.window * share;
        title = QStringLiteral("Честота на числата от %1 в последните %2 тегления")
                    .arg(gameLabel(game))
                    .arg(recent.window);
        break;
    }
    case View::Overdue: {
        const std::vector<OverdueFigure> figures = OverdueNumbers(drawings);
        values.assign(figures.size(), 0);
        for (size_t number = 1; number < figures.size(); ++number)
            values[number] = figures[number].since;
        expectedValue = 1 / share - 1;
        title = QStringLiteral("Изоставане на числата от %1").arg(gameLabel(game));
        valueAxis = QStringLiteral("Тегления от последното излизане");
        break;
    }
    default: // the chance views are drawn above
        break;
    }

    chart_->removeAllSeries();
    // A removed axis comes back into the caller's hands.
    for (QAbstractAxis* axis : chart_->axes()) {
        chart_->removeAxis(axis);
        delete axis;
    }
    chart_->setTitle(title);

    bars_ = new QBarSet(valueAxis);
    int highest = 0;
    for (int number = 1; number <= info.HighestNumber; ++number) {
        *bars_ << values[size_t(number)];
        highest = std::max(highest, values[size_t(number)]);
    }
    auto* barSeries = new QBarSeries;
    barSeries->setObjectName(QStringLiteral("ChartBars"));
    barSeries->append(bars_);
    barSeries->setBarWidth(0.8);
    expected_ = new QLineSeries;
    expected_->setObjectName(QStringLiteral("ChartExpected"));
    expected_->setName(QStringLiteral("Очаквано: %1").arg(expectedValue, 0, 'f', 1));
    // From the left edge of the first bar to the right edge of the last.
    expected_->append(-0.5, expectedValue);
    expected_->append(info.HighestNumber - 0.5, expectedValue);
    chart_->addSeries(barSeries);
    chart_->addSeries(expected_);

    // Bar i stands at x = i. Labels on the first, every fifth and the last bar: with one under each
    // bar there is no room for any, and the axis shows dots.
    auto* numberAxis = new QCategoryAxis;
    numberAxis->setRange(-0.5, info.HighestNumber - 0.5);
    numberAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    numberAxis->setGridLineVisible(false);
    for (int number = 1; number <= info.HighestNumber; ++number) {
        if (number == 1 || number % 5 == 0 || number == info.HighestNumber)
            numberAxis->append(QString::number(number), number - 1);
    }
    numberAxis->setTitleText(QStringLiteral("Число"));
    auto* countAxis = new QValueAxis;
    countAxis->setTitleText(valueAxis);
    countAxis->setRange(0, std::max<double>(highest, expectedValue) * 1.1 + 1);
    countAxis->applyNiceNumbers();
    countAxis->setLabelFormat(QStringLiteral("%g"));
    chart_->addAxis(numberAxis, Qt::AlignBottom);
    chart_->addAxis(countAxis, Qt::AlignLeft);
    for (QAbstractSeries* series : chart_->series()) {
        series->attachAxis(numberAxis);
        series->attachAxis(countAxis);
    }
}

} // namespace kavro::ui
