// SPDX-License-Identifier: GPL-3.0-or-later
// The strategy panel: the rules of kavro-cli's backtest by name, the ticket or window typed beside
// them, and 0 last drawings for all but the first.
#include "ui/panels/strategy_panel.h"

#include "analysis/chance_lines.h"
#include "ui/panels/panel_enter_key.h"
#include "ui/panels/panel_parts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace kavro::ui {

namespace {

// Builds the strategy panel and plays a chosen betting rule back over the selected game's
// drawings. One table of rules drives it: the combo box is filled in table order, so its index
// picks the row that ruleChanged() uses to set up the value field and run() uses to compose the
// rule's text. ReadBacktestRule turns that text into a rule or a refusal, and output_ receives
// either the refusal or the result's lines with a source for their CSV.
struct RuleChoice {
    const char* caption;
    const char* prefix; // of the rule's text; the typed value follows a colon
    bool takesValue;
    const char* hint;
};

// Row order is the combo box's order, and each prefix has to be a word that ReadBacktestRule
// accepts.
const RuleChoice Rules[] = {
    {"Един и същ фиш", "fixed", true, "числата на фиша"},
    {"Най-честите числа", "hot", true, "в колко предишни тегления"},
    {"Най-редките числа", "cold", true, "в колко предишни тегления"},
    {"Най-дълго неизлизалите", "overdue", false, ""},
    {"Числата от предишното теглене", "repeat", false, ""},
};

} // namespace

StrategyPanel::StrategyPanel(const RunState& state, Output output, QWidget* parent)
    : QFrame(parent), state_(state), output_(std::move(output)) {
    setUpPanel(this, "StrategyPanel");
    connect(createCloseButton(this, "StrategyPanelClose"), &QPushButton::clicked, this, &QFrame::hide);
    QLabel* label = createRowLabel(this, QStringLiteral("Стратегия:"), 30);
    rule_ = new QComboBox(this);
    rule_->setObjectName(QStringLiteral("StrategyRule"));
    for (const RuleChoice& choice : Rules)
        rule_->addItem(QString::fromUtf8(choice.caption));
    rule_->setGeometry(label->geometry().right() + 8, 3, 210, 22);
    value_ = new QLineEdit(this);
    value_->setObjectName(QStringLiteral("StrategyValue"));
    // QRect::right() is the last pixel inside, so + 8 leaves 7 free: a box at x 100, 210 wide,
    // ends at 309 and the field starts at 317.
    value_->setGeometry(rule_->geometry().right() + 8, 3, 180, 21);
    QLabel* lastLabel = createRowLabel(this, QStringLiteral("Последни:"), value_->geometry().right() + 12);
    last_ = new QSpinBox(this);
    last_->setObjectName(QStringLiteral("StrategyLast"));
    last_->setRange(0, 65535);
    // Shown in place of the minimum, so the user reads this word where run() passes 0.
    last_->setSpecialValueText(QStringLiteral("всички"));
    last_->setGeometry(lastLabel->geometry().right() + 8, 3, 70, 21);
    auto* play = createButton(this, "StrategyButton", QStringLiteral("Провери"),
                              QRect(last_->geometry().right() + 12, 2, 75, 25));
    connect(play, &QPushButton::clicked, this, &StrategyPanel::run);
    connect(rule_, &QComboBox::currentIndexChanged, this, &StrategyPanel::ruleChanged);
    runCommandOnEnter(this, play);
    keepControlsInView(this);
    // The first addItem selected row 0 before the signal was connected, so the value field's state
    // and hint are set here by hand.
    ruleChanged();
}

void StrategyPanel::open() {
    show();
    rule_->setFocus();
}

void StrategyPanel::ruleChanged() {
    const RuleChoice& choice = Rules[rule_->currentIndex()];
    value_->setEnabled(choice.takesValue);
    value_->setPlaceholderText(QString::fromUtf8(choice.hint));
}

void StrategyPanel::run() {
    const RuleChoice& choice = Rules[rule_->currentIndex()];
    QString text = QLatin1String(choice.prefix);
    // "hot" with " 50 " typed becomes "hot:50"; "overdue" stays bare, whatever text the disabled
    // field still holds.
    if (choice.takesValue)
        text += u':' + value_->text().trimmed();
    const GameKind game = state_.SelectedGame;
    const BacktestRuleReading reading = ReadBacktestRule(text, game);
    if (!reading.Refusal.isEmpty()) {
        output_(QStringList{QStringLiteral("Грешка: ") + reading.Refusal});
        return;
    }
    const BacktestFigures figures =
        Backtest(collectDrawings(state_.archive(game), game), reading.rule, last_->value());
    // The game and figures are captured by value, so a CSV made later matches these lines even
    // after another game is selected.
    output_(BacktestLines(game, reading.rule, figures),
            [game, figures] { return writtenLines(WriteBacktestCsv, game, figures); });
}

} // namespace kavro::ui
