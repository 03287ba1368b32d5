// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the command bar, the output area, the bottom panels and the status bar. Each
// handler takes in what the user set, runs its part's command and shows the run state again.
#pragma once

#include "platform/folder_names.h"
#include "session/run_state.h"
#include "sidefiles/draw_dates.h"
#include "ui/settings/window_settings.h"
#include "ui/shell/status_panels.h"

#include <QDir>
#include <QMainWindow>
#include <QUrl>

#include <array>
#include <functional>
#include <optional>

class QFrame;
class QLabel;

namespace kavro::ui {

class AnalysisMenu;
class CommandBar;
class EditorPanel;
class HelpWindow;
class LineView;
class OutputArea;
class OutputLines;
class SearchPanel;
class UpdateAction;
class YearPanel;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    using UrlOpener = std::function<void(const QUrl&)>;

    // The archive files are looked for by bare name in `archiveFolder`.
    explicit TForm1(const QDir& archiveFolder = QDir(workingFolderPath()), QWidget* parent = nullptr);
    ~TForm1() override;

    // Where the web links go; by default the desktop's browser, or a message where there is none.
    void setUrlOpener(UrlOpener opener);

    // Whether the first show offers the shipped drawings an existing archive lacks: the program's window
    // does; a window made for a test of something else does not ask.
    void setOffersShippedHistory(bool offers) { offersShippedHistory_ = offers; }

    const RunState& state() const { return state_; }

public slots:
    void FormShow();

    void N9Click();
    void N10Click();
    void N11Click();
    void N12Click();
    void N13Click();
    void N14Click();
    void N2Click();
    void N3Click();
    void N5Click();
    void N7Click();

    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();
    void ToolButton6Click();

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void UpDown2Click();

    // Beside the record spinner: the slot and draw of the next record.
    void NextRecordClick();
    // Puts the record deleted last back into its slot.
    void UndoDeleteClick();
    // "Към тираж...": the editor on a record named by its draw and year.
    void GoToDrawClick();
    // "Изход": closes the window, as its close button does.
    void QuitClick();
    // "Ръководство": the manual in its window.
    void ManualClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createOutputArea();
    // The first start's size: the welcome text whole, within the screen.
    QSize initialSize() const;
    void connectPanels();

    // Runs one command: takes in what the user set, runs `body`, shows the state again. A failure
    // that the body does not handle ends the command with the application's error report.
    void command(const std::function<void()>& body);
    void render();

    // Replaces the output area's text with `lines`, in one update.
    void showOutput(const QStringList& lines);
    void showOutput(OutputLines lines);
    void switchGame(GameKind game);

    // What the window adds around its original controls: the output menu, minimum sizes and the
    // remembered geometry.
    void addConveniences();
    // After start-up: the game and the panels of the last run.
    void restoreLastRun();
    // Output that belongs to no game: no note names a game above it after a game switch.
    void showGameFreeOutput(const QStringList& lines);
    // After a game switch, the output area's first line names the game when the shown report is of
    // another game.
    void updateGameNote();
    std::array<QFrame*, 3> originalPanels() const;
    // The notice above the output area while a game's archive lags behind another's, with "Обнови".
    void createLagNotice(QWidget* parent);
    void showLagNotice();

    RunState state_;
    QDir archiveFolder_;
    UrlOpener openUrl_;
    bool started_ = false;
    bool offersShippedHistory_ = false;
    WindowSettings lastRun_;
    std::optional<GameKind> outputGame_;
    bool gameNoteShown_ = false;

    CommandBar* commandBar_ = nullptr;
    OutputArea* outputArea_ = nullptr;
    LineView* Memo1 = nullptr;
    SearchPanel* searchPanel_ = nullptr; // Panel1
    YearPanel* yearPanel_ = nullptr;     // Panel2
    EditorPanel* editorPanel_ = nullptr; // Panel3
    StatusPanels statusPanels_{};
    DrawDates dates_; // shipped and learned, as read after the last command
    AnalysisMenu* analysisMenu_ = nullptr;
    HelpWindow* helpWindow_ = nullptr;
    UpdateAction* updateAction_ = nullptr;
    QFrame* lagNotice_ = nullptr;
    QLabel* lagText_ = nullptr;
};

} // namespace kavro::ui
