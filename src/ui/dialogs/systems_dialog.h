// The "Системи" dialog: the player clicks the numbers of a wheel on a grid, sets the guarantee and
// the time, and watches the search, which can be stopped with the best set found so far.
#pragma once

#include "archive/game_info.h"
#include "systems/covering_search.h"

#include <QDialog>
#include <QStringList>

#include <atomic>
#include <functional>
#include <vector>

class QLabel;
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

    // The wheel's lines go to `output` when the search ends.
    SystemsDialog(GameKind game, Output output, QWidget* parent);
    ~SystemsDialog() override;

public slots:
    void start();
    void stop();

private:
    quint64 chosenNumbers() const;
    void updateChoice();
    void showProgress(const SearchProgress& progress);
    void searchEnded();
    void reject() override;

    GameKind game_;
    Output output_;
    std::vector<QToolButton*> numbers_; // [n - 1]: number n
    QSpinBox* guarantee_;
    QSpinBox* drawn_;
    QSpinBox* seconds_;
    QLabel* choice_;
    QLabel* status_;
    QProgressBar* progress_;
    QPushButton* start_;
    QPushButton* stop_;
    QThread* worker_ = nullptr;
    std::atomic<bool> stopAsked_{false};
    WheelShape shape_;
    Wheel wheel_;
};

} // namespace kavro::ui
