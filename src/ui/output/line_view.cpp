// SPDX-License-Identifier: GPL-3.0-or-later
// Only the lines in sight are turned into strings and drawn; the scroll bars count lines and the
// widest line's characters, so nothing is laid out ahead. This file holds the text, the selection and
// the search; line_view_paint.cpp the layout and painting, line_view_input.cpp the keys and the mouse.
#include "ui/output/line_view.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>

namespace kavro::ui {

LineView::LineView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    updateMetrics();
}

QString LineView::lineText(qsizetype line) const {
    if (!lead_.isEmpty()) {
        if (line == 0)
            return lead_;
        --line;
    }
    return line >= 0 && line < lines_.size() ? lines_.line(line) : QString();
}

QString LineView::text() const {
    if (lead_.isEmpty())
        return lines_.text();
    return lines_.isEmpty() ? lead_ : lead_ + u'\n' + lines_.text();
}

void LineView::setLines(OutputLines lines) {
    lines_ = std::move(lines);
    lead_.clear();
    textChanged();
}

void LineView::appendLine(const QString& line) {
    lines_.append(line);
    updateScrollBars();
    viewport()->update();
}

void LineView::setLeadLine(const QString& line) {
    lead_ = line;
    textChanged();
}

void LineView::textChanged() {
    anchor_ = cursor_ = Position{};
    wantedColumn_ = -1;
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

QString LineView::selectedText() const {
    const Position from = std::min(anchor_, cursor_);
    const Position to = std::max(anchor_, cursor_);
    if (from == to)
        return {};
    const qsizetype last = lineCount() - 1;
    if (from == Position{} && to == Position{last, lineLength(last)})
        return text();
    QString selected;
    for (qsizetype line = from.line; line <= to.line; ++line) {
        const QString whole = lineText(line);
        const qsizetype begin = line == from.line ? from.column : 0;
        const qsizetype end = line == to.line ? to.column : whole.size();
        selected += QStringView(whole).sliced(begin, end - begin);
        if (line != to.line)
            selected += u'\n';
    }
    return selected;
}

void LineView::setSelection(Position anchor, Position cursor) {
    anchor_ = anchor;
    moveCursor(cursor, true);
}

void LineView::selectAll() {
    if (lineCount() == 0)
        return;
    const qsizetype last = lineCount() - 1;
    anchor_ = Position{};
    cursor_ = Position{last, lineLength(last)};
    viewport()->update();
    offerSelection();
}

void LineView::copy() {
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

// A mouse selection is offered to the other programs' middle click, where the desktop has that.
void LineView::offerSelection() const {
    QClipboard* clipboard = QApplication::clipboard();
    if (hasSelection() && clipboard->supportsSelection())
        clipboard->setText(selectedText(), QClipboard::Selection);
}

bool LineView::find(const QString& text, bool backward) {
    const qsizetype count = lineCount();
    if (text.isEmpty() || count == 0)
        return false;
    const Position start = backward ? std::min(anchor_, cursor_) : std::max(anchor_, cursor_);
    // Every line once, then the start line again from its other end: round the end once.
    for (qsizetype step = 0; step <= count; ++step) {
        const qsizetype line =
            backward ? (start.line - step % count + count) % count : (start.line + step) % count;
        const QString whole = lineText(line);
        qsizetype at = -1;
        if (!backward) {
            at = whole.indexOf(text, step == 0 ? start.column : 0, Qt::CaseInsensitive);
        } else if (step != 0 || start.column > 0) {
            at = whole.lastIndexOf(text, step == 0 ? start.column - 1 : -1, Qt::CaseInsensitive);
        }
        if (at >= 0) {
            setSelection(Position{line, at}, Position{line, at + text.size()});
            verticalScrollBar()->setValue(int(line) - visibleLines() / 2);
            return true;
        }
    }
    return false;
}

} // namespace kavro::ui
