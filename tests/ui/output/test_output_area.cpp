// SPDX-License-Identifier: GPL-3.0-or-later
// The output area as the user works it: lines held once and shown alike however they were made,
// selection by keys and mouse, copy, find with its bar, scrolling both ways and the context menu.
#include "base/line_writer.h"
#include "support/find_control.h"
#include "ui/output/line_view.h"
#include "ui/output/output_area.h"
#include "ui/output/output_lines.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using namespace kavro;
using namespace kavro::test;
using kavro::ui::LineView;
using kavro::ui::OutputArea;
using kavro::ui::OutputLines;

namespace {

const QStringList Sample = {QStringLiteral("първи ред"), QStringLiteral("втори"), QString(),
                            QStringLiteral("четвърти ред дълъг"), QStringLiteral("Ред 5")};

// Each line is "ред " and a number padded to six places, so ten characters for any count used
// here; the widest() check relies on that. It is passed as a function, so the same report can be
// collected as strings or written straight into OutputLines.
void writeNumbered(LineWriter& out, int count) {
    for (int i = 0; i < count; ++i) {
        out.text(QStringLiteral("ред "));
        out.decimal(quint32(i), 6);
        out.endLine();
    }
}

} // namespace

// Every test function, and every data row, gets its own window showing Sample, so selection,
// scroll position and find bar state do not carry over from one to the next.
class TestOutputArea : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> window_;
    // Both pointers are borrowed: the widgets belong to window_ through Qt's parent chain and die
    // with it in cleanup(), so they are valid only between init() and cleanup().
    OutputArea* area_ = nullptr;
    LineView* view_ = nullptr;

    QString text() const { return memoText(window_.get()); }
    // Typed text beyond Latin-1, as an input method commits it.
    static void type(QWidget* field, const QString& typed) {
        // The event is sent, not posted, so the field has taken the text by the time type()
        // returns and the caller can check the result at once.
        QInputMethodEvent event;
        event.setCommitString(typed);
        QApplication::sendEvent(field, &event);
    }
    // The middle of the character at `column` of `line`, in the view's viewport.
    QPoint at(qsizetype line, qsizetype column) const {
        // Mirrors the view's own layout: a left margin of 4 pixels, a horizontal scroll bar that
        // counts pixels, a vertical one that counts lines, and rows one font height tall. If the
        // view's painting changes, this must change with it.
        const QFontMetrics metrics(view_->font());
        const QString whole = view_->lineText(line);
        const int x =
            4 + metrics.horizontalAdvance(whole.left(column)) - view_->horizontalScrollBar()->value();
        const int row = int(line - view_->verticalScrollBar()->value());
        // Horizontally the point is one pixel past the character's left edge, so a press puts the
        // caret before that character: at(0, 6) in "първи ред" is just before "ред".
        return QPoint(x + 1, row * metrics.height() + metrics.height() / 2);
    }

private slots:
    void init() {
        window_ = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window_.get());
        area_ = new OutputArea(window_.get(), window_.get());
        column->addWidget(area_);
        view_ = area_->view();
        view_->setLines(Sample);
        window_->resize(400, 300);
        window_->show();
        window_->activateWindow();
        // Key and focus checks need an active window; without this wait hasFocus() could still be
        // false when a test begins.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        view_->setFocus();
    }
    void cleanup() { window_.reset(); }

    void linesFromAWriterMatchLinesFromStrings() {
        // Past several of the writer's chunks, and an empty report.
        for (int count : {0, 1, 9000}) {
            // The plain strings are the reference; the lines kept by a writer and those built from
            // a string list must both agree with them in count, content and joined text.
            const QStringList strings = collectLines(writeNumbered, count);
            const OutputLines written = ui::writtenLines(writeNumbered, count);
            const OutputLines given(strings);
            QCOMPARE(written.size(), strings.size());
            QCOMPARE(given.size(), strings.size());
            for (qsizetype i = 0; i < strings.size(); ++i)
                QCOMPARE(written.line(i), strings[i]);
            QCOMPARE(written.text(), strings.join(u'\n'));
            QCOMPARE(given.text(), strings.join(u'\n'));
            // "ред " is 4 characters and the number 6, hence 10; an empty report has no widest
            // line and gives 0.
            QCOMPARE(written.widest(), count ? 10 : 0);
        }
        QCOMPARE(OutputLines(Sample).widest(), Sample[3].size());
    }

    void keysMoveAndSelect_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("selected");
        QTest::newRow("Shift+End") << QStringList{"Shift+End"} << "първи ред";
        QTest::newRow("Shift+Down takes the line break") << QStringList{"Shift+Down"} << "първи ред\n";
        QTest::newRow("inside a line")
            << QStringList{"Right", "Right", "Shift+Right", "Shift+Right", "Shift+Right"} << "рви";
        QTest::newRow("up over an empty line keeps the column")
            << QStringList{"Ctrl+End", "Up", "End", "Shift+Up", "Shift+Up"} << "\n\nчетвърти ред дълъг";
        QTest::newRow("left over a line start")
            << QStringList{"Down", "Down", "Down", "Shift+Left", "Shift+Left"} << "\n\n";
        QTest::newRow("right over a line end") << QStringList{"End", "Shift+Right", "Shift+Right"} << "\nв";
        QTest::newRow("nothing before the start") << QStringList{"Shift+Left", "Shift+Up"} << "";
        QTest::newRow("a move drops the selection") << QStringList{"Shift+End", "Down"} << "";
        QTest::newRow("down to the end") << QStringList{"Shift+Ctrl+End"} << Sample.join(u'\n');
        QTest::newRow("select all") << QStringList{"Down", "Ctrl+A"} << Sample.join(u'\n');
        QTest::newRow("back from the end") << QStringList{"Ctrl+End", "Shift+Home"} << "Ред 5";
    }

    void keysMoveAndSelect() {
        QFETCH(QStringList, keys);
        for (const QString& key : keys)
            QTest::keySequence(view_, QKeySequence(key));
        QTEST(view_->selectedText(), "selected");
        // Emptied first, so text left by an earlier row cannot make the comparison pass.
        QApplication::clipboard()->clear();
        QTest::keySequence(view_, QKeySequence::Copy);
        // With a selection Ctrl+C copies it; without one, the window's "Копирай всичко" copies all.
        QFETCH(QString, selected);
        QCOMPARE(QApplication::clipboard()->text(), selected.isEmpty() ? text() : selected);
    }

    void mouseSelectsAcrossLinesAndWords() {
        QTest::mousePress(view_->viewport(), Qt::LeftButton, {}, at(0, 6));
        QTest::mouseMove(view_->viewport(), at(3, 8));
        QTest::mouseRelease(view_->viewport(), Qt::LeftButton, {}, at(3, 8));
        QCOMPARE(view_->selectedText(), QStringLiteral("ред\nвтори\n\nчетвърти"));

        QTest::mouseClick(view_->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(1, 2));
        QCOMPARE(view_->selectedText(), QStringLiteral("ред\nвт"));

        QTest::mouseDClick(view_->viewport(), Qt::LeftButton, {}, at(3, 10));
        QCOMPARE(view_->selectedText(), QStringLiteral("ред"));
        QTest::keySequence(view_, QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ред"));

        QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, at(4, 0));
        QVERIFY(!view_->hasSelection());
    }

    void findSelectsEachMatchInTurn() {
        auto* field = findControl<QLineEdit>(window_.get(), "FindField");
        auto* state = findControl<QLabel>(window_.get(), "FindState");
        QVERIFY(!field->isVisible());
        QTest::keySequence(view_, QKeySequence::Find);
        QVERIFY(field->isVisible() && field->hasFocus());

        type(field, QStringLiteral("РЕД")); // case does not matter
        // Reads the view afresh at each call, so one lambda serves after every key press.
        const auto match = [&] { return std::pair(view_->selectionStart().line, view_->selectedText()); };
        QCOMPARE(match(), std::pair(qsizetype(0), QStringLiteral("ред")));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(match(), std::pair(qsizetype(3), QStringLiteral("ред")));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(match(), std::pair(qsizetype(4), QStringLiteral("Ред")));
        QTest::keyClick(field, Qt::Key_Return); // round the end
        QCOMPARE(match().first, 0);
        QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier); // and back over it
        QCOMPARE(match().first, 4);
        QTest::keySequence(field, QKeySequence::FindPrevious);
        QCOMPARE(match().first, 3);
        QVERIFY(state->text().isEmpty());

        // The letter is added to what is already in the field, making "РЕДx", which no line holds.
        QTest::keyClicks(field, QStringLiteral("x"));
        QCOMPARE(state->text(), QStringLiteral("Няма съвпадение"));
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!field->isVisible());
        QVERIFY(view_->hasFocus());
    }

    // A match far down comes to the middle of the view, with the lines around it in sight.
    void findShowsTheMatchInTheMiddle() {
        view_->setLines(ui::writtenLines(writeNumbered, 2000));
        QTest::keySequence(view_, QKeySequence::Find);
        type(findControl<QLineEdit>(window_.get(), "FindField"), QStringLiteral(" 1500"));
        QCOMPARE(view_->selectionStart().line, 1500);
        const int shown = view_->viewport()->height() / QFontMetrics(view_->font()).height();
        // With only a few rows in sight the middle would hardly differ from an edge, and the check
        // below would prove little.
        QVERIFY(shown > 4);
        const int middle = view_->verticalScrollBar()->value() + shown / 2;
        // One line of slack covers the rounding of the halved height.
        QVERIFY2(std::abs(middle - 1500) <= 1, qPrintable(QString::number(middle)));
    }

    // A printed line wider than the page goes on over the next lines, after a blank where there is one.
    void printWrapsLongLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("columns"); // the page's width in characters
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("fits") << "ред 1" << 10 << QStringList{"ред 1"};
        QTest::newRow("empty") << "" << 10 << QStringList{""};
        // The tenth character is the blank itself; it stays at the end of the first piece, so the
        // pieces joined give the line back.
        QTest::newRow("at a blank") << "1234 6789 abcd" << 10 << QStringList{"1234 6789 ", "abcd"};
        QTest::newRow("no blank") << "1234567890abcdefghij12" << 10
                                  << QStringList{"1234567890", "abcdefghij", "12"};
        // Breaking after the blank would leave a piece of two characters, so the line is cut at
        // the full width instead.
        QTest::newRow("a blank too early") << "1 34567890abcd" << 10 << QStringList{"1 34567890", "abcd"};
    }

    void printWrapsLongLines() {
        QFETCH(QString, line);
        QFETCH(int, columns);
        QFETCH(QStringList, pieces);
        QFont fixed(QStringLiteral("DejaVu Sans Mono"));
        fixed.setStyleHint(QFont::Monospace);
        const QFontMetrics metrics(fixed);
        // The width is measured as that many zeros, which equals a count of characters only in a
        // fixed-width font.
        QCOMPARE(LineView::wrapped(line, metrics, metrics.horizontalAdvance(QString(columns, u'0'))), pieces);
    }

    void longOutputScrollsBothWays() {
        view_->setLines(ui::writtenLines(writeNumbered, 20000));
        view_->appendLine(QString(300, u'ж'));
        QScrollBar* vertical = view_->verticalScrollBar();
        QScrollBar* horizontal = view_->horizontalScrollBar();
        // Appending a line does not scroll the view down to it.
        QCOMPARE(vertical->value(), 0);
        // There are 20001 lines, and the maximum is less by about the rows in sight, so the bounds
        // hold for any window showing fewer than a hundred.
        QVERIFY(vertical->maximum() > 19900 && vertical->maximum() < 20001);
        QVERIFY(horizontal->maximum() > 0); // no wrapping: the long line scrolls
        QCOMPARE(view_->lineText(20000), QString(300, u'ж'));

        QTest::keyClick(view_, Qt::Key_PageDown);
        QVERIFY(vertical->value() > 0);
        const int paged = vertical->value();
        // An angle of -120 is one notch of the wheel towards the user.
        QWheelEvent wheel(QPointF(10, 10), view_->mapToGlobal(QPointF(10, 10)), {}, QPoint(0, -120),
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view_->viewport(), &wheel);
        QVERIFY(vertical->value() > paged);

        // The last line is the one of 300 characters, so going to its end must scroll fully right
        // as well as down.
        QTest::keyClick(view_, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(vertical->value(), vertical->maximum());
        QCOMPARE(horizontal->value(), horizontal->maximum());
        QTest::keyClick(view_, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(vertical->value(), 0);
        QCOMPARE(horizontal->value(), 0);
    }

    void contextMenuIsInBulgarian() {
        QTest::keySequence(view_, QKeySequence(QStringLiteral("Shift+End")));
        QStringList items;
        // The menu runs its own event loop inside sendEvent() below, so the timer has to be set
        // beforehand; it fires in that loop, reads the items and closes the menu, which lets
        // sendEvent() return.
        QTimer::singleShot(0, this, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* action : menu->actions()) {
                if (!action->isSeparator())
                    items << QString(action->text()).remove(u'&') + (action->isEnabled() ? "" : " (off)");
            }
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, at(0, 1), view_->viewport()->mapToGlobal(at(0, 1)));
        QApplication::sendEvent(view_->viewport(), &event);
        // "Копирай" is enabled only because Shift+End made a selection first; access key marks are
        // stripped and disabled items carry " (off)".
        const QStringList expected = {
            "Копирай",  "Избери всичко", "Копирай всичко", "Запиши като текст...", "Запиши като CSV... (off)",
            "Печат...", "Търси...",      "Търси следващо", "Търси предишно"};
        QCOMPARE(items, expected);
    }
};

QTEST_MAIN(TestOutputArea)

#include "test_output_area.moc"
