// SPDX-License-Identifier: GPL-3.0-or-later
// The shared numbers panel: a count from 4 to the game's count of numbers, and the search.
#include "ui/panels/shared_numbers_panel.h"

#include "analysis/analysis_csv.h"
#include "analysis/analysis_lines.h"
#include "ui/panels/panel_enter_key.h"
#include "ui/panels/panel_parts.h"

#include <QLabel>
#include <QSpinBox>

namespace kavro::ui {

// Finds the pairs of drawings in the selected game that have at least a chosen count of numbers in
// common. The button or Enter leads to search(), which gathers the drawings, finds the pairs and
// hands their lines to the output callback together with a source for the CSV. The game is read
// afresh from the shared run state, so the range of the count has to be refitted whenever the
// selection changes.
SharedNumbersPanel::SharedNumbersPanel(const RunState& state, Output output, QWidget* parent)
    : QFrame(parent), state_(state), output_(std::move(output)) {
    setUpPanel(this, "SharedPanel");
    connect(createCloseButton(this, "SharedPanelClose"), &QPushButton::clicked, this, &QFrame::hide);
    QLabel* label = createRowLabel(this, QStringLiteral("Поне общи числа:"), 30);
    count_ = new QSpinBox(this);
    count_->setObjectName(QStringLiteral("SharedCount"));
    count_->setGeometry(label->geometry().right() + 8, 3, 45, 21);
    auto* run = createButton(this, "SharedSearchButton", QStringLiteral("Намери"),
                             QRect(count_->geometry().right() + 12, 2, 75, 25));
    connect(run, &QPushButton::clicked, this, &SharedNumbersPanel::search);
    runCommandOnEnter(this, run);
    keepControlsInView(this);
    followGame();
}

void SharedNumbersPanel::open() {
    followGame();
    show();
    count_->setFocus();
}

void SharedNumbersPanel::followGame() {
    count_->setRange(LeastSharedNumbers, gameInfo(state_.SelectedGame).NumbersPerDrawing);
}

void SharedNumbersPanel::search() {
    // The game may have changed since the range was set. QSpinBox pulls its value into a new
    // range, so a 6 left from a six-number game becomes 5 for a game of five before atLeast is
    // read.
    followGame();
    const GameKind game = state_.SelectedGame;
    const AnalysisDrawings drawings = collectDrawings(state_.archive(game), game);
    const int atLeast = count_->value();
    const std::vector<SharedPair> pairs = SharedNumbers(drawings, atLeast);
    // The lambda holds copies, so the CSV describes this search even if the game or the count has
    // changed by the time it is called.
    output_(writtenLines(WriteSharedLines, state_.archive(game), drawings, atLeast, pairs),
            [drawings, pairs] { return OutputLines(SharedCsv(drawings, pairs)); });
}

} // namespace kavro::ui
