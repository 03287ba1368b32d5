// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog is built for each question and gone after it.
#include "ui/dialogs/game_choice_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace kavro::ui {

GameChoiceDialog::Answerer GameChoiceDialog::answerer_;

// Builds the dialog on the stack and blocks in exec(), so the boxes and the connections made here
// go when it returns.
std::optional<std::vector<GameKind>> GameChoiceDialog::ask(QWidget* parent, const QString& title,
                                                           const QString& text,
                                                           const std::vector<GameKind>& ticked) {
    // The answerer is asked before any widget exists, and it sees only the ticked games, not the
    // title or text.
    if (answerer_)
        return answerer_(ticked);
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("GameChoiceDialog"));
    dialog.setWindowTitle(title);
    auto* column = new QVBoxLayout(&dialog);
    auto* label = new QLabel(text, &dialog);
    label->setWordWrap(true);
    column->addWidget(label);
    // Each slot is filled at its gameIndex by the loop below. anyTicked dereferences every slot,
    // so it must not run before that loop has finished.
    std::array<QCheckBox*, GameCount> boxes{};
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    const auto anyTicked = [&boxes] {
        return std::any_of(boxes.begin(), boxes.end(), [](const QCheckBox* box) { return box->isChecked(); });
    };
    for (GameKind game : AllGames) {
        // The last digit as the access key: 6/4&9, 6/4&2, 5/3&5; the first ones repeat.
        QString caption = gameLabel(game);
        caption.insert(caption.size() - 1, u'&');
        auto* box = new QCheckBox(caption, &dialog);
        box->setObjectName(QStringLiteral("GameChoice%1").arg(gameIndex(game)));
        box->setChecked(std::find(ticked.begin(), ticked.end(), game) != ticked.end());
        column->addWidget(box);
        boxes[gameIndex(game)] = box;
    }
    for (QCheckBox* box : boxes)
        QObject::connect(box, &QCheckBox::toggled, ok, [ok, anyTicked] { ok->setEnabled(anyTicked()); });
    // toggled comes only on a change, so the first state has to be set by hand: with no game
    // ticked, OK starts disabled.
    ok->setEnabled(anyTicked());
    column->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    std::vector<GameKind> chosen;
    for (GameKind game : AllGames) {
        if (boxes[gameIndex(game)]->isChecked())
            chosen.push_back(game);
    }
    // Never empty, since OK can't be pressed without a tick.
    return chosen;
}

// Passing an empty function brings the real dialog back.
void GameChoiceDialog::setAnswerer(Answerer answerer) { answerer_ = std::move(answerer); }

} // namespace kavro::ui
