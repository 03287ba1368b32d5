// SPDX-License-Identifier: GPL-3.0-or-later
// The "Системи" dialog: the player clicks the numbers of a wheel on a grid (or clears it, or takes
// some at random), sets the guarantee and the time, and watches the search improve its wheel; a stop
// keeps the best wheel so far. The wheel can be saved, printed, checked for its guarantee, checked
// against the archive and added to the player's tickets.
#pragma once

#include "archive/game_info.h"
#include "systems/covering_check.h"
#include "systems/covering_search.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <span>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace kavro::ui {

class BackgroundJob;

class SystemsDialog : public QDialog {
    Q_OBJECT
public:
    using Output = std::function<void(const QStringList&)>;
    // The lines of the ticket check of the tickets against the archive.
    using ArchiveCheck = std::function<QStringList(std::span<const NumberMask>)>;
    // Writes the text to the path; why it could not, or an empty text.
    using SaveText = std::function<QString(const QString& text, const QString& path)>;

    // The wheel's lines also go to `output` when the search ends; `checkInArchive` runs the ticket
    // check on its tickets, shown below the wheel; `saveText` writes what is saved.
    SystemsDialog(GameKind game, Output output, ArchiveCheck checkInArchive, SaveText saveText,
                  QWidget* parent);
    ~SystemsDialog() override;

    // What adding the wheel to the player's tickets did, in words for the player.
    struct BookAddition {
        bool added = false;
        QString message;
    };
    // The wheel's tickets, the numbers they are made of and its guarantee, T if P.
    using AddToBook = std::function<BookAddition(std::span<const NumberMask> tickets, NumberMask numbers,
                                                 int hits, int drawn)>;

    // Where "Добави към моите фишове" puts the wheel's tickets; the button shows only once it is set.
    void setTicketBook(AddToBook add);

    // The main window's game is now `selected`. The dialog's wheel is for its own game, and its archive
    // check reads the selected one: while they differ the wheel goes and nothing can be done.
    void followGame(GameKind selected);

public slots:
    void start();
    void stop();
    void checkGuarantee();
    void clearNumbers();
    void randomNumbers();
    void saveText();
    void saveCsv();
    void print();
    void addToBook();
    void checkInArchive();

private:
    quint64 chosenNumbers() const;
    void updateChoice();
    // The numbers or the guarantee have changed: the wheel shown, made for others, goes.
    void inputsChanged();
    void dropWheel(const QString& why);
    void showProgress(const SearchProgress& progress);
    void showWheel();
    void showPendingWheel();
    void showCheckProgress(quint64 checked, quint64 subsets);
    void searchEnded();
    void checkEnded();
    void run(std::function<void()> work, void (SystemsDialog::*ended)());
    void saveLines(const QString& caption, const QString& suggested, const QString& filter,
                   const QStringList& lines);
    void reject() override;

    GameKind game_;
    bool gameSelected_ = true; // the main window shows the dialog's game
    Output output_;
    ArchiveCheck checkInArchive_;
    SaveText saveText_;
    AddToBook addToBook_;
    std::vector<QToolButton*> numbers_; // [n - 1]: number n
    QSpinBox* guarantee_;
    QSpinBox* drawn_;
    QSpinBox* seconds_;
    QSpinBox* randomCount_;
    std::vector<QWidget*> pickers_; // "Изчисти", "Случайни" and its count
    QLabel* choice_;
    QLabel* status_;
    QProgressBar* progress_;
    QPushButton* start_;
    QPushButton* stop_;
    QPlainTextEdit* result_;
    std::vector<QPushButton*> resultButtons_; // those that need a wheel
    QPushButton* bookButton_;
    BackgroundJob* job_;
    WheelShape shape_;
    quint64 chosen_ = 0; // the numbers of the wheel shown
    Wheel wheel_;        // the wheel shown: while the search runs, the best one it has reported
    // Written by the job's thread only while it runs, read once it has ended.
    Wheel found_;
    // The newest wheel the search reported, waiting to be shown; a large one is shown only now and
    // then, so that laying out its text never takes most of the window's time.
    std::vector<quint64> pendingWheel_;
    bool showQueued_ = false;
    qint64 showCost_ = 0; // ms the last wheel took to show
    CoveringCheck check_;
};

} // namespace kavro::ui
