// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis menu's items and what each runs.
#include "ui/shell/analysis_menu.h"

#include "analysis/ticket_results.h"
#include "base/counted_words.h"
#include "sidefiles/draw_dates.h"
#include "sidefiles/draw_prizes.h"
#include "sidefiles/ticket_book.h"

#include "analysis/analysis_csv.h"
#include "analysis/analysis_lines.h"
#include "analysis/chance_lines.h"
#include "ui/charts/chart_window.h"
#include "ui/commands/command_index.h"
#include "ui/dialogs/generator_dialog.h"
#include "ui/dialogs/number_dialog.h"
#include "ui/dialogs/systems_dialog.h"
#include "ui/output/output_actions.h"
#include "ui/panels/shared_numbers_panel.h"
#include "ui/panels/strategy_panel.h"
#include "ui/panels/ticket_check_panel.h"

#include <QBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace kavro::ui {

namespace {

// A wheel into the folder's book as one entry, from the draw after the last one held, as a ticket typed
// in "Моите фишове" starts; through the book's own save, so a damaged book is left as it is.
SystemsDialog::BookAddition addWheelToBook(const QDir& folder, GameKind game, const GameArchive& archive,
                                           std::span<const NumberMask> tickets, NumberMask numbers,
                                           WheelGuarantee guarantee) {
    // Taken once before the book is changed, so the draw saved with the entry and the draw named
    // in the message are the same.
    const DrawNumber from = drawAfterLastHeld(archive);
    QString name;
    // The change runs inside SaveTicketBookChange, on the book that call hands over. The name is
    // chosen there too, because nextSystemName has to see the entries as they are at the save; it
    // comes out through the captured `name`.
    const SaveResult saved = SaveTicketBookChange(folder, [&](TicketBook& book) {
        markToldBeforeAdding(book, game, archive);
        name = nextSystemName(book);
        return appendSystem(book, game, tickets, from, name, numbers, guarantee);
    });
    // A failed save returns before `name` is used, since an entry that was not written has no name
    // to tell.
    if (!saved)
        return {false, QStringLiteral("Системата не е добавена към „Моите фишове“: %1.").arg(saved.Error)};
    // One arg call with all four texts fills the places in a single pass, so a % sign inside a
    // name is not taken for another place.
    return {true, QStringLiteral("Добавени към „Моите фишове“: %1 за %2 като „%3“, от тираж %4 нататък.")
                      .arg(counted(qint64(tickets.size()), Noun::Ticket), gameLabel(game), name,
                           drawNumberText(from))};
}

// A check for a dialog's own pane: the whole of it, or its totals where it would be longer than a pane
// shows with ease; "Проверка на фиш" gives the rest and its CSV.
constexpr qint64 MostPaneCheckLines = 5000;

// Counts the lines of the full check before building any text, so a large wheel against a long
// archive never produces a list that the pane would not show. A check of 5000 lines is given
// whole; one of 5001 gives the totals, an empty line and a note with the count.
QStringList archiveCheckLines(const GameArchive& archive, GameKind game, std::span<const NumberMask> tickets,
                              const DrawDates* dates) {
    const AnalysisDrawings drawings = collectDrawings(archive, game);
    const std::vector<TicketCheck> checks = CheckTickets(drawings, tickets);
    const qint64 lines = TicketCheckLineCount(game, checks);
    if (lines <= MostPaneCheckLines)
        return TicketCheckLines(archive, drawings, checks, dates);
    QStringList shown = collectLines(&WriteTicketCheckTotals, drawings, checks);
    shown << QString()
          << QStringLiteral(
                 "Подробната проверка е %1 реда; „Анализ“ → „Проверка на фиш“ с файла на системата "
                 "я показва цялата и я записва като CSV.")
                 .arg(lines);
    return shown;
}

} // namespace

// The window owns this object and the menu bar owns the menu. `state` is kept by reference and
// must outlive this object: the slots read the selected game and the archives from it when they
// run, so nothing has to be passed in after a change.
AnalysisMenu::AnalysisMenu(QMainWindow* window, const RunState& state, Output output)
    : QObject(window), window_(window), state_(state), output_(std::move(output)) {
    menu_ = createIndexedMenu("AnalysisMenu", window->menuBar());
    window->menuBar()->addMenu(menu_);
    addIndexedItems(menu_, this);
}

// Each opens a dialog of its own on the selected game; closed, it is gone.
void AnalysisMenu::openSystems() {
    const GameKind game = state_.SelectedGame;
    const auto checkInArchive = [this, game](std::span<const NumberMask> tickets) {
        // Read again for each check, so dates saved while the dialog is open are used. Without an
        // archive folder the check goes on with no dates.
        const DrawDates dates = folder_ ? LoadDrawDates(*folder_).Dates : DrawDates();
        return archiveCheckLines(state_.archive(game), game, tickets, &dates);
    };
    auto* dialog = new SystemsDialog(game, output_, checkInArchive, &OutputActions::saveText, window_);
    // The book lives in the archive folder; a missing file is an empty book, made on the first save.
    if (folder_ && folder_->exists())
        dialog->setTicketBook([this, game, folder = *folder_](std::span<const NumberMask> tickets,
                                                              NumberMask numbers, int hits, int drawn) {
            // The archive is looked up when the wheel is added, not when the dialog opens, so the
            // first draw follows the results held by then. The folder is the copy taken at
            // opening.
            return addWheelToBook(folder, game, state_.archive(game), tickets, numbers, {hits, drawn});
        });
    // show() does not wait for the dialog to close, so several of these can be open at once;
    // followGame therefore searches the window for them instead of keeping one pointer.
    dialog->show();
}

void AnalysisMenu::openGenerator() { (new GeneratorDialog(state_.SelectedGame, output_, window_))->show(); }

// The window must have its central widget by now. If that widget's layout is not a box layout, the
// panel stays its child but is given no place in a layout.
void AnalysisMenu::addPanel(QWidget* panel) {
    if (auto* column = qobject_cast<QBoxLayout*>(window_->centralWidget()->layout()))
        column->addWidget(panel);
}

// Built on first use and then kept: a later call finds the pointer set and only opens the same
// panel again. The central widget owns it, and a second addPanel for it is never made.
void AnalysisMenu::openTicketPanel() {
    if (!ticketPanel_) {
        ticketPanel_ = new TicketCheckPanel(state_, output_, window_->centralWidget());
        addPanel(ticketPanel_);
    }
    ticketPanel_->open();
}

// The panel is opened first because that is what creates it; before the first opening ticketPanel_
// is null.
void AnalysisMenu::checkTicketFile(const QString& path) {
    openTicketPanel();
    ticketPanel_->checkPath(path);
}

void AnalysisMenu::openSharedPanel() {
    if (!sharedPanel_) {
        sharedPanel_ = new SharedNumbersPanel(state_, output_, window_->centralWidget());
        addPanel(sharedPanel_);
    }
    sharedPanel_->open();
}

// Asks isHidden() and not isVisible(): a child of a closed window is no longer visible, though
// nobody hid the panel itself, and it should still count as open. Panels never opened are null and
// are left out.
QStringList AnalysisMenu::openPanels() const {
    QStringList names;
    for (const QWidget* panel : {static_cast<QWidget*>(ticketPanel_), static_cast<QWidget*>(sharedPanel_),
                                 static_cast<QWidget*>(strategyPanel_)}) {
        if (panel && !panel->isHidden())
            names << panel->objectName();
    }
    return names;
}

// The names must match the panels' object names, which openPanels returns; unknown ones are
// ignored. Panels not yet built are added to the layout in the order of these tests, whatever the
// order in `names`.
void AnalysisMenu::reopenPanels(const QStringList& names) {
    if (names.contains(QLatin1String("TicketPanel")))
        openTicketPanel();
    if (names.contains(QLatin1String("SharedPanel")))
        openSharedPanel();
    if (names.contains(QLatin1String("StrategyPanel")))
        openStrategyPanel();
}

// A hidden chart is skipped, as openChart refreshes it before showing it again.
void AnalysisMenu::followGame() {
    for (SystemsDialog* systems : window_->findChildren<SystemsDialog*>())
        systems->followGame(state_.SelectedGame);
    if (sharedPanel_)
        sharedPanel_->followGame();
    if (chart_ && chart_->isVisible())
        chart_->refresh();
}

void AnalysisMenu::showRecent() {
    const std::optional<int> last =
        NumberDialog::drawingCount(window_, QStringLiteral("Последни тегления"), lastRecent_);
    if (!last)
        return;
    // Kept only after an answer, so a cancelled question leaves the old number: first 100 is
    // offered, after an answer of 50 the next question offers 50.
    lastRecent_ = *last;
    const GameKind game = state_.SelectedGame;
    const RecentFrequencies recent = RecentNumbers(collectDrawings(state_.archive(game), game), *last);
    // The CSV function holds its own copy of the figures. It can run after this slot has returned
    // and still writes what was shown, even if the game or the archive has changed since; the
    // other counts below do the same.
    output_(writtenLines(WriteRecentLines, game, recent),
            [recent] { return OutputLines(RecentCsv(recent)); });
}

void AnalysisMenu::showOverdue() {
    const GameKind game = state_.SelectedGame;
    const AnalysisDrawings drawings = collectDrawings(state_.archive(game), game);
    const std::vector<OverdueFigure> figures = OverdueNumbers(drawings);
    const std::vector<QString> dates =
        folder_ ? lastDrawnDates(drawings, state_.archive(game), figures, LoadDrawDates(*folder_).Dates)
                : std::vector<QString>();
    // The dates go into the shown lines only; the CSV is made from the figures alone.
    output_(writtenLines(WriteDatedOverdueLines, game, drawings.size(), figures, dates),
            [figures] { return OutputLines(OverdueCsv(figures)); });
}

void AnalysisMenu::showPairs() {
    const GameKind game = state_.SelectedGame;
    const AnalysisDrawings drawings = collectDrawings(state_.archive(game), game);
    const std::vector<PairCount> pairs = PairCounts(drawings);
    output_(writtenLines(WritePairLines, game, drawings.size(), pairs),
            [pairs] { return OutputLines(PairCsv(pairs)); });
}

void AnalysisMenu::showTriplets() {
    const GameKind game = state_.SelectedGame;
    const AnalysisDrawings drawings = collectDrawings(state_.archive(game), game);
    // The list is cut here, before the output, so the lines and the CSV hold the same triplets.
    const std::vector<TripletCount> triplets = TopTriplets(drawings, DefaultTopTriplets);
    output_(writtenLines(WriteTripletLines, game, drawings.size(), triplets),
            [triplets] { return OutputLines(TripletCsv(triplets)); });
}

void AnalysisMenu::openStrategyPanel() {
    if (!strategyPanel_) {
        strategyPanel_ = new StrategyPanel(state_, output_, window_->centralWidget());
        addPanel(strategyPanel_);
    }
    strategyPanel_->open();
}

// The odds need only the game, so they are shown even without an archive folder; prizes are added
// below them where the folder has some. The CSV holds the odds alone.
void AnalysisMenu::showOdds() {
    const GameKind game = state_.SelectedGame;
    QStringList lines = OddsLines(game);
    if (folder_) {
        // What the latest draw whose results page was read paid, where one was.
        const PrizeBookReading prizes = LoadPrizeBook(*folder_);
        if (const DrawPrizes* latest = prizes.Book.latest(game)) {
            const DrawDates dates = LoadDrawDates(*folder_).Dates;
            // One draw may have several drawings in the book; each gets its own lines after an
            // empty one, all under the date of that draw.
            for (const DrawPrizes* drawing : prizes.Book.ofDraw(game, latest->Year, latest->Draw))
                lines << QString() << prizeLines(*drawing, dates.date(latest->Year, latest->Draw));
        }
        // Added after any prizes found, so a problem with the prize file is told without holding
        // back the odds.
        if (!prizes.Refusal.isEmpty())
            lines << QString() << prizes.Refusal;
    }
    output_(lines, [game] { return writtenLines(WriteOddsCsv, game); });
}

void AnalysisMenu::showFairness() {
    const GameKind game = state_.SelectedGame;
    const FairnessFigures figures =
        Fairness(state_.archive(game), collectDrawings(state_.archive(game), game));
    output_(FairnessLines(game, figures), [figures] { return writtenLines(WriteFairnessCsv, figures); });
}

void AnalysisMenu::showPatterns() {
    const GameKind game = state_.SelectedGame;
    const PatternFigures figures = Patterns(collectDrawings(state_.archive(game), game));
    output_(PatternLines(game, figures), [figures] { return writtenLines(WritePatternCsv, figures); });
}

// The window is made once and reused. It is refreshed before it is shown, so that it does not come
// up with an earlier game's chart, and placed only the first time, so that a later opening does
// not move it from where the user put it. raise() brings forward one already open behind others.
void AnalysisMenu::openChart() {
    const bool first = !chart_;
    if (first)
        chart_ = new ChartWindow(state_, window_);
    chart_->refresh();
    if (first)
        chart_->placeBeside(window_);
    chart_->show();
    chart_->raise();
}

} // namespace kavro::ui
