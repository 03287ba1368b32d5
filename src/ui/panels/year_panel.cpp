// SPDX-License-Identifier: GPL-3.0-or-later
// The year view panel's controls and its two reports.
#include "ui/panels/year_panel.h"

#include "reports/year_view.h"
#include "session/year_range.h"
#include "ui/panels/panel_enter_key.h"
#include "ui/panels/panel_parts.h"
#include "ui/panels/spinner_box.h"

#include <QPushButton>

namespace kavro::ui {

YearPanel::YearPanel(RunState& state, Output output, QWidget* parent)
    : QFrame(parent), state_(state), output_(std::move(output)) {
    setUpPanel(this, "Panel2");
    chooser_ = new SpinnerBox(QStringLiteral("UpDown1"), QStringLiteral("Edit7"), this);
    chooser_->setGeometry(34, 3, 59 + 16, 21);
    chooser_->setPageStepsEnabled(true);
    auto* close = createCloseButton(this, "Button3");
    auto* show = createButton(this, "Button4", QStringLiteral("Покажи"), QRect(128, 2, 75, 25));
    auto* statistics = createButton(this, "Button5", QStringLiteral("Статистика"), QRect(221, 2, 75, 25));

    // The commands before the "X", as in the other panels.
    chainFocus({chooser_, show, statistics, close});
    runCommandOnEnter(this, show);
    keepControlsInView(this);
}

void YearPanel::open() {
    show();
    // This changes the run state, not the field: the field shows the new range only after the next
    // render().
    UpdateYearRange(state_, state_.SelectedGame);
    chooser_->setFocus();
}

// The chooser's bounds come from 16-bit years, so its position is never negative.
void YearPanel::showDrawings() {
    output_(ReportYearDrawings(state_.SelectedGame, state_.archive(state_.SelectedGame),
                               quint16(state_.YearChooser.position())));
}

void YearPanel::showFrequencies() {
    output_(ReportYearFrequencies(state_.SelectedGame, state_.archive(state_.SelectedGame),
                                  quint16(state_.YearChooser.position())));
}

void YearPanel::captureInput() { state_.YearChooser.setPosition(chooser_->value()); }

// mirror() blocks the field's signals, so drawing the state is not mistaken for a step made by the
// user.
void YearPanel::render() { chooser_->mirror(state_.YearChooser); }

} // namespace kavro::ui
