// SPDX-License-Identifier: GPL-3.0-or-later
// The "Системи" dialog: the player clicks the numbers of a wheel on a grid (or clears it, or takes
// some at random), sets the guarantee and the time, and watches the search, which can be stopped
// with the best set found so far. The wheel it shows can be saved, printed, checked for its
// guarantee and checked against the archive.
#pragma once

#include "archive/game_info.h"
#include "systems/covering_check.h"
#include "systems/covering_search.h"

#include <QDialog>
#include <QStringList>

#include <atomic>
#include <functional>
#include <span>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QThread;
class QToolButton;

namespace kavro::ui {

class SystemsDialog : public QDialog {
    Q_OBJECT
public:
    using Output = std::function<void(const QStringList&)>;
    using Tickets = std::function<void(std::span<const NumberMask>)>;
    // Writes the text to the path; why it could not, or an empty text.
    using SaveText = std::function<QString(const QString& text, const QString& path)>;

    // The wheel's lines also go to `output` when the search ends; `checkInArchive` runs the ticket
    // check on its tickets; `saveText` writes what is saved.
    SystemsDialog(GameKind game, Output output, Tickets checkInArchive, SaveText saveText, QWidget* parent);
    ~SystemsDialog() override;

    // Where "Добави към моите фишове" puts the wheel's tickets; the button shows only once it is set.
    void setTicketBook(Tickets add);

public slots:
    void start();
    void stop();
    void checkGuarantee();
    void clearNumbers();
    void randomNumbers();
    void saveText();
    void saveCsv();
    void print();

private:
    quint64 chosenNumbers() const;
    void updateChoice();
    void showProgress(const SearchProgress& progress);
    void showCheckProgress(quint64 checked, quint64 subsets);
    void searchEnded();
    void checkEnded();
    void run(std::function<void()> job, void (SystemsDialog::*ended)());
    void jobEnded();
    void saveLines(const QString& caption, const QString& suggested, const QString& filter,
                   const QStringList& lines);
    void reject() override;

    GameKind game_;
    Output output_;
    Tickets checkInArchive_;
    SaveText saveText_;
    Tickets addToBook_;
    std::vector<QToolButton*> numbers_; // [n - 1]: number n
    QSpinBox* guarantee_;
    QSpinBox* drawn_;
    QSpinBox* seconds_;
    QSpinBox* randomCount_;
    QLabel* choice_;
    QLabel* status_;
    QProgressBar* progress_;
    QPushButton* start_;
    QPushButton* stop_;
    QPlainTextEdit* result_;
    std::vector<QPushButton*> resultButtons_; // those that need a wheel
    QPushButton* bookButton_;
    QThread* worker_ = nullptr;
    void (SystemsDialog::*ended_)() = nullptr;
    std::atomic<bool> stopAsked_{false};
    WheelShape shape_;
    quint64 chosen_ = 0; // the numbers of the wheel shown
    Wheel wheel_;
    CoveringCheck check_;
};

} // namespace kavro::ui
