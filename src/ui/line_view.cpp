// Only the lines in sight are turned into strings and drawn; the scroll bars count lines and the
// widest line's characters, so nothing is laid out ahead.
#include "ui/line_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScrollBar>

namespace kavro::ui {

namespace {

// Shows read-only text, an optional lead line before the stored lines, by drawing the rows from
// the scroll position down to the bottom edge. The vertical bar counts lines and the horizontal
// one pixels. The selection is the pair anchor_ and cursor_, equal when nothing is selected;
// navigation keys, mouse and find move it through moveCursor, which also scrolls and repaints. A
// change of text, font or size must reach updateScrollBars, since painting and hit testing start
// from the bars' values.
bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

} // namespace

LineView::LineView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
    // visibleLines divides by lineHeight_, so the font is measured before any text arrives.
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

// Drops the lead line too, so a caller that wants one must call setLeadLine afterwards.
void LineView::setLines(OutputLines lines) {
    lines_ = std::move(lines);
    lead_.clear();
    textChanged();
}

// Unlike setLines this leaves selection and scroll position alone, so a reader is not thrown back
// to the top while lines arrive.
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
    // Positions in the old text could lie beyond the new one, so both ends return to the start.
    anchor_ = cursor_ = Position{};
    wantedColumn_ = -1;
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

QString LineView::selectedText() const {
    // After a selection made backwards the cursor lies before the anchor, so the ends are sorted
    // first.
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

// Neither position is clamped, so both must lie inside the text: selectedText slices the lines by
// these columns.
void LineView::setSelection(Position anchor, Position cursor) {
    anchor_ = anchor;
    moveCursor(cursor, true);
}

void LineView::selectAll() {
    if (lineCount() == 0)
        return;
    const qsizetype last = lineCount() - 1;
    // The ends are set directly, not through moveCursor, so the view does not jump to the last
    // line.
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

// Searches line by line, so a match cannot span two lines. It starts behind the selection going
// forward and before it going backward, and a hit becomes the selection, so repeated calls step
// from hit to hit.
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
            // lastIndexOf reads -1 as the end of the line, so a start at column 0 is skipped
            // above: column - 1 would search the whole line.
            at = whole.lastIndexOf(text, step == 0 ? start.column - 1 : -1, Qt::CaseInsensitive);
        }
        if (at >= 0) {
            setSelection(Position{line, at}, Position{line, at + text.size()});
            // Puts the hit halfway down the view, after the smaller scroll that setSelection made;
            // the bar clamps values beyond its range.
            verticalScrollBar()->setValue(int(line) - visibleLines() / 2);
            return true;
        }
    }
    return false;
}

void LineView::print(QPagedPaintDevice* device) const {
    QPainter painter(device);
    // The same size on paper as on screen, whatever the printer's resolution.
    QFont printed = font();
    printed.setPointSizeF(QFontInfo(font()).pointSizeF());
    painter.setFont(printed);
    // Measured for the device, so that the wrapping agrees with what is drawn at its resolution.
    const QFontMetrics metrics(printed, device);
    // At least one row, because the row counter is taken modulo this number.
    const qsizetype perPage = std::max(1, device->height() / metrics.height());
    qsizetype row = 0;
    for (qsizetype line = 0; line < lineCount(); ++line) {
        for (const QString& piece : wrapped(lineText(line), metrics, device->width())) {
            // With 50 rows to a page, row 50 opens the second page and is drawn at its top. Row 0
            // opens none, as painting begins on a page.
            if (row > 0 && row % perPage == 0)
                device->newPage();
            painter.drawText(0, int(row % perPage) * metrics.height() + metrics.ascent(), piece);
            ++row;
        }
    }
}

// The pieces joined give the line again, and each fits the width unless a single character is
// already too wide. An empty line gives one empty piece and so keeps its row on paper.
QStringList LineView::wrapped(const QString& line, const QFontMetrics& metrics, int width) {
    QStringList pieces;
    QStringView rest(line);
    while (metrics.horizontalAdvance(rest.toString()) > width && rest.size() > 1) {
        // The longest start that fits, at least one character so that the loop ends.
        qsizetype low = 1, high = rest.size() - 1;
        // high starts one short because the whole rest is known not to fit. Rounding middle up
        // lets low advance when the two are neighbours; rounded down, the loop would not end.
        while (low < high) {
            const qsizetype middle = (low + high + 1) / 2;
            if (metrics.horizontalAdvance(rest.first(middle).toString()) <= width)
                low = middle;
            else
                high = middle - 1;
        }
        qsizetype cut = low;
        // If 40 characters fit, a last blank at index 30 cuts the piece after it, at 31. One at
        // index 15 lies in the first half, so the piece is cut at 40, even inside a word.
        const qsizetype blank = rest.first(low).lastIndexOf(u' ');
        if (blank >= low / 2 && blank > 0)
            cut = blank + 1;
        pieces << rest.first(cut).toString();
        rest = rest.sliced(cut);
    }
    pieces << rest.toString();
    return pieces;
}

void LineView::updateMetrics() {
    const QFontMetrics metrics(font());
    lineHeight_ = std::max(1, metrics.height());
    ascent_ = metrics.ascent();
    charWidth_ = std::max(1, metrics.horizontalAdvance(u'0'));
    updateScrollBars();
}

// Counts whole rows, leaving out one cut off by the bottom edge.
int LineView::visibleLines() const { return std::max(1, viewport()->height() / lineHeight_); }

void LineView::updateScrollBars() {
    const int shown = visibleLines();
    QScrollBar* vertical = verticalScrollBar();
    // 100 lines with 30 shown give a range of 0 to 70; text that fits gives 0 to 0.
    vertical->setRange(0, int(std::max<qsizetype>(0, lineCount() - shown)));
    vertical->setPageStep(shown);
    vertical->setSingleStep(1);

    const qsizetype widest = std::max(lines_.widest(), lead_.size());
    // The extra pixel is for the cursor, which is one pixel wide and can stand after the last
    // character.
    const qsizetype width = widest * charWidth_ + 2 * Margin + 1;
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, int(std::max<qsizetype>(0, width - viewport()->width())));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(charWidth_);
}

// Measures the text itself instead of multiplying by charWidth_, so characters of different widths
// are placed right. A column past the end counts as the end.
int LineView::columnX(const QString& line, qsizetype column) const {
    return column <= 0 ? 0 : fontMetrics().horizontalAdvance(line, int(std::min(column, line.size())));
}

LineView::Position LineView::positionAt(const QPoint& point) const {
    if (lineCount() == 0)
        return {};
    // Rounds down above the view as well: with rows 16 high, y = -1 and y = -16 give row -1 and y
    // = -17 gives -2. Plain division would give row 0 for -1.
    const int row = point.y() >= 0 ? point.y() / lineHeight_ : -1 - (-point.y() - 1) / lineHeight_;
    const qsizetype line = std::clamp<qsizetype>(verticalScrollBar()->value() + row, 0, lineCount() - 1);
    const QString whole = lineText(line);
    const int x = point.x() - Margin + horizontalScrollBar()->value();
    // The first column whose character's middle is right of the point.
    qsizetype low = 0;
    qsizetype high = whole.size();
    while (low < high) {
        const qsizetype middle = (low + high) / 2;
        // Both sides are doubled to avoid a half: a character from 10 to 18 has its middle at 14,
        // so x = 14 lands before it and x = 15 after it.
        if (2 * x > columnX(whole, middle) + columnX(whole, middle + 1))
            low = middle + 1;
        else
            high = middle;
    }
    return {line, low};
}

void LineView::moveCursor(Position to, bool keepAnchor) {
    cursor_ = to;
    if (!keepAnchor)
        anchor_ = to;
    ensureVisible(to);
    viewport()->update();
}

void LineView::ensureVisible(Position position) {
    QScrollBar* vertical = verticalScrollBar();
    if (position.line < vertical->value())
        vertical->setValue(int(position.line));
    else if (position.line >= vertical->value() + visibleLines())
        vertical->setValue(int(position.line) - visibleLines() + 1);

    QScrollBar* horizontal = horizontalScrollBar();
    const int x = columnX(lineText(position.line), position.column) + Margin;
    if (x - Margin < horizontal->value())
        horizontal->setValue(x - Margin);
    else if (x + charWidth_ > horizontal->value() + viewport()->width())
        horizontal->setValue(x + charWidth_ - viewport()->width());
}

bool LineView::event(QEvent* event) {
    // Copy and select all are the view's own while it has the focus; with nothing selected Ctrl+C is
    // left to the window's shortcut, which copies everything.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->matches(QKeySequence::Copy) && hasSelection()) || key->matches(QKeySequence::SelectAll)) {
            // An accepted override makes Qt send the key to keyPressEvent instead of triggering a
            // shortcut.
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
    // Without lines last would be -1, and the clamp in onLine would have its bounds reversed.
    if (count == 0)
        return QAbstractScrollArea::keyPressEvent(event);
    const bool keepAnchor = event->modifiers() & Qt::ShiftModifier;
    const bool wholeText = event->modifiers() & Qt::ControlModifier;
    const qsizetype last = count - 1;
    Position to = cursor_;
    // Up and down keep to the column they started from, over shorter lines between.
    const qsizetype wanted = wantedColumn_ >= 0 ? wantedColumn_ : to.column;
    bool upOrDown = false;
    const auto onLine = [&](qsizetype line) {
        line = std::clamp<qsizetype>(line, 0, last);
        upOrDown = true;
        // From column 20, a step onto a line of 5 characters lands on 5 and the next onto one of
        // 30 lands on 20 again.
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
        // The view moves a page along with the cursor. At the top the bar stops, but the cursor
        // still goes on to the first line.
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
        to = onLine(to.line - visibleLines());
        break;
    case Qt::Key_PageDown:
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        to = onLine(to.line + visibleLines());
        break;
    case Qt::Key_Left:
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
        return QAbstractScrollArea::keyPressEvent(event);
    }
    // Any other move forgets the column, so the next up or down starts from where the cursor then
    // is.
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
    // With Shift the old anchor stays and the click extends the selection.
    moveCursor(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

void LineView::mouseMoveEvent(QMouseEvent* event) {
    // Beyond the view's edge the view scrolls on towards the pointer.
    if (selecting_ && (event->buttons() & Qt::LeftButton))
        moveCursor(positionAt(event->position().toPoint()), true);
}

void LineView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && selecting_) {
        selecting_ = false;
        // Offered at the release and not during the drag, so the selected text is built once.
        offerSelection();
    }
}

// Selects the run of word characters round the pointer; where there is none, begin and end stay
// equal and nothing is selected. selecting_ is not set here, so the offer is made at once and not
// left to the release.
void LineView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || lineCount() == 0)
        return;
    const Position at = positionAt(event->position().toPoint());
    const QString whole = lineText(at.line);
    qsizetype begin = at.column;
    qsizetype end = at.column;
    while (begin > 0 && isWordCharacter(whole[begin - 1]))
        --begin;
    while (end < whole.size() && isWordCharacter(whole[end]))
        ++end;
    setSelection(Position{at.line, begin}, Position{at.line, end});
    offerSelection();
}

void LineView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copyItem = menu.addAction(QStringLiteral("&Копирай"), this, &LineView::copy);
    copyItem->setShortcut(QKeySequence::Copy);
    copyItem->setEnabled(hasSelection());
    QAction* allItem = menu.addAction(QStringLiteral("Избери вси&чко"), this, &LineView::selectAll);
    allItem->setShortcut(QKeySequence::SelectAll);
    allItem->setEnabled(lineCount() > 0);
    if (!menuActions_.isEmpty()) {
        menu.addSeparator();
        // addActions takes no ownership, so these actions outlive the local menu.
        menu.addActions(menuActions_);
    }
    menu.exec(event->globalPos());
}

void LineView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setFont(font());
    const QPalette& colours = palette();
    const QColor text = colours.color(QPalette::Text);
    // The selection keeps its colour when the focus is in the find field.
    const QColor highlight = colours.color(QPalette::Active, QPalette::Highlight);
    const QColor highlightedText = colours.color(QPalette::Active, QPalette::HighlightedText);
    const Position from = std::min(anchor_, cursor_);
    const Position to = std::max(anchor_, cursor_);
    const int left = Margin - horizontalScrollBar()->value();
    const int height = viewport()->height();
    int y = 0;
    for (qsizetype line = verticalScrollBar()->value(); line < lineCount() && y < height;
         ++line, y += lineHeight_) {
        const QString whole = lineText(line);
        painter.setPen(text);
        painter.drawText(left, y + ascent_, whole);
        if (from != to && line >= from.line && line <= to.line) {
            const int begin = left + columnX(whole, line == from.line ? from.column : 0);
            // A selected line break shows as a selected blank.
            const int end = line == to.line ? left + columnX(whole, to.column)
                                            : left + columnX(whole, whole.size()) + charWidth_;
            const QRect selected(begin, y, end - begin, lineHeight_);
            painter.fillRect(selected, highlight);
            painter.save();
            painter.setClipRect(selected);
            painter.setPen(highlightedText);
            // The whole line is drawn again, clipped to the highlight, so its characters stand
            // exactly where the plain ones were.
            painter.drawText(left, y + ascent_, whole);
            painter.restore();
        }
        if (line == cursor_.line && hasFocus())
            painter.fillRect(QRect(left + columnX(whole, cursor_.column), y, 1, lineHeight_), text);
    }
}

void LineView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void LineView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateMetrics();
}

// paintEvent reads the bars itself, so a scroll needs a repaint and no moved contents.
void LineView::scrollContentsBy(int, int) { viewport()->update(); }

void LineView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The cursor is drawn only with the focus, so gaining or losing it needs a repaint.
    viewport()->update();
}

void LineView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

} // namespace kavro::ui
