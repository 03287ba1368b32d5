// The main window's controls in their initial state, and its event handlers.
#include "ui/main_window.h"

#include "reports/frequency_reports.h"
#include "reports/general_statistics.h"
#include "reports/year_view.h"
#include "search/combination_search.h"
#include "search/random_trial.h"
#include "search/repeated_search.h"
#include "session/editor_commands.h"
#include "session/new_folder.h"
#include "session/next_record.h"
#include "session/start_up.h"
#include "session/year_range.h"
#include "ui/analysis_menu.h"
#include "ui/build_settings.h"
#include "ui/error_report.h"
#include "ui/exchange_actions.h"
#include "ui/icons.h"
#include "ui/message_box.h"
#include "ui/output_actions.h"
#include "ui/panel_enter_key.h"
#include "ui/panel_parts.h"
#include "ui/select_on_focus.h"
#include "ui/spinner_box.h"
#include "ui/web_links.h"
#include "ui/welcome_text.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

namespace kavro::ui {

namespace {

// Builds the main window and runs its handlers as commands on the shared state_. command() copies
// the year chooser and editor controls into state_, runs the handler's body, reports an exception
// and redraws the controls from state_, so a body must change state_ and not those controls.
// Reports go through showOutput, which remembers the lines and their game so that a later game
// switch can put a note above them. The constructor builds the controls and restores the geometry;
// the archive start-up, the last game and the open panels wait for the first show.
constexpr int ClientWidth = 688;
constexpr int ClientHeight = 446;
constexpr int EditorPanelHeight = 88; // a second row under the fields for "Следващ" and the undo
// Counted from 0, so this is the fourth status panel.
constexpr int ArchiveFolderPanel = 3;
constexpr int OutputMinimumHeight = 60;

// Holds back what the user types or pastes beyond two characters. Unlike a maximum length it leaves
// the program's own text whole: a damaged record's 123 is shown as 123, not as 12.
// A user's text keeps its first two characters, whether typed or pasted: a pasted "123" becomes "12",
// as typing it does. The program's own longer text is set with the validator aside (showWhole).
class TwoCharacterValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Always acceptable: the text is cut and not refused, and QLineEdit takes over the changed
    // string. The cursor is drawn back as well, so it does not point past the cut. Only the length
    // is checked, not whether the characters are digits.
    State validate(QString& input, int& position) const override {
        if (input.size() > 2) {
            input.truncate(2);
            position = qMin(position, 2);
        }
        return Acceptable;
    }
};

// setText runs the validator, which would cut the text, so it is taken off for this one call.
// Taking it off does not delete it; the field remains its parent.
void showWhole(QLineEdit* field, const QString& text) {
    const QValidator* validator = field->validator();
    field->setValidator(nullptr);
    field->setText(text);
    field->setValidator(validator);
}

QLineEdit* createNumberField(QWidget* panel, const char* name, const QPoint& at) {
    auto* field = new QLineEdit(panel);
    field->setObjectName(QLatin1String(name));
    field->setValidator(new TwoCharacterValidator(field));
    field->setGeometry(QRect(at, QSize(27, 21)));
    return field;
}

QLabel* createLabel(QWidget* panel, const char* name, const QString& caption, const QPoint& at) {
    auto* label = new QLabel(caption, panel);
    label->setObjectName(QLatin1String(name));
    label->move(at);
    label->adjustSize();
    return label;
}

SpinnerBox* createSpinner(QWidget* panel, const char* spinner, const char* field,
                          const QRect& fieldAndArrows) {
    auto* box = new SpinnerBox(QLatin1String(spinner), QLatin1String(field), panel);
    box->setGeometry(fieldAndArrows);
    return box;
}

QString deleteQuestion(const DeletedRecord& deleted) {
    QStringList numbers;
    for (int i = 0; i < gameInfo(deleted.Game).NumbersPerDrawing; ++i)
        numbers << QString::number(deleted.Record.Numbers[i]);
    // All values go into one arg call, so a percent sign inside one of them cannot be taken for a
    // placeholder.
    return QStringLiteral("Да бъде ли изтрит запис %1 на %2: %3 година, тираж %4, теглене %5, числа %6?\n\n"
                          "Изтриването може да бъде отменено с „Отмени изтриването“.")
        .arg(QString::number(deleted.Slot), gameLabel(deleted.Game), QString::number(deleted.Record.Year),
             QString::number(deleted.Record.DrawNo), QString::number(deleted.Record.DrawingNo),
             numbers.join(u','));
}

} // namespace

// The order counts: createMenu fills N4 before ExchangeActions gets it, and the panels exist
// before the layout, the focus order, addConveniences and render use them.
TForm1::TForm1(const QDir& archiveFolder, QWidget* parent)
    : QMainWindow(parent), archiveFolder_(archiveFolder),
      openUrl_([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("KAVRO   ver. 1.2"));
    setWindowIcon(applicationIcon());
    QFont windowFont = font();
    windowFont.setPixelSize(11);
    setFont(windowFont);

    createMenu();
    // The two callbacks send its work through command and showOutput, like that of the window's
    // own handlers.
    new ExchangeActions(N4, {this, state_, archiveFolder_,
                             [this](const std::function<void()>& body) { command(body); },
                             [this](const QStringList& lines) { showOutput(lines); }});
    createToolBar();

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    setCentralWidget(central);
    createOutputArea();
    createEditorPanel();
    createSearchPanel();
    createYearPanel();
    // Memo1 alone has a stretch factor, so it takes the spare height while the panels keep theirs.
    column->addWidget(Memo1, 1);
    column->addWidget(Panel3);
    column->addWidget(Panel1);
    column->addWidget(Panel2);

    createStatusBar();
    setFocusOrder();

    // This size and the centred position are the fallback. They must be set before
    // addConveniences, which notes them and may put the last run's geometry in their place.
    resize(ClientWidth, ClientHeight);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    addConveniences();

    render();
}

TForm1::~TForm1() = default;

// Takes the place of the desktop's opener for both web page commands, so they can run without
// starting a browser.
void TForm1::setUrlOpener(UrlOpener opener) { openUrl_ = std::move(opener); }

void TForm1::createMenu() {
    struct Item {
        const char* name;
        QString caption;
        void (TForm1::*handler)();
    };
    struct Menu {
        QMenu*& menu;
        const char* name;
        QString caption;
        std::vector<std::pair<QAction**, Item>> items;
    };
    // Each row pairs the address of an action member with its name, caption and handler. The order
    // here is the order on screen, and a new command needs just a row, a member and a handler.
    const std::vector<Menu> menus = {
        {N8,
         "N8",
         QStringLiteral("Функции"),
         {{&N9, {"N9", QStringLiteral("Статистика на числата"), &TForm1::N9Click}},
          {&N10, {"N10", QStringLiteral("Статистика на числата сортирана"), &TForm1::N10Click}},
          {&N11, {"N11", QStringLiteral("Статистика Обща"), &TForm1::N11Click}},
          {&N12, {"N12", QStringLiteral("Търсене на Тегления"), &TForm1::N12Click}},
          {&N13, {"N13", QStringLiteral("Търсене на повтарящи се тегления"), &TForm1::N13Click}},
          {&N14, {"N14", QStringLiteral("Покажи тегленията"), &TForm1::N14Click}}}},
        {N1,
         "N1",
         QStringLiteral("Проверка"),
         {{&N2, {"N2", QStringLiteral("Проверка на числата"), &TForm1::N2Click}},
          {&N3, {"N3", QStringLiteral("Архив на стари тиражи"), &TForm1::N3Click}}}},
        {N4,
         "N4",
         QStringLiteral("Редактор"),
         {{&N5, {"N5", QStringLiteral("Редактор на архива"), &TForm1::N5Click}}}},
        {N6, "N6", QStringLiteral("Автор"), {{&N7, {"N7", QStringLiteral("за Автора"), &TForm1::N7Click}}}},
    };

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    for (const Menu& menu : menus) {
        // menus is const, yet this fills N8, N1, N4 or N6, because the field is a reference to the
        // window's own pointer.
        menu.menu = bar->addMenu(menu.caption);
        menu.menu->setObjectName(QLatin1String(menu.name));
        menu.menu->menuAction()->setObjectName(QLatin1String(menu.name));
        for (const auto& [member, item] : menu.items) {
            QAction* action = menu.menu->addAction(item.caption);
            action->setObjectName(QLatin1String(item.name));
            connect(action, &QAction::triggered, this, item.handler);
            *member = action;
        }
    }
    analysisMenu_ = new AnalysisMenu(this, state_, [this](const QStringList& lines) { showOutput(lines); });
    // The author note stays the last menu, where a program's "about" is looked for.
    bar->insertMenu(N6->menuAction(), analysisMenu_->menu());
}

void TForm1::createToolBar() {
    ToolBar1 = addToolBar(QString());
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    // Keeps the tool bar out of the window's context menu, where the user could hide it.
    ToolBar1->toggleViewAction()->setVisible(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setFixedHeight(40);

    auto toolButton = [this](const char* name, const QString& caption, ToolPicture picture) {
        auto* button = new QToolButton(ToolBar1);
        button->setObjectName(QLatin1String(name));
        button->setText(caption);
        button->setIcon(toolPicture(picture));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setFixedSize(51, 36);
        button->setAutoRaise(true);
        ToolBar1->addWidget(button);
        return button;
    };

    gameSelector_ = new QButtonGroup(this);
    gameSelector_->setExclusive(true);
    // Both arrays are read by gameIndex, so their order must follow that index.
    std::array<QToolButton**, GameCount> selectors = {&ToolButton1, &ToolButton2, &ToolButton3};
    std::array<void (TForm1::*)(), GameCount> handlers = {
        &TForm1::ToolButton1Click, &TForm1::ToolButton2Click, &TForm1::ToolButton3Click};
    for (GameKind game : AllGames) {
        const GameInfo& info = gameInfo(game);
        QToolButton* button = toolButton(info.SelectorButton, gameLabel(game), ToolPicture::GameBall);
        button->setCheckable(true);
        // The index serves as the button's id, by which render finds the one to check.
        gameSelector_->addButton(button, gameIndex(game));
        // clicked is not emitted by setChecked, so render can check a button without starting
        // another switch.
        connect(button, &QToolButton::clicked, this, handlers[gameIndex(game)]);
        *selectors[gameIndex(game)] = button;
    }

    QAction* separator = ToolBar1->addSeparator();
    separator->setObjectName(QStringLiteral("ToolButton4"));

    ToolButton5 = toolButton("ToolButton5", QStringLiteral("Търсене"), ToolPicture::Search);
    connect(ToolButton5, &QToolButton::clicked, this, &TForm1::N12Click);
    ToolButton6 = toolButton("ToolButton6", QStringLiteral("Опитай"), ToolPicture::Try);
    connect(ToolButton6, &QToolButton::clicked, this, &TForm1::ToolButton6Click);
}

void TForm1::createOutputArea() {
    Memo1 = new QPlainTextEdit(centralWidget());
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The output is read-only, so an undo history would only hold on to text that nobody can bring
    // back.
    Memo1->setUndoRedoEnabled(false);
    QFont fixedPitch = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixedPitch.setPixelSize(12);
    Memo1->setFont(fixedPitch);
    Memo1->setPlainText(welcomeText().join(u'\n'));
}

void TForm1::createSearchPanel() {
    Panel1 = createPanel(centralWidget(), "Panel1");
    Button1 = createCloseButton(Panel1, "Button1");
    const char* names[NumberFieldCount] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"};
    QLineEdit** fields[NumberFieldCount] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6};
    // Each field is 27 wide and starts 30 after the one before. The sixth starts at 184 and ends
    // at 211, short of the button at 228.
    for (int i = 0; i < NumberFieldCount; ++i)
        *fields[i] = createNumberField(Panel1, names[i], QPoint(34 + 30 * i, 3));
    Button2 = createButton(Panel1, "Button2", QStringLiteral("Търсене"), QRect(228, 2, 75, 25));

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
}

void TForm1::createYearPanel() {
    Panel2 = createPanel(centralWidget(), "Panel2");
    // The rectangle covers text and arrows together, 59 and 16 pixels, so 75 in all.
    UpDown1 = createSpinner(Panel2, "UpDown1", "Edit7", QRect(34, 3, 59 + 16, 21));
    Button3 = createCloseButton(Panel2, "Button3");
    Button4 = createButton(Panel2, "Button4", QStringLiteral("Покажи"), QRect(128, 2, 75, 25));
    Button5 = createButton(Panel2, "Button5", QStringLiteral("Статистика"), QRect(221, 2, 75, 25));

    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
}

void TForm1::createEditorPanel() {
    // This height holds the first row alone; addConveniences raises it for the second.
    Panel3 = createPanel(centralWidget(), "Panel3", 61);
    Button6 = createCloseButton(Panel3, "Button6");

    createLabel(Panel3, "Label1", QStringLiteral("Запис"), QPoint(40, 22));
    UpDown2 = createSpinner(Panel3, "UpDown2", "Edit14", QRect(34, 36, 47 + 16, 21));
    createLabel(Panel3, "Label2", QStringLiteral("Година"), QPoint(112, 22));
    UpDown3 = createSpinner(Panel3, "UpDown3", "Edit15", QRect(106, 36, 47 + 15, 21));
    createLabel(Panel3, "Label3", QStringLiteral("Тираж"), QPoint(182, 22));
    UpDown4 = createSpinner(Panel3, "UpDown4", "Edit16", QRect(176, 36, 47 + 15, 21));
    createLabel(Panel3, "Label4", QStringLiteral("Теглене"), QPoint(248, 22));
    UpDown5 = createSpinner(Panel3, "UpDown5", "Edit17", QRect(246, 36, 47 + 15, 21));
    createLabel(Panel3, "Label5", QStringLiteral("Числа"), QPoint(322, 20));

    const char* names[NumberFieldCount] = {"Edit8", "Edit9", "Edit10", "Edit11", "Edit12", "Edit13"};
    QLineEdit** fields[NumberFieldCount] = {&Edit8, &Edit9, &Edit10, &Edit11, &Edit12, &Edit13};
    for (int i = 0; i < NumberFieldCount; ++i)
        *fields[i] = createNumberField(Panel3, names[i], QPoint(322 + 30 * i, 35));

    Button7 = createButton(Panel3, "Button7", QStringLiteral("Запиши"), QRect(516, 34, 75, 25));
    Button8 = createButton(Panel3, "Button8", QStringLiteral("Изтрий"), QRect(606, 34, 75, 25));

    connect(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    connect(Button7, &QPushButton::clicked, this, &TForm1::Button7Click);
    connect(Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
    // Only the record chooser acts on a step. The year, draw and drawing choosers are just read by
    // captureInput at the next command.
    connect(UpDown2, &SpinnerBox::stepped, this, &TForm1::UpDown2Click);
}

void TForm1::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    // One width for each panel, in order. The widths are fixed, so showArchiveFolder can shorten
    // the path to fit before the window is shown.
    constexpr std::array<int, StatusPanelCount> widths = {150, 150, 150, 150, 50};
    for (int i = 0; i < StatusPanelCount; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFixedWidth(widths[i]);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panel);
        statusPanels_[i] = panel;
    }
}

void TForm1::setFocusOrder() {
    // Links neighbours in pairs: {a, b, c} puts b after a and c after b. The three chains are not
    // linked to each other here.
    const auto chain = [](std::initializer_list<QWidget*> widgets) {
        QWidget* previous = nullptr;
        for (QWidget* widget : widgets) {
            if (previous)
                setTabOrder(previous, widget);
            previous = widget;
        }
    };
    chain({Edit1, Button1, Edit2, Edit3, Edit4, Edit5, Edit6, Button2});
    chain({UpDown1, Button3, Button4, Button5});
    chain({Edit8, Button6, Edit9, Edit10, Edit11, Edit12, Edit13, Button7, Button8, UpDown2, UpDown3, UpDown4,
           UpDown5});
}

// The order is that of state_.Editor.Numbers: captureInput and render both match field and number
// by index.
std::array<QLineEdit*, NumberFieldCount> TForm1::editorNumberFields() const {
    return {Edit8, Edit9, Edit10, Edit11, Edit12, Edit13};
}

// The controls are read first because the body works on state_. An exception ends in the report
// and goes no further, and render still runs, so the controls show whatever the body had changed
// by then. A body that returns early reaches render in the same way.
void TForm1::command(const std::function<void()>& body) {
    captureInput();
    try {
        body();
    } catch (...) {
        showErrorReport(std::current_exception());
    }
    render();
}

// The search panel's Edit1 to Edit6 are left out, as they have no place in state_ here;
// Button2Click reads them itself.
void TForm1::captureInput() {
    state_.YearChooser.setPosition(UpDown1->value());
    state_.Editor.Slot.setPosition(UpDown2->value());
    state_.Editor.Year.setPosition(UpDown3->value());
    state_.Editor.Draw.setPosition(UpDown4->value());
    state_.Editor.Drawing.setPosition(UpDown5->value());
    const auto fields = editorNumberFields();
    for (int i = 0; i < NumberFieldCount; ++i)
        state_.Editor.Numbers[i] = fields[i]->text();
}

// The reverse of captureInput. It runs after each command, so a text or position written straight
// to one of these controls lasts only until then.
void TForm1::render() {
    for (int i = 0; i < StatusPanelCount; ++i)
        statusPanels_[i]->setText(state_.StatusTexts[i]);

    gameSelector_->button(gameIndex(state_.SelectedGame))->setChecked(true);
    // The sixth number fields exist only for the six-number games.
    const bool sixNumbers = gameInfo(state_.SelectedGame).NumbersPerDrawing == NumberFieldCount;
    Edit6->setVisible(sixNumbers);
    Edit13->setVisible(sixNumbers);

    UpDown1->mirror(state_.YearChooser);
    UpDown2->mirror(state_.Editor.Slot);
    UpDown3->mirror(state_.Editor.Year);
    UpDown4->mirror(state_.Editor.Draw);
    UpDown5->mirror(state_.Editor.Drawing);
    // A field whose text is already right keeps its cursor and undo history.
    const auto fields = editorNumberFields();
    for (int i = 0; i < NumberFieldCount; ++i) {
        if (fields[i]->text() != state_.Editor.Numbers[i])
            showWhole(fields[i], state_.Editor.Numbers[i]);
    }
    Button7->setEnabled(state_.Editor.StoreEnabled);
    Button8->setEnabled(state_.Editor.DeleteEnabled);
}

// Keeps the lines without any note, so updateGameNote can add or take away the note and still have
// the report. It must be called while the report's game is the selected one, as that game is
// stored with it.
void TForm1::showOutput(const QStringList& lines) {
    outputLines_ = lines;
    outputGame_ = state_.SelectedGame;
    gameNoteShown_ = false;
    Memo1->setPlainText(lines.join(u'\n'));
}

void TForm1::showEditResult(const EditResult& result) {
    // A result without output leaves the earlier text in place.
    if (result.Output)
        showOutput(*result.Output);
}

const GameArchive& TForm1::selectedArchive() const { return state_.archive(state_.SelectedGame); }

// The game must be in state_ before the other two calls: updateGameNote compares it with the
// report's game.
void TForm1::switchGame(GameKind game) {
    command([&] { SelectGame(state_, game); });
    analysisMenu_->followGame();
    updateGameNote();
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Qt sends this event at each show, and start-up belongs to the first. The flag is set before
    // the work, so a show event that arrives during it does not start it again.
    if (!started_) {
        started_ = true;
        FormShow();
        // Comes after FormShow, because the last game and its year range need the start-up to have
        // run.
        restoreLastRun();
    }
}

void TForm1::FormShow() {
    command([&] {
        // A new user's empty folder gets the shipped history first, and one line says what came in.
        const std::optional<QString> filled = FillNewArchiveFolder(archiveFolder_);
        RunStartUp(state_, archiveFolder_);
        // Runs inside the command, so that render puts the text on the panel, and after
        // RunStartUp, so that this text is the one that stays.
        showArchiveFolder();
        // Goes below the welcome text straight into Memo1 and is not kept in outputLines_.
        if (filled)
            Memo1->appendPlainText(*filled);
    });
}

void TForm1::N12Click() {
    // Edit6 follows the selected game when the state is shown again.
    command([&] { Panel1->show(); });
    Edit1->setFocus();
}

void TForm1::N14Click() {
    command([&] {
        Panel2->show();
        // The new range goes into state_, and render then mirrors it into UpDown1.
        UpdateYearRange(state_, state_.SelectedGame);
    });
    UpDown1->setFocus();
}

void TForm1::N9Click() {
    command([&] { showOutput(ReportFrequencies(state_.SelectedGame, selectedArchive())); });
}

void TForm1::N10Click() {
    command([&] { showOutput(ReportSortedFrequencies(state_.SelectedGame, selectedArchive())); });
}

void TForm1::N11Click() {
    command([&] { showOutput(ReportGeneralStatistics(state_.SelectedGame, selectedArchive())); });
}

void TForm1::N2Click() {
    command([&] { openUrl_(operatorHomePage()); });
}

void TForm1::N3Click() {
    command([&] { openUrl_(operatorArchivePage()); });
}

void TForm1::N7Click() {
    command([&] {
        // This text belongs to no game, so a later switch puts no note above it.
        showGameFreeOutput(
            {QString::fromUtf8(settings::AuthorCreditLine), QString::fromUtf8(settings::AuthorContactLine)});
    });
}

void TForm1::ToolButton1Click() { switchGame(GameKind::Game649); }

void TForm1::ToolButton2Click() { switchGame(GameKind::Game642); }

void TForm1::ToolButton3Click() { switchGame(GameKind::Game535); }

void TForm1::Button2Click() {
    command([&] {
        // The fields are read here because captureInput leaves them out. A hidden Edit6 is passed
        // with whatever it still holds, and the game goes along with the six texts.
        const SearchFields fields = {Edit1->text(), Edit2->text(), Edit3->text(),
                                     Edit4->text(), Edit5->text(), Edit6->text()};
        showOutput(SearchCombination(state_.archive(state_.SelectedGame), state_.SelectedGame, fields));
    });
}

void TForm1::N13Click() {
    command([&] {
        showOutput(SearchRepeatedDrawings(state_.archive(state_.SelectedGame), state_.SelectedGame));
    });
}

void TForm1::ToolButton6Click() {
    command([&] {
        showOutput(
            TryRandomCombination(state_.archive(state_.SelectedGame), state_.SelectedGame, state_.Random));
    });
}

void TForm1::Button1Click() {
    command([&] { Panel1->hide(); });
}

void TForm1::Button3Click() {
    command([&] { Panel2->hide(); });
}

// The chooser's bounds come from 16-bit years, so its position is never negative.
void TForm1::Button4Click() {
    command([&] {
        showOutput(ReportYearDrawings(state_.SelectedGame, selectedArchive(),
                                      quint16(state_.YearChooser.position())));
    });
}

void TForm1::Button5Click() {
    command([&] {
        showOutput(ReportYearFrequencies(state_.SelectedGame, selectedArchive(),
                                         quint16(state_.YearChooser.position())));
    });
}

void TForm1::Button6Click() {
    // A hidden panel is not listed by closeEvent, so it also stays closed at the next start.
    command([&] { Panel3->hide(); });
}

void TForm1::N5Click() {
    command([&] {
        Panel3->show();
        showGameFreeOutput(EditorHelpText());
    });
    Edit8->setFocus();
}

void TForm1::UpDown2Click() {
    // captureInput has already put the stepped position into Editor.Slot, so ShowEditorSlot sees
    // the new slot; render then carries its changes to the fields.
    command([&] { ShowEditorSlot(state_, state_.SelectedGame); });
}

void TForm1::Button7Click() {
    command([&] { showEditResult(SaveEditorSlot(state_, state_.SelectedGame, archiveFolder_)); });
}

void TForm1::Button8Click() {
    command([&] {
        // Taken before the delete, since both the question and a later undo need the record as it
        // was.
        const std::optional<DeletedRecord> target = RecordAtEditorSlot(state_, state_.SelectedGame);
        // Without a record at the slot no question is asked, and DeleteEditorSlot's own result is
        // shown. Any answer but Yes leaves before anything is deleted.
        if (target && MessageBox::question(this, QString::fromLatin1(ApplicationTitle),
                                           deleteQuestion(*target)) != QMessageBox::Yes)
            return;
        const EditResult result = DeleteEditorSlot(state_, state_.SelectedGame, archiveFolder_);
        // Only a delete that went through replaces the kept record. One that failed leaves the
        // earlier delete open to undo, and there is just this one step back.
        if (target && result.Outcome == EditOutcome::Done)
            lastDeleted_ = target;
        showEditResult(result);
    });
    // render does not touch this button, so it is set here, also after a cancel or a failure.
    UndoDeleteButton->setEnabled(lastDeleted_.has_value());
}

void TForm1::UndoDeleteClick() {
    command([&] {
        if (!lastDeleted_)
            return;
        // The kept record carries its own game and slot, so the undo does not depend on what is
        // selected now.
        const EditResult result = UndoDelete(state_, *lastDeleted_, archiveFolder_);
        // A file that could not be written may be writable on a second try.
        if (result.Outcome != EditOutcome::NotSaved)
            lastDeleted_.reset();
        showEditResult(result);
    });
    UndoDeleteButton->setEnabled(lastDeleted_.has_value());
}

void TForm1::NextRecordClick() {
    command([&] {
        // Only a refusal writes to the output area; a proposal made in state_ reaches the fields
        // through render.
        if (!ProposeNextRecord(state_, state_.SelectedGame))
            showOutput({QStringLiteral("Архивът е пълен: след последния запис няма празно място")});
    });
    Edit8->setFocus();
}

void TForm1::addConveniences() {
    // The second row starts at 61 and is 23 high, so it ends at 84, inside the 88.
    Panel3->setFixedHeight(EditorPanelHeight);
    NextRecordButton =
        createButton(Panel3, "NextRecordButton", QStringLiteral("Следващ"), QRect(34, 61, 63, 23));
    UndoDeleteButton = createButton(Panel3, "UndoDeleteButton", QStringLiteral("Отмени изтриването"),
                                    QRect(516, 61, 165, 23));
    UndoDeleteButton->setEnabled(false);
    connect(NextRecordButton, &QPushButton::clicked, this, &TForm1::NextRecordClick);
    connect(UndoDeleteButton, &QPushButton::clicked, this, &TForm1::UndoDeleteClick);
    // Each new button is put into the order right behind a control that setFocusOrder has already
    // placed.
    setTabOrder(UpDown2, NextRecordButton);
    setTabOrder(Button8, UndoDeleteButton);

    // UpDown5 is left out, so page steps are not turned on for it.
    for (SpinnerBox* spinner : {UpDown1, UpDown2, UpDown3, UpDown4})
        spinner->setPageStepsEnabled(true);
    for (QLineEdit* field :
         {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit8, Edit9, Edit10, Edit11, Edit12, Edit13})
        selectAllOnFocus(field);
    // Each panel names one button for the Enter key: search, show and store.
    runCommandOnEnter(Panel1, Button2);
    runCommandOnEnter(Panel2, Button4);
    runCommandOnEnter(Panel3, Button7);

    auto* outputActions = new OutputActions(Memo1, this);
    outputActions->setObjectName(QStringLiteral("OutputActions"));
    // Inserting before N1 places this menu between N8 and N1.
    menuBar()->insertMenu(N1->menuAction(), outputActions->menu());

    // Nor does the output area shrink to nothing: the window's minimum size follows.
    for (QFrame* panel : {Panel1, Panel2, Panel3})
        keepControlsInView(panel);
    Memo1->setMinimumHeight(OutputMinimumHeight);

    // Read once. The geometry is used right here, while the game and the open panels wait in
    // lastRun_ for restoreLastRun.
    lastRun_ = loadWindowSettings();
    // Noted before the restore, which may change it, so that the default place can be brought
    // back.
    const QRect initial = geometry();
    if (!lastRun_.Geometry.isEmpty() && restoreGeometry(lastRun_.Geometry)) {
        QList<QRect> screens;
        for (const QScreen* screen : QGuiApplication::screens())
            screens << screen->availableGeometry();
        if (!geometryFits(geometry(), minimumSizeHint(), screens)) { // damaged, or from a screen now gone
            // The restored state may be maximized or full screen; it is cleared first so that the
            // geometry applies to a normal window.
            setWindowState(Qt::WindowNoState);
            setGeometry(initial);
        }
    }
}

void TForm1::restoreLastRun() {
    // The switch comes before the panels, because the year range below is taken for the selected
    // game. With no stored game, or the same one, nothing is switched.
    if (lastRun_.Game && *lastRun_.Game != state_.SelectedGame)
        switchGame(*lastRun_.Game);
    command([&] {
        for (QFrame* panel : {Panel1, Panel2, Panel3}) {
            // Matched by object name, which is what closeEvent stores, so renaming a panel makes
            // older settings miss it.
            if (lastRun_.OpenPanels.contains(panel->objectName()))
                panel->show();
        }
        // As when the year view is opened: the chooser on the selected game's years.
        if (Panel2->isVisible())
            UpdateYearRange(state_, state_.SelectedGame);
        analysisMenu_->reopenPanels(lastRun_.OpenPanels);
    });
}

void TForm1::closeEvent(QCloseEvent* event) {
    WindowSettings settings{saveGeometry(), state_.SelectedGame, {}};
    for (const QFrame* panel : {Panel1, Panel2, Panel3}) {
        // isHidden asks about the panel itself. isVisible would also be false for an open panel
        // whose window is not on screen, and the panel would be lost from the list.
        if (!panel->isHidden())
            settings.OpenPanels << panel->objectName();
    }
    settings.OpenPanels << analysisMenu_->openPanels();
    // Closing is never held up for them; the reason goes where a developer looks.
    if (const QString problem = saveWindowSettings(settings); !problem.isEmpty())
        qWarning("%s", qPrintable(problem));
    QMainWindow::closeEvent(event);
}

void TForm1::showArchiveFolder() {
    QLabel* panel = statusPanels_[ArchiveFolderPanel];
    const QString full = QDir::toNativeSeparators(archiveFolder_.absolutePath());
    QString shown = full;
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    // The separator belongs to the test: with the home folder /home/ab, /home/ab/kavro becomes
    // ~/kavro, while /home/abc stays as it is.
    if (shown == home || shown.startsWith(home + QDir::separator()))
        shown = u'~' + shown.mid(home.size());
    // For a width of 150 and a frame of 1 this leaves 150 - 2 - 6 = 142 pixels.
    const int room = panel->width() - 2 * panel->frameWidth() - 6;
    // Stored in state_ and not set on the label, because render would overwrite the label. The
    // tooltip keeps the full path, as the middle may be cut out here.
    state_.StatusTexts[ArchiveFolderPanel] = panel->fontMetrics().elidedText(shown, Qt::ElideMiddle, room);
    panel->setToolTip(full);
}

void TForm1::showGameFreeOutput(const QStringList& lines) {
    showOutput(lines);
    // Must follow showOutput, which sets outputGame_ to the selected game.
    outputGame_.reset();
}

void TForm1::updateGameNote() {
    // Output that belongs to no game has an empty outputGame_ and never gets a note.
    const bool otherGame = outputGame_ && *outputGame_ != state_.SelectedGame;
    // With no note wanted and none standing the text is left alone, which also keeps the reader's
    // scroll position.
    if (!otherGame && !gameNoteShown_)
        return;
    // Starting from the stored lines replaces an old note instead of adding a second. After a
    // report for one game, a switch to another adds the note, a third game rewrites it and a
    // return to the first takes it away.
    QStringList lines = outputLines_;
    if (otherGame) {
        lines.prepend(QStringLiteral("Отчетът по-долу е за %1, а избраната игра е %2")
                          .arg(gameLabel(*outputGame_), gameLabel(state_.SelectedGame)));
    }
    Memo1->setPlainText(lines.join(u'\n'));
    gameNoteShown_ = otherGame;
}

} // namespace kavro::ui
