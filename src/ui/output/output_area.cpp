// SPDX-License-Identifier: GPL-3.0-or-later
// The find bar looks as the user types, from where the last match began, and the match is selected.
#include "ui/output/output_area.h"

#include "ui/output/line_view.h"
#include "ui/output/output_actions.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace kavro::ui {

namespace {

// Enter looks on, Shift+Enter back, Escape closes the bar.
class FindKeys : public QObject {
public:
    // The area is also the QObject parent, so it deletes the filter with itself and nobody else
    // has to keep a pointer to it.
    explicit FindKeys(OutputArea* area) : QObject(area), area_(area) {}

protected:
    // Returning true consumes the key, so neither the field nor a widget above it acts on Enter or
    // Escape as well. Every other event goes to the base class and reaches the field as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The modifier is tested as a bit, not compared: Enter on the keypad carries a keypad
            // modifier too, and Shift with it still looks back.
            if (key->modifiers() & Qt::ShiftModifier)
                area_->findPrevious();
            else
                area_->findNext();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            area_->closeFind();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    OutputArea* area_;
};

} // namespace

// Members are initialised in the order the header declares them. actions_ takes view_, and the
// field and the label take findBar_ as their parent, so view_ and findBar_ must stay declared
// before them.
OutputArea::OutputArea(QWidget* parent, QWidget* window)
    : QWidget(parent), view_(new LineView(this)), actions_(new OutputActions(view_, window)),
      findBar_(new QFrame(this)), findField_(new QLineEdit(findBar_)), findState_(new QLabel(findBar_)) {
    setObjectName(QStringLiteral("OutputArea"));
    view_->setObjectName(QStringLiteral("Memo1"));
    actions_->setObjectName(QStringLiteral("OutputActions"));

    findBar_->setObjectName(QStringLiteral("FindBar"));
    findField_->setObjectName(QStringLiteral("FindField"));
    findState_->setObjectName(QStringLiteral("FindState"));
    auto* previous = new QPushButton(QStringLiteral("Предишно"), findBar_);
    previous->setObjectName(QStringLiteral("FindPreviousButton"));
    auto* next = new QPushButton(QStringLiteral("Следващо"), findBar_);
    next->setObjectName(QStringLiteral("FindNextButton"));
    auto* close = new QPushButton(QStringLiteral("Затвори"), findBar_);
    close->setObjectName(QStringLiteral("FindCloseButton"));
    auto* row = new QHBoxLayout(findBar_);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(new QLabel(QStringLiteral("Търси:"), findBar_));
    row->addWidget(findField_, 1);
    row->addWidget(previous);
    row->addWidget(next);
    row->addWidget(findState_);
    row->addWidget(close);
    findBar_->hide();
    findField_->installEventFilter(new FindKeys(this));
    connect(previous, &QPushButton::clicked, this, &OutputArea::findPrevious);
    connect(next, &QPushButton::clicked, this, &OutputArea::findNext);
    connect(close, &QPushButton::clicked, this, &OutputArea::closeFind);
    // As the user types, the match grows or moves on from where it began.
    connect(findField_, &QLineEdit::textEdited, this, [this] {
        // With "12" selected, typing on to "123" must be able to match at the same place, so the
        // selection is first collapsed to its start.
        const LineView::Position start = view_->selectionStart();
        view_->setSelection(start, start);
        find(false);
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(view_, 1);
    column->addWidget(findBar_);

    // The menu's actions are listed as they stand at the next line, so the commands have to be
    // added before the view is given them.
    actions_->addCommands(this);
    view_->setMenuActions(menu()->actions());
}

QMenu* OutputArea::menu() const { return actions_->menu(); }

// Dropping the old report's CSV source comes with the new lines, so a source must be offered after
// this call; one offered before it would be cleared. AnalysisOutput keeps that order.
void OutputArea::showLines(OutputLines lines) {
    view_->setLines(std::move(lines));
    actions_->setCsvSource({});
}

void OutputArea::openFind() {
    findBar_->show();
    findField_->setFocus();
    findField_->selectAll();
}

void OutputArea::findNext() { find(false); }

void OutputArea::findPrevious() { find(true); }

// The typed text stays in the field, so findNext() and findPrevious() repeat the last search even
// with the bar closed.
void OutputArea::closeFind() {
    findBar_->hide();
    findState_->clear();
    view_->setFocus();
}

void OutputArea::find(bool backward) {
    // With nothing to look for, the command asks for the text instead of searching.
    if (findField_->text().isEmpty())
        return openFind();
    const bool found = view_->find(findField_->text(), backward);
    findState_->setText(found ? QString() : QStringLiteral("Няма съвпадение"));
}

} // namespace kavro::ui
