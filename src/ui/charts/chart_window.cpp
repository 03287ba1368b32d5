// SPDX-License-Identifier: GPL-3.0-or-later
// The chart window. The bars come from the same core routines as the analysis commands; the expected
// value is what a fair drawing would give: each number comes out in NumbersPerDrawing of HighestNumber
// drawings, and waits on average HighestNumber / NumbersPerDrawing - 1 drawings between appearances.
#include "ui/charts/chart_window.h"

#include "analysis/number_figures.h"
#include "archive/archive_save.h"
#include "base/counted_words.h"
#include "ui/charts/chart_plot.h"
#include "ui/charts/observed_expected_chart.h"
#include "ui/dialogs/error_report.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/screen_room.h"

#include <QBarSeries>
#include <QBarSet>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kavro::ui {

namespace {

// The highest year of the game's occupied slots, or 0 when it has none.
int highestYear(const GameArchive& archive) {
    // Starting from 0, a game without records gives 0, which viewChanged() takes as no year chosen
    // yet.
    int year = 0;
    for (int slot = 0; slot < archive.RecordCount; ++slot)
        year = std::max<int>(year, archive.Slots[slot].Year);
    return year;
}

// The views' words in the names of their saved files, in the order of View.
const char* const ViewFileWords[] = {
    "честота", "честота-година", "честота-последни", "изоставане", "честност",
    "нечетни", "малки",          "съседни",          "сума",       "стратегия",
};

} // namespace

// Qt::Window makes this a window of its own although it has a parent. The run state is held by
// reference and read at every refresh, so it must outlive the window.
ChartWindow::ChartWindow(const RunState& state, QWidget* parent)
    : QWidget(parent, Qt::Window), state_(state) {
    setObjectName(QStringLiteral("ChartWindow"));
    resize(fittedToScreen(QSize(760, 460), parent));

    viewChooser_ = new QComboBox(this);
    viewChooser_->setObjectName(QStringLiteral("ChartView"));
    // The entries stand in the order of View, because setView() and view() cast between the enum
    // and the row. A view added to one must be added at the same place in the other and in
    // ViewFileWords.
    viewChooser_->addItems(
        {QStringLiteral("Честота: всички тегления"), QStringLiteral("Честота: една година"),
         QStringLiteral("Честота: последните тегления"),
         QStringLiteral("Изоставане: тегления от последното излизане"),
         QStringLiteral("Честност: излизания спрямо очакваното"),
         QStringLiteral("Разпределение: нечетни числа"), QStringLiteral("Разпределение: малки числа"),
         QStringLiteral("Разпределение: съседни двойки"), QStringLiteral("Разпределение: сума на числата"),
         QStringLiteral("Стратегия: най-честите в предишните тегления")});
    value_ = new QSpinBox(this);
    value_->setObjectName(QStringLiteral("ChartValue"));
    value_->setRange(1, 65535);

    chart_ = new QChart;
    chart_->legend()->setAlignment(Qt::AlignBottom);
    // Axis labels with a decimal comma, as the rest of the window writes numbers.
    chart_->setLocale(QLocale(QLocale::Bulgarian, QLocale::Bulgaria));
    chart_->setLocalizeNumbers(true);
    // The view takes ownership of the chart, which was made without a parent.
    chartView_ = new QChartView(chart_, this);
    chartView_->setObjectName(QStringLiteral("ChartArea"));
    chartView_->setRenderHint(QPainter::Antialiasing);
    // Without tracking, moves arrive only while a button is held, and the tips need them as the
    // mouse merely passes over. Mouse events of a graphics view go to its viewport, so the filter
    // sits there and not on the view.
    chartView_->viewport()->setMouseTracking(true);
    chartView_->viewport()->installEventFilter(this);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("ChartNote"));
    note_->setWordWrap(true);
    auto* save = new QPushButton(QStringLiteral("Запиши като PNG..."), this);
    save->setObjectName(QStringLiteral("ChartSavePng"));
    auto* print = new QPushButton(QStringLiteral("Печат..."), this);
    print->setObjectName(QStringLiteral("ChartPrint"));
    // The default setup, which setPrinterSetup() can replace. print() calls whatever stands here
    // without a check, so it must hold a callable.
    setUpPrinter_ = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };

    auto* controls = new QHBoxLayout;
    controls->addWidget(viewChooser_);
    controls->addWidget(value_);
    controls->addStretch(1);
    controls->addWidget(save);
    controls->addWidget(print);
    auto* column = new QVBoxLayout(this);
    column->addLayout(controls);
    column->addWidget(note_);
    column->addWidget(chartView_, 1);
    connect(save, &QPushButton::clicked, this, &ChartWindow::savePng);
    connect(print, &QPushButton::clicked, this, &ChartWindow::print);

    // Connected only now: filling the chooser selects row 0 and setting the range lifts the value
    // from 0 to 1. Handled earlier, the first would run viewChanged() before the chart exists and
    // the second would overwrite lastDrawings_ with 1.
    connect(viewChooser_, &QComboBox::currentIndexChanged, this, &ChartWindow::viewChanged);
    // One spin box serves three remembered values; the view shown decides which of them is
    // written. Every view other than OneYear and HotNumbers writes lastDrawings_, also when
    // setViewValue() is called while the box is hidden.
    connect(value_, &QSpinBox::valueChanged, this, [this](int value) {
        (view() == View::OneYear ? year_ : view() == View::HotNumbers ? hotWindow_ : lastDrawings_) = value;
        refresh();
    });
    // Brings the box in line with the first view and draws the first chart, so bars() and
    // expected() are set once the constructor returns.
    viewChanged();
}

// The chooser's signal leads on to viewChanged(). Setting the view already shown sends no signal
// and so draws nothing.
void ChartWindow::setView(View view) { viewChooser_->setCurrentIndex(int(view)); }

ChartWindow::View ChartWindow::view() const { return View(viewChooser_->currentIndex()); }

// Call setView() first: the number goes to the view shown at that moment and is held to that
// view's range.
void ChartWindow::setViewValue(int value) { value_->setValue(value); }

void ChartWindow::viewChanged() {
    const View shown = view();
    value_->setVisible(shown == View::OneYear || shown == View::LastDrawings || shown == View::HotNumbers);
    // The chooser already stands on the new view, so a signal from the box would be stored under
    // it. Going from year 0 to LastDrawings, for example, setRange(1, 65535) lifts 0 to 1, and the
    // handler would replace the kept 100 with 1. It also keeps the chart from being drawn twice.
    const QSignalBlocker quiet(value_);
    if (shown == View::OneYear) {
        // Filled on the first visit only: the year then stays when the view or the game changes.
        // While no record gives a year it remains 0 and is looked up again next time, which is why
        // the range below starts at 0.
        if (year_ == 0)
            year_ = highestYear(state_.archive(state_.SelectedGame));
        value_->setRange(0, 65535);
        value_->setPrefix(QStringLiteral("година "));
        value_->setSuffix(QString());
        value_->setValue(year_);
    } else if (shown == View::LastDrawings) {
        value_->setRange(1, 65535);
        value_->setPrefix(QStringLiteral("последни "));
        value_->setSuffix(QStringLiteral(" тегления"));
        value_->setValue(lastDrawings_);
    } else if (shown == View::HotNumbers) {
        value_->setRange(1, 65535);
        value_->setPrefix(QStringLiteral("в предишните "));
        value_->setSuffix(QStringLiteral(" тегления"));
        value_->setValue(hotWindow_);
    }
    refresh();
}

// The base class handles the event first. Activation compares only the game, so a changed archive
// of the same game needs a call of refresh().
bool ChartWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if ((event->type() == QEvent::WindowActivate && state_.SelectedGame != shownGame_) ||
        event->type() == QEvent::PaletteChange)
        refresh();
    return handled;
}

// Both drawing routines delete the old series, so bars_ and expected_ must be set anew on either
// path, and pointers fetched earlier through bars() or expected() are no longer valid afterwards.
void ChartWindow::refresh() {
    const GameKind game = state_.SelectedGame;
    shownGame_ = game;
    const GameInfo& info = gameInfo(game);
    const GameArchive& archive = state_.archive(game);
    setWindowTitle(QStringLiteral("Графика ") + gameLabel(game));
    if (view() >= View::Fairness) {
        // The chance views are mapped by their distance from Fairness: Fairness gives 0,
        // PatternOdd 1, HotNumbers 5. Both enums must keep the same order.
        const ChanceView chance = ChanceView(int(view()) - int(View::Fairness));
        const DrawnSeries drawn =
            drawObservedExpected(chart_, chanceChart(chance, archive, game, hotWindow_));
        bars_ = drawn.bars;
        expected_ = drawn.expected;
        // These bars need not stand for numbers, so the tips of an earlier view must not stay.
        // With the list empty, eventFilter() finds no bar to describe.
        tips_.clear();
        // Hiding the note is enough to drop the caution from saved and printed charts too, as
        // caution() goes by the hidden state and not by the text left in the label.
        note_->setVisible(false);
        return;
    }
    const AnalysisDrawings drawings = collectDrawings(archive, game);

    NumberTally values;
    BarChartData data;
    data.ValueName = QStringLiteral("Брой излизания");
    // The chance that a given number is in one drawing. With 6 numbers of 49 it is about 0.122, so
    // 1000 drawings give an expected count of about 122.4.
    const double share = double(info.NumbersPerDrawing) / info.HighestNumber;
    bool waits = false; // bars of drawings waited, not of times drawn
    switch (view()) {
    case View::AllDrawings: {
        // The window asked for is at least 1 even when there are no drawings; only the all-time
        // tally is taken from the result.
        values = RecentNumbers(drawings, std::max(drawings.size(), 1)).allTime;
        data.Expected = drawings.size() * share;
        data.Title = QStringLiteral("Честота на числата от %1 (%2)")
                         .arg(gameLabel(game), drawingCount(drawings.size()));
        break;
    }
    case View::OneYear: {
        values = YearNumbers(archive, game, quint16(year_));
        // The expectation needs the number of drawings in that year. Unoccupied slots are left
        // out, since their year field could equal year_ too.
        int inYear = 0;
        for (int slot = 0; slot < archive.RecordCount; ++slot)
            inYear += archive.Slots[slot].isOccupied() && archive.Slots[slot].Year == year_;
        data.Expected = inYear * share;
        data.Title = QStringLiteral("Честота на числата от %1 през %2 година (%3)")
                         .arg(gameLabel(game))
                         .arg(year_)
                         .arg(drawingCount(inYear));
        break;
    }
    case View::LastDrawings: {
        const RecentFrequencies recent = RecentNumbers(drawings, lastDrawings_);
        values = recent.recent;
        // Line and title use the window the result reports, not the number asked for, so they
        // speak of the same drawings as the bars.
        data.Expected = recent.window * share;
        data.Title =
            recent.window == 1
                ? QStringLiteral("Честота на числата от %1 в последното теглене").arg(gameLabel(game))
                : QStringLiteral("Честота на числата от %1 в последните %2")
                      .arg(gameLabel(game), drawingCount(recent.window));
        break;
    }
    case View::Overdue: {
        const std::vector<OverdueFigure> figures = OverdueNumbers(drawings);
        // The figures are indexed by the number itself, so entry 0 stands for none and stays 0.
        values.assign(figures.size(), 0);
        for (size_t number = 1; number < figures.size(); ++number)
            values[number] = figures[number].since;
        // The mean gap between appearances is 1 / share drawings, less the one in which the number
        // came out: 49 / 6 - 1, about 7.17 for 6 of 49.
        data.Expected = 1 / share - 1;
        data.Title = QStringLiteral("Изоставане на числата от %1").arg(gameLabel(game));
        data.ValueName = QStringLiteral("Тегления от последното излизане");
        waits = true;
        break;
    }
    default: // the chance views are drawn above
        break;
    }
    data.ExpectedName = QStringLiteral("Очаквано: ") + decimalComma(data.Expected);

    tips_.clear();
    // The tally is indexed from 1, bars and tips from 0: number 1 becomes bar 0 and tip 0. Both
    // lists grow in the same pass, so the bar index eventFilter() works out also finds the tip.
    for (int number = 1; number <= info.HighestNumber; ++number) {
        const int value = values[size_t(number)];
        data.Values.push_back(value);
        tips_ << QStringLiteral("Число %1: %2 (очаквано %3)")
                     .arg(number)
                     .arg(waits ? QStringLiteral("от ") + drawingCount(value)
                                : countedWord(value, QStringLiteral("път"), QStringLiteral("пъти")),
                          decimalComma(data.Expected));
    }

    // Lightness runs from 0 to 255; a window background in the lower half counts as a dark
    // desktop.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    const DrawnChart drawn = drawBarChart(chart_, data, dark);
    note_->setText(drawn.AxisStart > 0 ? QStringLiteral("Скалата започва от %1, не от 0: разликите между "
                                                        "стълбовете изглеждат по-големи, отколкото са.")
                                             .arg(decimalComma(drawn.AxisStart, 0))
                                       : QString());
    // Shown only when the axis was cut, since a visible note also becomes the caution on the saved
    // and printed chart.
    note_->setVisible(drawn.AxisStart > 0);
    // drawBarChart() returns only the axis start, so the new bars and line are looked up in the
    // chart, the line by its object name. Renaming it there would leave expected_ pointing at a
    // deleted series.
    for (QAbstractSeries* series : chart_->series()) {
        if (auto* barSeries = qobject_cast<QBarSeries*>(series))
            bars_ = barSeries->barSets().constFirst();
        else if (series->objectName() == QLatin1String("ChartExpected"))
            expected_ = static_cast<QLineSeries*>(series);
    }
}

bool ChartWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == chartView_->viewport() && event->type() == QEvent::MouseMove) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        const QPointF scene = chartView_->mapToScene(at);
        int index = -1;
        if (chart_->plotArea().contains(scene) && !chart_->series().isEmpty()) {
            // Bar i stands at x = i, half a unit either side.
            const QPointF value = chart_->mapToValue(scene, chart_->series().constFirst());
            // Rounds to the nearest bar: 2.4 gives 2 and 2.5 gives 3. The very right edge of 49
            // bars, 48.5, gives 49, which the check below turns away.
            const int nearest = int(std::floor(value.x() + 0.5));
            if (nearest >= 0 && nearest < tips_.size())
                index = nearest;
        }
        showTip(index, at);
    } else if (watched == chartView_->viewport() && event->type() == QEvent::Leave) {
        showTip(-1, {});
    }
    return QWidget::eventFilter(watched, event);
}

void ChartWindow::showTip(int index, const QPoint& at) {
    // value() returns an empty text for an index outside the list, so -1 needs no case of its own
    // and ends in hiding the tip.
    const QString tip = tips_.value(index);
    // Shown again on every move over a bar: a tip hidden meanwhile (the window activated) comes back.
    chartView_->setToolTip(tip);
    // Also where Qt looks when the mouse rests, should the tip shown at once be hidden.
    chartView_->viewport()->setToolTip(tip);
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(chartView_->viewport()->mapToGlobal(at), tip, chartView_);
}

QString ChartWindow::suggestedFileName() const {
    // The game drawn, not the one selected now: the main window may have switched since. A slash
    // in the label would read as a folder in the path.
    QString game = gameLabel(shownGame_);
    game.replace(u'/', u'-');
    return QStringLiteral("kavro-%1-%2.png").arg(QString::fromUtf8(ViewFileWords[int(view())]), game);
}

void ChartWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ChartWindow::savePng() {
    const QString path = FileDialog::saveFile(this, QStringLiteral("Запиши като PNG"), suggestedFileName(),
                                              QStringLiteral("PNG (*.png)"));
    // An empty path means no file was chosen; nothing is written and nothing reported.
    if (path.isEmpty())
        return;
    // Painted as printed, the caution with it, at the screen's pixel ratio; made in memory first, then
    // written by the save routine of every file the user names.
    const QSize whole = fittedSize();
    const qreal ratio = chartView_->devicePixelRatioF();
    // The image has whole * ratio dots but is painted in window pixels: 760 x 460 at ratio 2
    // becomes 1520 x 920 dots, and paintFitted() still works at scale 1. The fill is needed
    // because a new QImage holds undefined pixels.
    QImage picture(whole * ratio, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(palette().color(QPalette::Window));
    {
        // The block ends the painter before the picture is encoded.
        QPainter painter(&picture);
        paintFitted(painter, QRect(QPoint(), whole));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Two failures share one message: the encoding, and the writing, where an empty reason means
    // success. The file is not touched unless the encoding worked.
    const QString problem = picture.save(&buffer, "PNG")
                                ? SaveUserFile(path, png).Reason
                                : QStringLiteral("картината не можа да бъде направена");
    if (!problem.isEmpty()) {
        MessageBox::critical(this, QString::fromLatin1(ApplicationTitle),
                             errorReportText(QStringLiteral("Файлът %1 не можа да бъде записан: %2")
                                                 .arg(QDir::toNativeSeparators(path), problem)));
    }
}

void ChartWindow::print() {
    // The page in the printer's own dots: the chart is painted, not copied from the screen.
    QPrinter printer(QPrinter::HighResolution);
    // Set before the setup runs, so landscape is what the dialog starts from and the user can
    // still change it.
    printer.setPageOrientation(QPageLayout::Landscape);
    if (!setUpPrinter_(printer, this))
        return;
    QPainter painter(&printer);
    // The painter's viewport is the page's drawing area in printer dots.
    paintFitted(painter, painter.viewport());
}

// isHidden() tells whether the note itself was hidden. isVisible() would also be false while the
// whole window is not shown, and the caution would then be lost.
QString ChartWindow::caution() const { return note_->isHidden() ? QString() : note_->text(); }

int ChartWindow::cautionHeight() const {
    const QString note = caution();
    if (note.isEmpty())
        return 0;
    const QFontMetrics metrics(note_->font());
    // The rectangle is practically without a bottom, so only the width decides the wrapping. Half
    // a line is added as a gap above the chart.
    const QRect wrapped =
        metrics.boundingRect(QRect(0, 0, chartView_->width(), 1 << 20), Qt::TextWordWrap, note);
    return wrapped.height() + metrics.lineSpacing() / 2;
}

QSize ChartWindow::fittedSize() const { return chartView_->size() + QSize(0, cautionHeight()); }

// Serves both PNG and print. The layout is made in window pixels and scaled as a whole to the
// page.
void ChartWindow::paintFitted(QPainter& painter, const QRect& page) {
    const QSize shown = chartView_->size();
    if (shown.isEmpty())
        return;
    // Laid out in the window's pixels: the caution above the chart, wrapped to its width, then the chart.
    const int noteHeight = cautionHeight();
    const QSize whole = fittedSize();
    // The smaller ratio keeps everything on the page: 700 x 400 on 2800 x 2000 gives min(4, 5) =
    // 4, so 2800 x 1600 is used from the top left corner and the rest stays empty. The early
    // return for an empty view keeps the divisors above 0.
    const qreal scale = std::min(qreal(page.width()) / whole.width(), qreal(page.height()) / whole.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Moved before scaling, so the page's corner counts in device dots and not in scaled ones.
    painter.translate(page.topLeft());
    painter.scale(scale, scale);
    if (noteHeight > 0) {
        // A font in points is sized for the device it is drawn on; in pixels it follows the scale, as
        // the chart's own text does.
        QFont font = note_->font();
        font.setPixelSize(std::max(1, QFontInfo(note_->font()).pixelSize()));
        painter.setFont(font);
        painter.setPen(note_->palette().color(QPalette::WindowText));
        painter.drawText(QRectF(0, 0, shown.width(), noteHeight), Qt::TextWordWrap | Qt::AlignLeft,
                         caution());
    }
    // The scene itself, title and legend with it, painted as lines and text on the device, so that a
    // printer draws them at its own resolution.
    chartView_->scene()->render(&painter, QRectF(0, noteHeight, shown.width(), shown.height()),
                                chartView_->mapToScene(chartView_->viewport()->rect()).boundingRect(),
                                Qt::IgnoreAspectRatio);
    painter.restore();
}

void ChartWindow::placeBeside(const QWidget* mainWindow) {
    const QScreen* screen = mainWindow->screen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QRect main = mainWindow->frameGeometry();
    // resize() takes the width without the window frame, so the frame is taken off the room on
    // either side.
    const int frame = frameGeometry().width() - width();
    const int rightRoom = room.right() - main.right() - frame, leftRoom = main.left() - room.left() - frame;
    // Narrowed to fit beside it where that leaves a readable chart; else over it at the screen's edge.
    const int NarrowestBeside = std::max(420, minimumSizeHint().width());
    // The roomier side wins, the right one on a tie. On a screen 1920 wide with the main window
    // from 400 to 1399 and no frame, the right has 520 and the left 400: a chart 760 wide is
    // narrowed to 520 and placed at 1400.
    const bool right = rightRoom >= leftRoom;
    const int besideWidth = std::min(width(), right ? rightRoom : leftRoom);
    if (besideWidth >= NarrowestBeside)
        resize(besideWidth, height());
    // Level with the main window, but kept on the screen. The inner max keeps the upper bound from
    // falling below the lower, which std::clamp requires; a window taller than the screen starts
    // at its top.
    const int top =
        std::clamp(main.top(), room.top(), std::max(room.top(), room.bottom() - frameGeometry().height()));
    // Read after the resize, so the left and edge positions use the new width.
    const int wide = frameGeometry().width();
    if (besideWidth >= NarrowestBeside)
        move(right ? main.right() + 1 : main.left() - wide, top);
    else
        move(right ? room.right() + 1 - wide : room.left(), top);
}

} // namespace kavro::ui
