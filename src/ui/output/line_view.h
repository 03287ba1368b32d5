// SPDX-License-Identifier: GPL-3.0-or-later
// A read-only view of many lines in one font: it lays out and paints only the lines in sight, so a
// report of any length is shown at once. Lines are not wrapped; the view scrolls both ways. The user
// selects across lines with the mouse or Shift and the keys, and copies the selection.
#pragma once

#include "ui/output/output_lines.h"

#include <QAbstractScrollArea>
#include <QList>

class QAction;
class QFontMetrics;
class QPagedPaintDevice;

namespace kavro::ui {

class LineView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // A place in the text: a line and a column, counted in UTF-16 units of that line.
    struct Position {
        qsizetype line = 0;
        qsizetype column = 0;
        friend auto operator<=>(const Position&, const Position&) = default;
    };

    // Around the text, as a text box leaves.
    static constexpr int Margin = 4;

    explicit LineView(QWidget* parent = nullptr);

    void setLines(OutputLines lines);
    void appendLine(const QString& line);
    // A line shown above the lines, or none when empty; it is part of the text like any other.
    void setLeadLine(const QString& line);

    qsizetype lineCount() const { return lines_.size() + (lead_.isEmpty() ? 0 : 1); }
    QString lineText(qsizetype line) const;
    // The whole text, lines joined by line breaks.
    QString text() const;

    bool hasSelection() const { return anchor_ != cursor_; }
    QString selectedText() const;
    Position cursorPosition() const { return cursor_; }
    Position selectionStart() const { return std::min(anchor_, cursor_); }
    void setSelection(Position anchor, Position cursor);

public slots: // the context menu's items
    void selectAll();
    // Copies the selection to the clipboard; nothing when nothing is selected.
    void copy();

public:
    // Looks for `text` from the selection on, ignoring case, and selects it; round the end once. The
    // match's line is brought to the middle of the view, where the eye finds it with the lines around it.
    bool find(const QString& text, bool backward = false);

    // Paints the lines onto pages, as many to a page as fit; a line wider than the page goes on over the
    // next lines, so that nothing is cut off at the page's edge.
    void print(QPagedPaintDevice* device) const;
    // `line` in pieces that are each at most `width` wide: broken after a blank where one is in the
    // second half of the piece, else where the width ends. An empty line stays one empty piece.
    static QStringList wrapped(const QString& line, const QFontMetrics& metrics, int width);

    // Items the context menu shows below its own.
    void setMenuActions(const QList<QAction*>& actions) { menuActions_ = actions; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void textChanged();
    void updateMetrics();
    void updateScrollBars();
    int visibleLines() const;
    int columnX(const QString& line, qsizetype column) const;
    Position positionAt(const QPoint& point) const;
    void moveCursor(Position to, bool keepAnchor);
    void ensureVisible(Position position);
    qsizetype lineLength(qsizetype line) const { return lineText(line).size(); }
    void offerSelection() const;

    OutputLines lines_;
    QString lead_;
    Position anchor_;
    Position cursor_;
    qsizetype wantedColumn_ = -1; // of a run of up and down keys, or none
    bool selecting_ = false;
    int lineHeight_ = 1;
    int ascent_ = 0;
    int charWidth_ = 1;
    QList<QAction*> menuActions_;
};

} // namespace kavro::ui
