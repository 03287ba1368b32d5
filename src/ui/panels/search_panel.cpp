// SPDX-License-Identifier: GPL-3.0-or-later
// The search panel's controls and its search.
#include "ui/panels/search_panel.h"

#include "search/combination_search.h"
#include "ui/panels/panel_enter_key.h"
#include "ui/panels/panel_parts.h"

#include <QLineEdit>
#include <QPushButton>

namespace kavro::ui {

// Builds the search panel and turns its six number fields into one search of the selected game's
// archive. search() gathers the field texts and hands the resulting lines to output_, and render()
// matches the sixth field to the selected game. Enter clicks Button2 unless another button of the
// panel has the focus.
SearchPanel::SearchPanel(const RunState& state, Output output, QWidget* parent)
    : QFrame(parent), state_(state), output_(std::move(output)) {
    setUpPanel(this, "Panel1");
    auto* close = createCloseButton(this, "Button1");
    fields_ = createNumberFields(this, {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"}, QPoint(34, 3));
    auto* search = createButton(this, "Button2", QStringLiteral("Търсене"), QRect(228, 2, 75, 25));

    // A ticket is typed number, Tab, number: the fields come first, the "X" last.
    chainFocus({fields_[0], fields_[1], fields_[2], fields_[3], fields_[4], fields_[5], search, close});
    runCommandOnEnter(this, search);
    keepControlsInView(this);
}

void SearchPanel::open() {
    show();
    fields_[0]->setFocus();
}

// Texts go on unparsed, empty ones included; the archive and the game both come from the selection
// at this call.
void SearchPanel::search() {
    SearchFields typed;
    for (int i = 0; i < NumberFieldCount; ++i)
        typed[i] = fields_[i]->text();
    output_(SearchCombination(state_.archive(state_.SelectedGame), state_.SelectedGame, typed));
}

void SearchPanel::render() {
    fields_[5]->setVisible(gameInfo(state_.SelectedGame).NumbersPerDrawing == NumberFieldCount);
}

} // namespace kavro::ui
