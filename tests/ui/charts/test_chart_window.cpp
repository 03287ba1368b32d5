// SPDX-License-Identifier: GPL-3.0-or-later
// The chart window of the "Анализ" menu on the small archive of analysis_fixture.h: it shows the
// core's figures, tells the value under the mouse, saves and prints, and follows the game.
#include "analysis/chance_charts.h"
#include "analysis/number_figures.h"
#include "base/counted_words.h"
#include "support/analysis_window_fixture.h"
#include "ui/charts/chart_plot.h"
#include "ui/charts/chart_window.h"

#include <QAbstractButton>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QLineSeries>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace kavro;

namespace {

// A page that keeps what is painted on it: the texts, and how many pictures, where a chart painted as
// lines and text has none. It tells of 1200 dots an inch, as a printer does.
class RecordingPage : public QPaintDevice {
public:
    explicit RecordingPage(QSize size) : size_(size) {}
    QStringList texts;
    int pictures = 0;

    QPaintEngine* paintEngine() const override { return &engine_; }
    // Painted on as Qt paints on a printer.
    int devType() const override { return QInternal::Printer; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 1200;
        case PdmWidthMM:
            return size_.width() * 254 / 12000;
        case PdmHeightMM:
            return size_.height() * 254 / 12000;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(RecordingPage* page) : QPaintEngine(AllFeatures), page_(page) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        Type type() const override { return User; }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++page_->pictures; }
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
            ++page_->pictures;
        }
        void drawTextItem(const QPointF&, const QTextItem& text) override { page_->texts << text.text(); }
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}

    private:
        RecordingPage* page_;
    };
    QSize size_;
    mutable Engine engine_{this};
};

} // namespace
using namespace kavro::test;
using kavro::ui::ChartWindow;

class TestChartWindow : public QObject, protected AnalysisWindowFixture {
    Q_OBJECT

    using AnalysisWindowFixture::click;
    // Through the window system, as a real mouse moves; a widget's own mouseMove only sets the cursor.
    static void moveMouse(QChartView* area, const QPoint& at) {
        QTest::mouseMove(area->window()->windowHandle(), area->viewport()->mapTo(area->window(), at));
    }
    static void click(const QWidget* root, const char* name) {
        QTest::mouseClick(findControl<QAbstractButton>(root, name), Qt::LeftButton);
    }

    // The chart's bars for the numbers 1.. as whole numbers.
    static std::vector<int> barValues(const ChartWindow& chart) {
        std::vector<int> values{0};
        for (int i = 0; i < chart.bars()->count(); ++i)
            values.push_back(int(chart.bars()->at(i)));
        return values;
    }

private slots:
    void initTestCase() { openWindow(); }

    // The chance views draw what the core gives, bar by bar, with the expectation over each bar.
    void chartShowsTheChanceViews_data() {
        QTest::addColumn<int>("view");
        QTest::addColumn<std::vector<int>>("bars");
        QTest::addColumn<double>("firstExpected");
        // Odd counts 3, 4, 3, 3, 2; the first of 0..6 odd: 5 · C(24, 6) / C(49, 6).
        QTest::newRow("odd") << int(ChartWindow::View::PatternOdd) << std::vector<int>{0, 0, 1, 3, 1, 0, 0}
                             << 5 * 134596 / 13983816.0;
        // Adjacent pairs 5, 4, 4, 5, 1.
        QTest::newRow("adjacent") << int(ChartWindow::View::PatternConsecutive)
                                  << std::vector<int>{0, 1, 0, 0, 2, 2} << 5 * 7059052 / 13983816.0;
        // The last drawing alone: 5, 3, 5 and 1 hits (W = 1) over 4 drawings played.
        QTest::newRow("hot") << int(ChartWindow::View::HotNumbers) << std::vector<int>{0, 1, 0, 2, 0, 1, 0}
                             << 4 * 6096454 / 13983816.0;
    }

    void chartShowsTheChanceViews() {
        QFETCH(int, view);
        QFETCH(std::vector<int>, bars);
        QFETCH(double, firstExpected);
        click("ToolButton1");
        trigger("ChartAction");
        auto* chart = window_->findChild<ChartWindow*>(QStringLiteral("ChartWindow"));
        chart->setView(ChartWindow::View(view));
        if (chart->view() == ChartWindow::View::HotNumbers)
            chart->setViewValue(1);
        std::vector<int> values;
        for (int i = 0; i < chart->bars()->count(); ++i)
            values.push_back(int(chart->bars()->at(i)));
        QCOMPARE(values, bars);
        QCOMPARE(chart->expected()->count(), 2 * int(bars.size()));
        QVERIFY(qFuzzyCompare(chart->expected()->at(0).y(), firstExpected));
        chart->close();
    }

    void chartShowsFairness() {
        click("ToolButton1");
        trigger("ChartAction");
        auto* chart = window_->findChild<ChartWindow*>(QStringLiteral("ChartWindow"));
        chart->setView(ChartWindow::View::Fairness);
        const AnalysisDrawings drawings = collectDrawings(analysisArchive(), GameKind::Game649);
        QCOMPARE(barValues(*chart), RecentNumbers(drawings, 5).allTime);
        for (int point : {0, 1, 97})
            QCOMPARE(chart->expected()->at(point).y(), 5 * 6 / 49.0);
        chart->close();
    }

    void chartShowsTheCoreFigures() {
        trigger("ChartAction");
        auto* chart = window_->findChild<ChartWindow*>(QStringLiteral("ChartWindow"));
        QVERIFY(chart && chart->isVisible());
        const AnalysisDrawings drawings = collectDrawings(analysisArchive(), GameKind::Game649);
        // All drawings: 6 numbers of 49 in each of 5 drawings.
        chart->setView(ChartWindow::View::AllDrawings);
        QCOMPARE(chart->bars()->count(), 49);
        QCOMPARE(barValues(*chart), RecentNumbers(drawings, 5).allTime);
        QCOMPARE(chart->expected()->at(0).y(), 5 * 6 / 49.0);
        QCOMPARE(chart->expected()->at(1).y(), 5 * 6 / 49.0);

        chart->setView(ChartWindow::View::LastDrawings);
        chart->setViewValue(2);
        QCOMPARE(barValues(*chart), RecentNumbers(drawings, 2).recent);
        QCOMPARE(chart->expected()->at(0).y(), 2 * 6 / 49.0);

        chart->setView(ChartWindow::View::OneYear);
        chart->setViewValue(2000);
        QCOMPARE(barValues(*chart)[1], 2);
        QCOMPARE(barValues(*chart)[7], 1);
        QCOMPARE(barValues(*chart)[10], 0);

        chart->setView(ChartWindow::View::Overdue);
        const std::vector<OverdueFigure> overdue = OverdueNumbers(drawings);
        for (int number : {1, 6, 7, 20, 49})
            QCOMPARE(barValues(*chart)[number], overdue[number].since);
        QCOMPARE(chart->expected()->at(0).y(), 49 / 6.0 - 1);

        // Opened again after a game switch, it shows the game now selected.
        QTest::mouseClick(window_->findChild<QAbstractButton*>(QStringLiteral("ToolButton3")),
                          Qt::LeftButton);
        trigger("ChartAction");
        QCOMPARE(chart->bars()->count(), 35);
        QCOMPARE(chart->expected()->at(0).y(), 35 / 5.0 - 1);
        chart->close();
    }

    // The value under the mouse, labels in Bulgarian agreement with a decimal comma, PNG and print.
    void chartTellsTheValueUnderTheMouseSavesAndPrints() {
        click("ToolButton1");
        trigger("ChartAction");
        auto* chart = window_->findChild<ChartWindow*>(QStringLiteral("ChartWindow"));
        chart->setView(ChartWindow::View::AllDrawings);
        const int ones = RecentNumbers(collectDrawings(analysisArchive(), GameKind::Game649), 5).allTime[1];
        auto* area = findControl<QChartView>(chart, "ChartArea");
        QVERIFY(QTest::qWaitForWindowExposed(chart));
        // The mouse halfway up the first bar.
        QAbstractSeries* barSeries = chart->chart()->series().constFirst();
        const QPointF inBar = chart->chart()->mapToPosition(QPointF(0, ones / 2.0), barSeries);
        const QPoint at = area->mapFromScene(inBar);
        moveMouse(area, at);
        QCOMPARE(area->toolTip(), QStringLiteral("Число 1: %1 пъти (очаквано 0,6)").arg(ones));
        moveMouse(area, QPoint(2, 2)); // off the bars
        QCOMPARE(area->toolTip(), QString());
        QCOMPARE(chart->expected()->name(), QStringLiteral("Очаквано: 0,6"));
        QCOMPARE(chart->chart()->title(), QStringLiteral("Честота на числата от 6/49 (5 тегления)"));
        chart->setView(ChartWindow::View::LastDrawings);
        chart->setViewValue(1);
        QCOMPARE(chart->chart()->title(), QStringLiteral("Честота на числата от 6/49 в последното теглене"));
        chart->setView(ChartWindow::View::Overdue);
        moveMouse(area, area->mapFromScene(chart->chart()->mapToPosition(
                            QPointF(48, 0.5), chart->chart()->series().constFirst())));
        QVERIFY2(area->toolTip().startsWith(QStringLiteral("Число 49: от ")), qPrintable(area->toolTip()));
        QVERIFY(area->toolTip().endsWith(QStringLiteral("(очаквано 7,2)")));

        QTemporaryDir out;
        saveAnswer_ = out.filePath(QStringLiteral("chart.png"));
        click(chart, "ChartSavePng");
        const QImage saved(saveAnswer_);
        QVERIFY(!saved.isNull());
        QCOMPARE(saved.size() / saved.devicePixelRatio(), area->size());
        saveAnswer_.clear();

        const QString pdf = out.filePath(QStringLiteral("chart.pdf"));
        chart->setPrinterSetup([&](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        click(chart, "ChartPrint");
        QVERIFY(QFileInfo(pdf).size() > 1000);
        chart->close();
    }

    // Every view writes numbers on its value axis, and so does its saved picture.
    void chartValueAxisHasNumbers_data() {
        QTest::addColumn<int>("view");
        for (int view = int(ChartWindow::View::AllDrawings); view <= int(ChartWindow::View::HotNumbers);
             ++view)
            QTest::newRow(qPrintable(QStringLiteral("view %1").arg(view))) << view;
    }

    void chartValueAxisHasNumbers() {
        QFETCH(int, view);
        click("ToolButton1");
        trigger("ChartAction");
        auto* chart = window_->findChild<ChartWindow*>(QStringLiteral("ChartWindow"));
        QVERIFY(QTest::qWaitForWindowExposed(chart));
        chart->setView(ChartWindow::View(view));
        const QList<QAbstractAxis*> axes = chart->chart()->axes(Qt::Vertical);
        QCOMPARE(axes.size(), 1);
        // Without its title, line and ticks, what stands left of the plot is the labels alone.
        axes.first()->setTitleVisible(false);
        axes.first()->setLineVisible(false);
        axes.first()->setGridLineVisible(false);
        auto* area = findControl<QChartView>(chart, "ChartArea");
        // The chart draws its new axes from posted events and timers: the picture counts once it stays.
        QImage picture;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const QImage now = area->grab().toImage();
                const bool settled = now == picture;
                picture = now;
                return settled;
            }(),
            3000);
        // Dark text on the light chart, whose backgrounds are all light.
        const QRectF plot = chart->chart()->plotArea();
        const qreal ratio = picture.devicePixelRatio();
        int ink = 0;
        for (int y = int(plot.top() * ratio); y < int(plot.bottom() * ratio); ++y) {
            for (int x = 0; x < int((plot.left() - 1) * ratio); ++x)
                ink += picture.pixelColor(x, y).lightness() < 128;
        }
        QVERIFY2(ink > 20, qPrintable(QStringLiteral("%1 pixels of labels").arg(ink)));
        chart->setView(ChartWindow::View::AllDrawings);
        chart->close();
    }

    // Escape closes the chart window; each view and game saves under a name of its own; print puts the
    // whole chart on the page, title and legend too.
    void chartClosesOnEscapeNamesItsSavesAndPrintsWhole() {
        click("ToolButton1");
        trigger("ChartAction");
        auto* chart = window_->findChild<ChartWindow*>(QStringLiteral("ChartWindow"));
        QVERIFY(QTest::qWaitForWindowExposed(chart));
        const struct {
            ChartWindow::View view;
            const char* game;
            QString name;
        } saves[] = {
            {ChartWindow::View::AllDrawings, "ToolButton1", QStringLiteral("kavro-честота-6-49.png")},
            {ChartWindow::View::Fairness, "ToolButton1", QStringLiteral("kavro-честност-6-49.png")},
            {ChartWindow::View::PatternSum, "ToolButton2", QStringLiteral("kavro-сума-6-42.png")},
            {ChartWindow::View::HotNumbers, "ToolButton3", QStringLiteral("kavro-стратегия-5-35.png")},
        };
        for (const auto& save : saves) {
            click(save.game);
            chart->setView(save.view);
            chart->refresh();
            QCOMPARE(chart->suggestedFileName(), save.name);
        }
        click("ToolButton1");
        chart->refresh();

        // On a page of the view's own size the print is the picture a save writes, title and legend
        // with it; on a wider page it keeps its proportions, the right of the page left blank.
        auto* area = findControl<QChartView>(chart, "ChartArea");
        const QImage shown = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QImage page(area->size() * 2, QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            chart->paintFitted(painter, QRect(QPoint(), page.size()));
        }
        const QImage fitted = page.scaled(area->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor a = shown.pixelColor(x, y), b = fitted.pixelColor(x, y);
                differing += std::abs(a.lightness() - b.lightness()) > 60;
            }
        }
        QVERIFY2(differing < shown.width() * shown.height() / 20, qPrintable(QString::number(differing)));
        QImage wide(area->width() * 3, area->height(), QImage::Format_RGB32);
        wide.fill(Qt::red);
        {
            QPainter painter(&wide);
            chart->paintFitted(painter, wide.rect());
        }
        QCOMPARE(wide.pixelColor(wide.width() - 1, wide.height() / 2), QColor(Qt::red));
        QVERIFY(wide.pixelColor(area->width() / 2, wide.height() / 2) != QColor(Qt::red));

        chart->setView(ChartWindow::View::AllDrawings);
        chart->activateWindow();
        QTest::keyClick(chart, Qt::Key_Escape);
        QVERIFY(!chart->isVisible());
    }

    // Counts far above 0 start the scale near the lowest bar, and the caution says so in the window, on
    // the printed page and in the saved picture; the page is painted as text and lines at the
    // printer's resolution, not copied from the screen.
    void cautionGoesWithThePrintAndThePicture() {
        QTemporaryDir folder;
        std::map<int, DrawRecord> records; // 5/35: seven drawings hold every number once
        for (int slot = 0; slot < 1400; ++slot) {
            const quint16 first = quint16(slot % 7 * 5);
            records[slot] = record(quint16(2000 + slot / 100), quint16(slot % 100 + 1), 1,
                                   {quint16(first + 1), quint16(first + 2), quint16(first + 3),
                                    quint16(first + 4), quint16(first + 5), 0});
        }
        writeFile(folder.path(), QStringLiteral("535.dat"), imageOf(records));
        ui::TForm1 window{QDir(folder.path())};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(findControl<QAbstractButton>(&window, "ToolButton3"), Qt::LeftButton);
        findControl<QAction>(&window, "ChartAction")->trigger();
        auto* chart = window.findChild<ChartWindow*>(QStringLiteral("ChartWindow"));
        QVERIFY(chart);
        chart->setView(ChartWindow::View::AllDrawings);
        chart->refresh();
        QVERIFY2(chart->caution().startsWith(QStringLiteral("Скалата започва от ")),
                 qPrintable(chart->caution()));

        RecordingPage page(QSize(13200, 10200)); // a letter page across at 1200 dots an inch
        {
            QPainter painter(&page);
            chart->paintFitted(painter, QRect(QPoint(), QSize(13200, 10200)));
        }
        QCOMPARE(page.pictures, 0);
        const QString printed = page.texts.join(u' ');
        QVERIFY2(printed.contains(QStringLiteral("Скалата започва от")), qPrintable(printed));
        QVERIFY2(printed.contains(chart->chart()->title()), qPrintable(printed));

        QTemporaryDir out;
        saveAnswer_ = out.filePath(QStringLiteral("chart.png"));
        const auto noSave = qScopeGuard([this] { saveAnswer_.clear(); });
        QTest::mouseClick(findControl<QAbstractButton>(chart, "ChartSavePng"), Qt::LeftButton);
        const QImage saved(saveAnswer_);
        auto* area = findControl<QChartView>(chart, "ChartArea");
        QCOMPARE(saved.size(), chart->fittedSize());
        QVERIFY(saved.height() > area->height());
        // The caution's band above the chart holds dark text.
        int ink = 0;
        for (int y = 0; y < saved.height() - area->height(); ++y)
            for (int x = 0; x < saved.width(); ++x)
                ink += saved.pixelColor(x, y).lightness() < 100;
        QVERIFY2(ink > 50, qPrintable(QString::number(ink)));
        chart->close();
    }

    // Bars all far above 0 start the axis near the lowest, and the chart says so; small ones start at 0.
    void chartAxisStartsNearTheLowestBarWithANote_data() {
        QTest::addColumn<std::vector<double>>("values");
        QTest::addColumn<bool>("nearLowest");
        QTest::newRow("all time") << std::vector<double>{1105, 1170, 1240, 1198} << true;
        QTest::newRow("a few drawings") << std::vector<double>{0, 2, 1, 3} << false;
        QTest::newRow("one far below") << std::vector<double>{100, 1170, 1240, 1198} << false;
    }

    void chartAxisStartsNearTheLowestBarWithANote() {
        QFETCH(std::vector<double>, values);
        QFETCH(bool, nearLowest);
        QChart chart;
        ui::BarChartData data;
        data.Values = values;
        data.Expected = 1170;
        const ui::DrawnChart drawn = ui::drawBarChart(&chart, data, false);
        QCOMPARE(drawn.AxisStart > 0, nearLowest);
        QVERIFY(drawn.AxisStart <= 1105);
    }

    void countsAgreeAndDecimalsTakeAComma_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("drawings");
        QTest::newRow("one") << 1 << "1 теглене";
        QTest::newRow("none") << 0 << "0 тегления";
        QTest::newRow("twenty-one") << 21 << "21 тегления";
    }

    void countsAgreeAndDecimalsTakeAComma() {
        QFETCH(int, count);
        QTEST(drawingCount(count), "drawings");
        QCOMPARE(decimalComma(1170.04), QStringLiteral("1170,0"));
        QCOMPARE(decimalComma(7.1666, 1), QStringLiteral("7,2"));
    }

    void gameSwitchFitsTheSharedCountAndTheChartInView() {
        click("ToolButton1");
        trigger("SharedAction");
        auto* count = find<QSpinBox>("SharedCount");
        count->setValue(6);
        trigger("ChartAction");
        auto* chart = window_->findChild<ChartWindow*>(QStringLiteral("ChartWindow"));
        click("ToolButton3");
        QCOMPARE(count->maximum(), 5);
        QCOMPARE(count->value(), 5);
        QCOMPARE(chart->bars()->count(), 35);
        chart->close();
        click("ToolButton1");
    }
};

QTEST_MAIN(TestChartWindow)
#include "test_chart_window.moc"
