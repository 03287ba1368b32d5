// SPDX-License-Identifier: GPL-3.0-or-later
// The keys, the mouse and the context menu: they move the cursor and the selection.
#include "ui/output/line_view.h"

#include "ui/commands/command_index.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

namespace kavro::ui {

namespace {

// Turns key presses, mouse events and the context menu into changes of one selection, held between
// anchor_ and cursor_. Each movement works out a target position and passes it to moveCursor(),
// with a flag that says whether the anchor stays, which is how Shift and dragging extend the
// selection. wantedColumn_ carries the column across a run of vertical moves, and selecting_ links
// a press to the moves and the release that follow. Once a selection is made, offerSelection()
// passes it on to the desktop.
bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

} // namespace

bool LineView::event(QEvent* event) {
    // Copy and select all are the view's own while it has the focus; with nothing selected Ctrl+C is
    // left to the window's shortcut, which copies everything.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->matches(QKeySequence::Copy) && hasSelection()) || key->matches(QKeySequence::SelectAll)) {
            // Accepting the override makes Qt send the combination as an ordinary key press
            // instead of firing a shortcut, so it arrives in keyPressEvent().
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void LineView::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    const qsizetype count = lineCount();
    // Without lines `last` would be -1 and the clamp in onLine would get an upper bound below its
    // lower one, which is undefined.
    if (count == 0)
        return QAbstractScrollArea::keyPressEvent(event);
    const bool keepAnchor = event->modifiers() & Qt::ShiftModifier;
    const bool wholeText = event->modifiers() & Qt::ControlModifier;
    const qsizetype last = count - 1;
    Position to = cursor_;
    // Up and down keep to the column they started from, over shorter lines between.
    const qsizetype wanted = wantedColumn_ >= 0 ? wantedColumn_ : to.column;
    bool upOrDown = false;
    // From column 40 onto a line of 10 characters the cursor lands at column 10, but `wanted`
    // stays 40, so a following line of 60 brings it back to 40. Targets beyond the text end on the
    // first or last line.
    const auto onLine = [&](qsizetype line) {
        line = std::clamp<qsizetype>(line, 0, last);
        upOrDown = true;
        return Position{line, std::min(wanted, lineLength(line))};
    };
    switch (event->key()) {
    case Qt::Key_Up:
        to = onLine(to.line - 1);
        break;
    case Qt::Key_Down:
        to = onLine(to.line + 1);
        break;
    case Qt::Key_PageUp:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
        to = onLine(to.line - visibleLines());
        break;
    case Qt::Key_PageDown:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        to = onLine(to.line + visibleLines());
        break;
    case Qt::Key_Left:
        // At column 0 the cursor goes to the end of the line above; at the very start of the text
        // it stays.
        if (to.column > 0)
            --to.column;
        else if (to.line > 0)
            to = Position{to.line - 1, lineLength(to.line - 1)};
        break;
    case Qt::Key_Right:
        if (to.column < lineLength(to.line))
            ++to.column;
        else if (to.line < last)
            to = Position{to.line + 1, 0};
        break;
    case Qt::Key_Home:
        to = wholeText ? Position{} : Position{to.line, 0};
        break;
    case Qt::Key_End:
        to = wholeText ? Position{last, lineLength(last)} : Position{to.line, lineLength(to.line)};
        break;
    default:
        // Keys not handled here leave before the lines below, so they change neither the selection
        // nor the wanted column.
        return QAbstractScrollArea::keyPressEvent(event);
    }
    // A sideways move, Home or End ends the vertical run, and the next one starts from the column
    // reached then.
    wantedColumn_ = upOrDown ? wanted : -1;
    moveCursor(to, keepAnchor);
    if (keepAnchor)
        offerSelection();
}

void LineView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    selecting_ = true;
    wantedColumn_ = -1;
    // A click with Shift extends the selection from the existing anchor.
    moveCursor(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void LineView::mouseMoveEvent(QMouseEvent* event) {
    // Beyond the view's edge the view scrolls on towards the pointer.
    if (selecting_ && (event->buttons() & Qt::LeftButton))
        moveCursor(positionAt(event->position().toPoint()), true);
}

void LineView::mouseReleaseEvent(QMouseEvent* event) {
    // Only a release that follows a press in this view counts. The one after a double click finds
    // selecting_ already false and does not offer the selection twice.
    if (event->button() == Qt::LeftButton && selecting_) {
        selecting_ = false;
        offerSelection();
    }
}

void LineView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || lineCount() == 0)
        return;
    const Position at = positionAt(event->position().toPoint());
    const QString whole = lineText(at.line);
    qsizetype begin = at.column;
    qsizetype end = at.column;
    // Grows both ways from the clicked column: in "abc_12 x" a double click at column 4 selects 0
    // to 6, "abc_12". With no word character on either side the selection is empty and nothing is
    // offered.
    while (begin > 0 && isWordCharacter(whole[begin - 1]))
        --begin;
    while (end < whole.size() && isWordCharacter(whole[end]))
        ++end;
    setSelection(Position{at.line, begin}, Position{at.line, end});
    offerSelection();
}

void LineView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("LineViewMenu"));
    // Copying needs a selection; the other items need only some text.
    for (QAction* item : addIndexedItems(&menu, this))
        item->setEnabled(item->objectName() == QLatin1String("CopyItem") ? hasSelection() : lineCount() > 0);
    if (!menuActions_.isEmpty()) {
        menu.addSeparator();
        // The menu shows these actions without owning them, so they survive its end.
        menu.addActions(menuActions_);
    }
    // exec() returns only when the menu has closed, so the menu can live on the stack.
    menu.exec(event->globalPos());
}

} // namespace kavro::ui
