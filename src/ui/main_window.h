// The main window: tool bar, menus, output area, the three bottom panels and the status bar. Each
// handler copies what the user set into the run state, runs a core command and shows the state again.
#pragma once

#include "session/editor_commands.h"
#include "session/folder_names.h"
#include "session/run_state.h"
#include "session/undo_delete.h"
#include "ui/window_settings.h"

#include <QDir>
#include <QMainWindow>
#include <QUrl>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolBar;
class QToolButton;

namespace kavro::ui {

class AnalysisMenu;
class LineView;
class OutputArea;
class OutputLines;
class SpinnerBox;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    using UrlOpener = std::function<void(const QUrl&)>;

    // The archive files are looked for by bare name in `archiveFolder`.
    explicit TForm1(const QDir& archiveFolder = QDir(workingFolderPath()), QWidget* parent = nullptr);
    ~TForm1() override;

    // Where the web links go; by default the desktop's browser.
    void setUrlOpener(UrlOpener opener);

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

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createMenu();
    void createToolBar();
    void createOutputArea();
    void createSearchPanel();
    void createYearPanel();
    void createEditorPanel();
    void createStatusBar();
    void setFocusOrder();

    // Runs one command: takes in what the user set, runs `body`, shows the state again. A failure
    // that the body does not handle ends the command with the application's error report.
    void command(const std::function<void()>& body);
    void captureInput();
    void render();

    // Replaces the output area's text with `lines`, in one update.
    void showOutput(const QStringList& lines);
    void showOutput(OutputLines lines);
    // A store or delete writes to the output area only when it has something to say.
    void showEditResult(const EditResult& result);
    void switchGame(GameKind game);
    const GameArchive& selectedArchive() const;

    // What the window adds around its original controls: the editor's second row, keys, the output
    // menu, minimum sizes and the remembered geometry.
    void addConveniences();
    // After start-up: the game and the panels of the last run.
    void restoreLastRun();
    // Status panel 3: the archive folder in use, shortened, the full path as its tool tip.
    void showArchiveFolder();
    // Output that belongs to no game: no note names a game above it after a game switch.
    void showGameFreeOutput(const QStringList& lines);
    // After a game switch, the output area's first line names the game when the shown report is of
    // another game.
    void updateGameNote();

    std::array<QLineEdit*, NumberFieldCount> editorNumberFields() const;

    RunState state_;
    QDir archiveFolder_;
    UrlOpener openUrl_;
    bool started_ = false;
    WindowSettings lastRun_;
    std::optional<DeletedRecord> lastDeleted_;
    std::optional<GameKind> outputGame_;
    bool gameNoteShown_ = false;

    // Menus and items
    QMenu* N8 = nullptr;
    QAction* N9 = nullptr;
    QAction* N10 = nullptr;
    QAction* N11 = nullptr;
    QAction* N12 = nullptr;
    QAction* N13 = nullptr;
    QAction* N14 = nullptr;
    QMenu* N1 = nullptr;
    QAction* N2 = nullptr;
    QAction* N3 = nullptr;
    QMenu* N4 = nullptr;
    QAction* N5 = nullptr;
    QMenu* N6 = nullptr;
    QAction* N7 = nullptr;

    // Tool bar
    QToolBar* ToolBar1 = nullptr;
    QButtonGroup* gameSelector_ = nullptr;
    QToolButton* ToolButton1 = nullptr;
    QToolButton* ToolButton2 = nullptr;
    QToolButton* ToolButton3 = nullptr;
    QToolButton* ToolButton5 = nullptr;
    QToolButton* ToolButton6 = nullptr;

    OutputArea* outputArea_ = nullptr;
    LineView* Memo1 = nullptr;

    // Search panel
    QFrame* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;

    // Year panel; Edit7 is the field of UpDown1
    QFrame* Panel2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    SpinnerBox* UpDown1 = nullptr;

    // Editor panel; Edit14..Edit17 are the fields of UpDown2..UpDown5
    QFrame* Panel3 = nullptr;
    QPushButton* Button6 = nullptr;
    QPushButton* Button7 = nullptr;
    QPushButton* Button8 = nullptr;
    SpinnerBox* UpDown2 = nullptr;
    SpinnerBox* UpDown3 = nullptr;
    SpinnerBox* UpDown4 = nullptr;
    SpinnerBox* UpDown5 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QLineEdit* Edit9 = nullptr;
    QLineEdit* Edit10 = nullptr;
    QLineEdit* Edit11 = nullptr;
    QLineEdit* Edit12 = nullptr;
    QLineEdit* Edit13 = nullptr;
    QPushButton* NextRecordButton = nullptr;
    QPushButton* UndoDeleteButton = nullptr;

    std::array<QLabel*, StatusPanelCount> statusPanels_{};

    AnalysisMenu* analysisMenu_ = nullptr;
};

} // namespace kavro::ui
