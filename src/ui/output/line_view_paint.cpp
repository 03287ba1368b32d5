// SPDX-License-Identifier: GPL-3.0-or-later
// How the view sits on screen: the font's metrics, the scroll bars, where a point falls in the text, and
// the painting of the lines in sight, on screen and on paper.
#include "ui/output/line_view.h"

#include <QEvent>
#include <QFontInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScrollBar>

namespace kavro::ui {

// Maps the text to pixels and points back to text. The scroll bars hold the scroll position, the
// vertical one in lines and the horizontal one in pixels, and painting, hit testing and
// ensureVisible all read it from there. updateMetrics caches the font's sizes and must run again
// when the font changes, since the bars' ranges and the rows are computed from them. Printing uses
// none of this: it measures with the device's own metrics and breaks long lines with wrapped.
void LineView::print(QPagedPaintDevice* device) const {
    QPainter painter(device);
    // The same size on paper as on screen, whatever the printer's resolution.
    QFont printed = font();
    // QFontInfo tells the size in points even for a font set in pixels, where the font itself
    // would answer -1.
    printed.setPointSizeF(QFontInfo(font()).pointSizeF());
    painter.setFont(printed);
    const QFontMetrics metrics(printed, device);
    // At least one row, since the row number is divided by this below.
    const qsizetype perPage = std::max(1, device->height() / metrics.height());
    qsizetype row = 0;
    for (qsizetype line = 0; line < lineCount(); ++line) {
        for (const QString& piece : wrapped(lineText(line), metrics, device->width())) {
            // Rows are counted through the whole print. With 33 to a page, row 33 starts the
            // second page at the top; the first page is there from the start, and a new one is
            // begun only when a piece is waiting for it.
            if (row > 0 && row % perPage == 0)
                device->newPage();
            painter.drawText(0, int(row % perPage) * metrics.height() + metrics.ascent(), piece);
            ++row;
        }
    }
}

// Cuts pieces off the front until the rest fits. No character is dropped, so the pieces joined
// give the line again, and a single character wider than the width is kept as a piece.
QStringList LineView::wrapped(const QString& line, const QFontMetrics& metrics, int width) {
    QStringList pieces;
    QStringView rest(line);
    while (metrics.horizontalAdvance(rest.toString()) > width && rest.size() > 1) {
        // The longest start that fits, at least one character so that the loop ends.
        qsizetype low = 1, high = rest.size() - 1;
        // The middle is rounded up: with low 1 and high 2, rounding down would try 1 for good and
        // the loop would not end.
        while (low < high) {
            const qsizetype middle = (low + high + 1) / 2;
            if (metrics.horizontalAdvance(rest.first(middle).toString()) <= width)
                low = middle;
            else
                high = middle - 1;
        }
        qsizetype cut = low;
        // If 10 characters fit, a blank at index 6 cuts after 7 characters, while one at index 3
        // is too early and the cut stays at 10. The blank remains at the end of its piece.
        const qsizetype blank = rest.first(low).lastIndexOf(u' ');
        if (blank >= low / 2 && blank > 0)
            cut = blank + 1;
        pieces << rest.first(cut).toString();
        rest = rest.sliced(cut);
    }
    pieces << rest.toString();
    return pieces;
}

// Height and width are kept at 1 or more, because rows are found by dividing by lineHeight_.
void LineView::updateMetrics() {
    const QFontMetrics metrics(font());
    lineHeight_ = std::max(1, metrics.height());
    ascent_ = metrics.ascent();
    charWidth_ = std::max(1, metrics.horizontalAdvance(u'0'));
    updateScrollBars();
}

// Whole rows only: a height of 105 with lines of 20 gives 5, and the strip below is painted but
// not counted.
int LineView::visibleLines() const { return std::max(1, viewport()->height() / lineHeight_); }

void LineView::updateScrollBars() {
    const int shown = visibleLines();
    QScrollBar* vertical = verticalScrollBar();
    // The value is the first line in sight: 100 lines with 30 shown give 0 to 70, and at 70 the
    // last line is on the bottom row.
    vertical->setRange(0, int(std::max<qsizetype>(0, lineCount() - shown)));
    vertical->setPageStep(shown);
    vertical->setSingleStep(1);

    const qsizetype widest = std::max(lines_.widest(), lead_.size());
    // An estimate from the longest line's character count, so that no line has to be measured: 80
    // characters of 8 pixels make 640 + 8 + 1 = 649, and a viewport of 500 scrolls from 0 to 149.
    const qsizetype width = widest * charWidth_ + 2 * Margin + 1;
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, int(std::max<qsizetype>(0, width - viewport()->width())));
    horizontal->setPageStep(viewport()->width());
    horizontal->setSingleStep(charWidth_);
}

int LineView::columnX(const QString& line, qsizetype column) const {
    return column <= 0 ? 0 : fontMetrics().horizontalAdvance(line, int(std::min(column, line.size())));
}

LineView::Position LineView::positionAt(const QPoint& point) const {
    if (lineCount() == 0)
        return {};
    // Division rounds towards zero, so points just above the view would fall in row 0. This form
    // gives row -1 for y from -1 to -20 with lines of 20, and that is what makes a drag above the
    // edge scroll up.
    const int row = point.y() >= 0 ? point.y() / lineHeight_ : -1 - (-point.y() - 1) / lineHeight_;
    const qsizetype line = std::clamp<qsizetype>(verticalScrollBar()->value() + row, 0, lineCount() - 1);
    const QString whole = lineText(line);
    const int x = point.x() - Margin + horizontalScrollBar()->value();
    // The first column whose character's middle is right of the point.
    qsizetype low = 0;
    qsizetype high = whole.size();
    // Doubling x avoids halving the sum of the edges. With characters 8 wide, the second spans 8
    // to 16: x = 11 gives 22 against 24 and column 1, x = 13 gives 26 and column 2.
    while (low < high) {
        const qsizetype middle = (low + high) / 2;
        if (2 * x > columnX(whole, middle) + columnX(whole, middle + 1))
            low = middle + 1;
        else
            high = middle;
    }
    return {line, low};
}

// The position is taken as it is, so callers clamp it to the text first. The repaint is needed
// even without scrolling, as the selection may have changed.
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

// A selected line is drawn twice, first in the plain colour and then clipped to the selection in
// the highlight colour. Both start from the same left edge, so the characters do not shift as the
// selection grows.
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
            // Without the restore the clip would stay on and cut off the lines below.
            painter.save();
            painter.setClipRect(selected);
            painter.setPen(highlightedText);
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

void LineView::scrollContentsBy(int, int) { viewport()->update(); }

// The cursor bar is drawn only with the focus, so gaining or losing it needs a repaint.
void LineView::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void LineView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

} // namespace kavro::ui
