// SPDX-License-Identifier: GPL-3.0-or-later
// The main window put together from its parts, and its event handlers, each handing the command to the
// part that owns it.
#include "ui/shell/main_window.h"

#include "analysis/ticket_results.h"
#include "reports/frequency_reports.h"
#include "reports/general_statistics.h"
#include "search/random_trial.h"
#include "search/repeated_search.h"
#include "session/archive_store.h"
#include "session/new_folder.h"
#include "session/start_up.h"
#include "session/year_range.h"
#include "ui/dialogs/error_report.h"
#include "ui/dialogs/help_window.h"
#include "ui/dialogs/screen_room.h"
#include "ui/dialogs/ticket_notice.h"
#include "ui/output/line_view.h"
#include "ui/output/output_actions.h"
#include "ui/output/output_area.h"
#include "ui/panels/editor_panel.h"
#include "ui/panels/panel_parts.h"
#include "ui/panels/search_panel.h"
#include "ui/panels/year_panel.h"
#include "ui/shell/analysis_menu.h"
#include "ui/shell/build_settings.h"
#include "ui/shell/command_bar.h"
#include "ui/shell/drop_import.h"
#include "ui/shell/exchange_actions.h"
#include "ui/shell/history_offer.h"
#include "ui/shell/icons.h"
#include "ui/shell/my_tickets.h"
#include "ui/shell/status_panels.h"
#include "ui/shell/update_action.h"
#include "ui/shell/web_links.h"
#include "ui/shell/welcome_text.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <QVBoxLayout>
#include <algorithm>

namespace kavro::ui {

namespace {

// Builds the window from its parts and routes user actions to them. The handlers, save for
// quitting and the manual, wrap their work in `command`, which takes in the panels' input, runs
// the body, rereads the draw dates and renders everything from `state_`. Reports go through
// `showOutput`, which notes the selected game, so that a later game switch can mark the text as
// another game's. Start-up work on the archive folder waits for the first show event and runs
// once.
constexpr int ClientWidth = 688;
constexpr int ClientHeight = 446;

} // namespace

// The order of construction matters: the menus hang from the command bar, the panels need the
// central widget, and the closing `render` writes to the panels, the lag notice and the status
// bar, so all of these must exist by then.
TForm1::TForm1(const QDir& archiveFolder, QWidget* parent)
    : QMainWindow(parent), archiveFolder_(archiveFolder),
      openUrl_([this](const QUrl& url) { openInBrowser(this, url); }) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("KAVRO   ver. 1.2"));
    setWindowIcon(applicationIcon());

    const auto output = [this](const QStringList& lines) { showOutput(lines); };
    commandBar_ = new CommandBar(this);
    // These callbacks read `outputArea_` when they are called. It is still null here and is set in
    // `createOutputArea` below, so nothing may call them while the window is being built.
    analysisMenu_ =
        new AnalysisMenu(this, state_,
                         {[this](OutputLines lines) { showOutput(std::move(lines)); },
                          [this](CsvSource csv) { outputArea_->actions()->setCsvSource(std::move(csv)); }});
    // Help and the author note stay the last menus, where a program's help and "about" are looked for.
    menuBar()->insertMenu(commandBar_->helpMenu()->menuAction(), analysisMenu_->menu());
    // The struct keeps references to the state and the folder, so it gets the member
    // `archiveFolder_`. The parameter may be bound to the temporary of the default argument, which
    // is gone once construction ends.
    new ExchangeActions(
        commandBar_->editorMenu(),
        {this, state_, archiveFolder_, [this](const std::function<void()>& body) { command(body); }, output});
    // The link callback goes through `openUrl_` at each call instead of copying it, so an opener
    // set later by `setUrlOpener` also serves the update.
    updateAction_ = new UpdateAction(commandBar_->editorMenu(), commandBar_->toolBar(),
                                     {this, state_, archiveFolder_,
                                      [this](const std::function<void()>& body) { command(body); }, output,
                                      [this](const QUrl& url) { openUrl_(url); }});
    analysisMenu_->setArchiveFolder(archiveFolder_);
    new MyTicketsAction(analysisMenu_->menu(), commandBar_->toolBar(),
                        {this,
                         state_,
                         archiveFolder_,
                         [this](const std::function<void()>& body) { command(body); },
                         output,
                         {}});

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(central);
    // Must follow `setCentralWidget`, because the output area takes `centralWidget()` as its
    // parent.
    createOutputArea();
    createLagNotice(central);
    editorPanel_ = new EditorPanel(state_, archiveFolder_, output, central);
    searchPanel_ = new SearchPanel(state_, output, central);
    yearPanel_ = new YearPanel(state_, output, central);
    column->addWidget(lagNotice_);
    // The stretch factor of 1 gives spare height to the output; the notice and the bottom panels
    // have none.
    column->addWidget(outputArea_, 1);
    column->addWidget(editorPanel_);
    column->addWidget(searchPanel_);
    column->addWidget(yearPanel_);
    connectPanels();
    statusPanels_ = createStatusPanels(statusBar());

    // Sized only now, since `initialSize` measures the output font and the status bar with its
    // panels in place.
    resize(initialSize());
    // Moves the top left corner by half the window's size from the middle of the free screen area.
    // For a 1920 by 1040 area at 0,0 and a 700 by 500 window, 959,519 less 349,249 gives 610,270.
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    addConveniences();
    new DropImport(this, [this](const QString& path) { analysisMenu_->checkTicketFile(path); });

    render();
}

TForm1::~TForm1() = default;

// Takes the larger of the scaled base size and what the content needs, for width and height apart,
// then limits the result to the screen.
QSize TForm1::initialSize() const {
    // Room for the welcome text whole, with the line that the first start adds under it, the games'
    // coverage and the scroll bars' room to spare, in whatever font the desktop gives.
    const QFontMetrics metrics(Memo1->font());
    int widest = 0;
    const QStringList welcome = welcomeText();
    for (const QString& line : welcome)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Both side frames and both margins of the text view, with 8 pixels over. The sum serves the
    // width and the height alike.
    const int frames = 2 * Memo1->frameWidth() + 2 * LineView::Margin + 8;
    const int chrome =
        menuBar()->sizeHint().height() + commandBar_->toolBar()->height() + statusBar()->sizeHint().height();
    // The status bar's panels have fixed widths: all of them are seen.
    QSize size = scaledToFont(QSize(ClientWidth, ClientHeight))
                     .expandedTo(QSize(std::max(widest + frames + scrollBar, statusBar()->sizeHint().width()),
                                       int(welcome.size() + 2 + AllGames.size()) * metrics.height() + frames +
                                           scrollBar + chrome));
    // Never past the screen, the window's frame and the desktop's panels counted.
    return fittedToScreen(size, this);
}

// Takes effect at once, as the openers look up `openUrl_` at the click. The function must not be
// empty: calling an empty `std::function` throws.
void TForm1::setUrlOpener(UrlOpener opener) { openUrl_ = std::move(opener); }

// The fixed-width font is set before `initialSize` measures the text with it. The welcome text
// goes straight to the view and not through `showOutput`, so `outputGame_` stays empty and no game
// note can appear above it.
void TForm1::createOutputArea() {
    outputArea_ = new OutputArea(centralWidget(), this);
    Memo1 = outputArea_->view();
    Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Memo1->setLines(welcomeText());
}

// The buttons are found at run time by object name, so a button renamed in its panel must be
// renamed in this table too; the compiler does not notice a mismatch, and the assertion is checked
// only in builds that keep Qt's assertions.
void TForm1::connectPanels() {
    // Each button of the three panels runs its handler here, which runs the panel's command.
    const struct {
        QWidget* panel;
        const char* button;
        void (TForm1::*handler)();
    } buttons[] = {
        {searchPanel_, "Button1", &TForm1::Button1Click},
        {searchPanel_, "Button2", &TForm1::Button2Click},
        {yearPanel_, "Button3", &TForm1::Button3Click},
        {yearPanel_, "Button4", &TForm1::Button4Click},
        {yearPanel_, "Button5", &TForm1::Button5Click},
        {editorPanel_, "Button6", &TForm1::Button6Click},
        {editorPanel_, "Button7", &TForm1::Button7Click},
        {editorPanel_, "Button8", &TForm1::Button8Click},
        {editorPanel_, "NextRecordButton", &TForm1::NextRecordClick},
        {editorPanel_, "UndoDeleteButton", &TForm1::UndoDeleteClick},
    };
    for (const auto& button : buttons) {
        auto* pressed = button.panel->findChild<QAbstractButton*>(QLatin1String(button.button));
        Q_ASSERT_X(pressed, button.button, "no such button in its panel");
        connect(pressed, &QAbstractButton::clicked, this, button.handler);
    }
    // A step of the record spinner is a signal of the panel, not a button's click, so it is
    // connected apart from the table.
    connect(editorPanel_, &EditorPanel::slotStepped, this, &TForm1::UpDown2Click);
}

// Input is captured before the body, so the body works with what the user has just set. A body
// that throws is reported here and goes no further; the dates and the display are still refreshed,
// so the window shows whatever the body changed before it failed.
void TForm1::command(const std::function<void()>& body) {
    yearPanel_->captureInput();
    editorPanel_->captureInput();
    try {
        body();
    } catch (...) {
        showErrorReport(std::current_exception());
    }
    // Read anew each time because a body may have changed the files in the folder; `render` passes
    // the result to the status bar.
    dates_ = LoadDrawDates(archiveFolder_).Dates;
    render();
}

// Refreshes every part whichever command ran, so a handler need not know what its body changed.
void TForm1::render() {
    showStatusTexts(statusPanels_, state_, dates_);
    commandBar_->showGame(state_.SelectedGame);
    searchPanel_->render();
    yearPanel_->render();
    editorPanel_->render();
    showLagNotice();
}

// Starts hidden and is filled by `showLagNotice`. It must be made before the first `render`, which
// writes to `lagText_`.
void TForm1::createLagNotice(QWidget* parent) {
    lagNotice_ = new QFrame(parent);
    lagNotice_->setObjectName(QStringLiteral("LagNotice"));
    lagNotice_->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(lagNotice_);
    row->setContentsMargins(6, 3, 6, 3);
    lagText_ = new QLabel(lagNotice_);
    lagText_->setObjectName(QStringLiteral("LagNoticeText"));
    lagText_->setWordWrap(true);
    auto* update = new QPushButton(QStringLiteral("Обнови"), lagNotice_);
    update->setObjectName(QStringLiteral("LagNoticeUpdate"));
    update->setToolTip(QStringLiteral("Обнови резултатите..."));
    // Not wrapped in `command` here: the update action was given its own callback to `command` in
    // the constructor.
    connect(update, &QPushButton::clicked, this, [this] { updateAction_->updateResults(); });
    row->addWidget(lagText_, 1);
    row->addWidget(update);
    lagNotice_->hide();
}

// Puts one lagging line on each row and hides the whole notice when there are none, so it goes
// away by itself after a command that brings the archives level.
void TForm1::showLagNotice() {
    const QStringList lagging = laggingLines(state_); // none before the archives are read
    lagText_->setText(lagging.join(u'\n'));
    lagNotice_->setVisible(!lagging.isEmpty());
}

void TForm1::showOutput(const QStringList& lines) { showOutput(OutputLines(lines)); }

// Records the game selected at this moment as the owner of the text. The new lines replace the old
// text together with any note above it, so the note's flag is cleared too.
void TForm1::showOutput(OutputLines lines) {
    outputGame_ = state_.SelectedGame;
    gameNoteShown_ = false;
    outputArea_->showLines(std::move(lines));
}

// The analysis menu and the note follow only after the command has changed the selected game,
// since both depend on the new choice.
void TForm1::switchGame(GameKind game) {
    command([&] { SelectGame(state_, game); });
    analysisMenu_->followGame();
    updateGameNote();
}

// Qt sends a show event each time the window is shown again, so the flag limits start-up to the
// first. It is set before `FormShow`, whose dialogs run their own event loop and could let another
// show event in.
void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!started_) {
        started_ = true;
        FormShow();
        restoreLastRun();
    }
}

// `told` lives outside the command's body so that the notice can open after the window has been
// rendered. A folder that was just filled is not offered a merge, and neither is one whose window
// did not ask for offers.
void TForm1::FormShow() {
    QStringList told;
    command([&] {
        // A new user's empty folder gets the shipped history first, and one line says what came in.
        const std::optional<QStringList> filled = FillNewArchiveFolder(archiveFolder_);
        // An archive made by an earlier version may lack drawings the program now ships.
        const std::optional<QStringList> merged =
            filled || !offersShippedHistory_ ? std::nullopt : offerShippedHistory(this, archiveFolder_);
        // Comes after the fill and the merge, so that the drawings they add are already in the
        // folder when the run state is set up from it.
        RunStartUp(state_, archiveFolder_);
        showArchiveFolder(statusPanels_, state_, archiveFolder_);
        // Said once, here, first: the reloads after a save count again but stay silent.
        for (const QString& line : ForeignRecordNotices(state_, archiveFolder_))
            Memo1->appendLine(line);
        for (const QString& line : filled.value_or(QStringList()))
            Memo1->appendLine(line);
        if (merged)
            for (const QString& line : *merged)
                Memo1->appendLine(line);
        // How far each archive goes, under the welcome text.
        for (const QString& line : coverageLines(state_, LoadDrawDates(archiveFolder_).Dates))
            Memo1->appendLine(line);
        // Wins of drawings stored while no one was told (an update cut short, say) are told now.
        for (GameKind game : AllGames)
            told << TicketNewsLines(game, archiveFolder_, {});
        // The same lines go into the output, where they can still be read once the notice is
        // closed.
        for (const QString& line : told)
            Memo1->appendLine(line);
    });
    showTicketNotice(this, told);
}

// The selected game is passed beside its archive, both read inside the body, after the panels'
// input was taken in. The other report handlers follow the same pattern.
void TForm1::N9Click() {
    command([&] { showOutput(ReportFrequencies(state_.SelectedGame, state_.archive(state_.SelectedGame))); });
}

void TForm1::N10Click() {
    command([&] {
        showOutput(ReportSortedFrequencies(state_.SelectedGame, state_.archive(state_.SelectedGame)));
    });
}

void TForm1::N11Click() {
    command([&] {
        showOutput(ReportGeneralStatistics(state_.SelectedGame, state_.archive(state_.SelectedGame)));
    });
}

// Only opens the panel; the search itself runs from `Button2Click`.
void TForm1::N12Click() {
    command([&] { searchPanel_->open(); });
}

void TForm1::N13Click() {
    command([&] {
        showOutput(SearchRepeatedDrawings(state_.archive(state_.SelectedGame), state_.SelectedGame));
    });
}

// Only opens the panel; its two reports run from `Button4Click` and `Button5Click`.
void TForm1::N14Click() {
    command([&] { yearPanel_->open(); });
}

// Run as a command so that an opener that throws ends in the error report.
void TForm1::N2Click() {
    command([&] { openUrl_(operatorHomePage()); });
}

void TForm1::N3Click() {
    command([&] { openUrl_(operatorArchivePage()); });
}

// The help is shown as text of no game, so switching games while editing puts no note above it.
void TForm1::N5Click() {
    command([&] {
        editorPanel_->open();
        showGameFreeOutput(EditorHelpText());
    });
}

void TForm1::N7Click() {
    command([&] {
        // What a player asks of "about": which version this is, who made it, what one may do with it,
        // where its files are and where to read more.
        showGameFreeOutput({
            QStringLiteral("KAVRO %1: архив, статистика, проверка на фишове и системи за 6/49, 6/42 и 5/35.")
                .arg(QString::fromLatin1(settings::ProgramVersion)),
            QString::fromUtf8(settings::AuthorCreditLine),
            QString::fromUtf8(settings::AuthorContactLine),
            QStringLiteral("Лиценз: GNU GPL версия 3 или по-нова (GPL-3.0-or-later): свободна програма без "
                           "гаранция;"),
            QStringLiteral("може да я ползвате, споделяте и променяте при условията на лиценза."),
            QStringLiteral("Архивите и „Моите фишове“ са в папката ") +
                QDir::toNativeSeparators(archiveFolder_.absolutePath()) + u'.',
            QStringLiteral("Ръководството е в „Помощ“ → „Ръководство“ (F1). Тегленията са случайни: никоя "
                           "статистика не предсказва следващото."),
        });
    });
}

void TForm1::ToolButton1Click() { switchGame(GameKind::Game649); }

void TForm1::ToolButton2Click() { switchGame(GameKind::Game642); }

void TForm1::ToolButton3Click() { switchGame(GameKind::Game535); }

void TForm1::ToolButton6Click() {
    command([&] {
        showOutput(
            TryRandomCombination(state_.archive(state_.SelectedGame), state_.SelectedGame, state_.Random));
    });
}

void TForm1::Button1Click() {
    command([&] { searchPanel_->hide(); });
}

void TForm1::Button2Click() {
    command([&] { searchPanel_->search(); });
}

// `command` captures the year panel's input before the panel is hidden, so closing it does not
// skip that step.
void TForm1::Button3Click() {
    command([&] { yearPanel_->hide(); });
}

void TForm1::Button4Click() {
    command([&] { yearPanel_->showDrawings(); });
}

void TForm1::Button5Click() {
    command([&] { yearPanel_->showFrequencies(); });
}

void TForm1::Button6Click() {
    command([&] { editorPanel_->hide(); });
}

// `store` runs right after the editor's input was captured by `command`, so no separate reading of
// the fields is needed here.
void TForm1::Button7Click() {
    command([&] { editorPanel_->store(); });
}

void TForm1::Button8Click() {
    command([&] { editorPanel_->remove(); });
}

void TForm1::UpDown2Click() {
    command([&] { editorPanel_->showSlot(); });
}

void TForm1::NextRecordClick() {
    command([&] { editorPanel_->proposeNext(); });
}

void TForm1::UndoDeleteClick() {
    command([&] { editorPanel_->undoDelete(); });
}

void TForm1::GoToDrawClick() {
    command([&] { editorPanel_->goToDraw(); });
}

// Stays outside `command`, so nothing is captured or rendered around the closing; `close` leads to
// `closeEvent`, as the title bar's button does.
void TForm1::QuitClick() { close(); }

// The help window is made at the first call and kept, so it is placed once and later calls leave
// it where the user moved it.
void TForm1::ManualClick() {
    if (!helpWindow_) {
        helpWindow_ = new HelpWindow(this);
        // Over the middle of the main window, within its screen.
        QRect placed = helpWindow_->geometry();
        placed.moveCenter(frameGeometry().center());
        if (const QScreen* screen = this->screen()) {
            const QRect room = screen->availableGeometry();
            // The inner `max` keeps the upper bound from falling below the lower one, which
            // `std::clamp` does not allow. With a screen from 0 to 1279 and a help window 1400
            // wide, the bound would be -121; it becomes 0 and the left edge stays visible.
            placed.moveLeft(
                std::clamp(placed.left(), room.left(), std::max(room.left(), room.right() - placed.width())));
            placed.moveTop(
                std::clamp(placed.top(), room.top(), std::max(room.top(), room.bottom() - placed.height())));
        }
        helpWindow_->move(placed.topLeft());
    }
    helpWindow_->show();
    // For a window that is already open, `show` changes nothing, so it is also brought to the
    // front and given the focus.
    helpWindow_->raise();
    helpWindow_->activateWindow();
}

// In the order of the layout column, which is not the order of the numbers Panel1 to Panel3.
std::array<QFrame*, 3> TForm1::originalPanels() const { return {editorPanel_, searchPanel_, yearPanel_}; }

// The reset must come second, because `showOutput` has just recorded the selected game as the
// owner.
void TForm1::showGameFreeOutput(const QStringList& lines) {
    showOutput(lines);
    outputGame_.reset();
}

// With a 6/49 report shown, a switch to 6/42 sets the note. Switching back finds the games equal
// but the flag still set, so it goes on and clears the line. When no note is due and none is
// shown, the text is left untouched.
void TForm1::updateGameNote() {
    const bool otherGame = outputGame_ && *outputGame_ != state_.SelectedGame;
    if (!otherGame && !gameNoteShown_)
        return;
    Memo1->setLeadLine(otherGame ? QStringLiteral("Отчетът по-долу е за %1, а избраната игра е %2")
                                       .arg(gameLabel(*outputGame_), gameLabel(state_.SelectedGame))
                                 : QString());
    gameNoteShown_ = otherGame;
}

} // namespace kavro::ui
