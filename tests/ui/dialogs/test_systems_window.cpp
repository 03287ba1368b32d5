// SPDX-License-Identifier: GPL-3.0-or-later
// "Системи..." and "Генератор..." of the "Анализ" menu: the grid, the guarantee and the stop button of
// the wheel dialog, its result with the check of its guarantee and its saved text, and the
// generator's filters, each ending in Memo1.
#include "support/analysis_fixture.h"
#include "support/find_control.h"
#include "systems/covering_check.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_box.h"
#include "ui/shell/main_window.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace kavro;
using namespace kavro::test;
using kavro::ui::MessageBox;
using kavro::ui::TForm1;

// Drives the wheel and generator dialogs by object name, in one main window that initTestCase
// builds over a temporary archive. Each test triggers a menu action, sets controls and clicks,
// then polls with the QTRY macros where a result may come after the click returns. What reaches
// Memo1 is read back as bit masks, and CheckCovering tests the wheels' guarantee from the tickets
// themselves, not from the text that claims it. The window, its folder and the collected messages
// are shared by the tests, so Memo1 can still hold an earlier test's report when the next one
// starts.
class TestSystemsWindow : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // Declared after folder_, so it is destroyed first and the folder still exists while the
    // window goes.
    std::unique_ptr<TForm1> window_;
    // Texts of the message boxes, in order. A check takes its text out, so a later check cannot
    // pass on an old message.
    QStringList messages_;

    template <typename T> T* find(const char* name) { return findControl<T>(window_.get(), name); }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // The temporary that qPrintable points into lives until the whole expression ends, so the name
    // is valid throughout the lookup.
    QToolButton* number(int n) {
        return find<QToolButton>(qPrintable(QStringLiteral("SystemNumber%1").arg(n)));
    }

    // The dialog is looked up right after trigger(), so the action must return while the dialog is
    // still open; one that blocked until closing would hang the test here.
    QDialog* openDialog(const char* action, const char* dialog) {
        find<QAction>(action)->trigger();
        return find<QDialog>(dialog);
    }

    // The tickets that Memo1 shows, as masks.
    std::vector<NumberMask> memoTickets() {
        // Headings starting with # and empty lines are skipped; each other line is taken as
        // numbers with single blanks between them.
        std::vector<NumberMask> tickets;
        for (const QString& line : memoText(window_.get()).split(u'\n')) {
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            // Bit n stands for number n and bit 0 stays unused: the line "1 2 3 4 5 6" gives
            // 0b1111110, which is 126.
            NumberMask ticket = 0;
            for (const QString& n : line.split(u' '))
                ticket |= NumberMask(1) << n.toInt();
            tickets.push_back(ticket);
        }
        return tickets;
    }

private slots:
    void initTestCase() {
        writeAnalysisArchive(folder_.path());
        // Answers each box with OK at once, since nobody is there to press it.
        MessageBox::setAnswerer([this](QMessageBox::Icon, const QString&, const QString& text) {
            messages_ << text;
            return QMessageBox::Ok;
        });
        // The archive files are written above, before the window is given their folder.
        window_ = std::make_unique<TForm1>(QDir(folder_.path()));
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void wheelFromTheGrid() {
        QDialog* dialog = openDialog("SystemsAction", "SystemsDialog");
        auto* start = find<QPushButton>("SystemsStart");
        // Counts on the dialog opening with no number chosen, as the tests that click numbers
        // without "Изчисти" do.
        for (int n : {3, 9, 14, 22, 30, 41})
            click(number(n));
        QVERIFY(!start->isEnabled()); // six numbers are one ticket, not a wheel
        click(number(49));
        QVERIFY(start->isEnabled());
        QCOMPARE(find<QLabel>("SystemsChoice")->text(), QStringLiteral("Избрани: 7 числа"));
        find<QSpinBox>("GuaranteeBox")->setValue(3);
        find<QSpinBox>("DrawnBox")->setValue(3);
        click(start);
        // Seven numbers meet the lower bound at once.
        QTRY_VERIFY(memoText(window_.get()).contains(QStringLiteral("# Гаранция: 3 ако 3 от 7 числа")));
        const std::vector<NumberMask> tickets = memoTickets();
        // The lower bound, rounding up at each step: 5/4 gives 2, then 6*2/5 gives 3, then 7*3/6
        // gives 4 tickets.
        QCOMPARE(tickets.size(), size_t(4));
        NumberMask chosen = 0;
        // The shift starts from NumberMask(1), because a plain int has too few bits to reach 49.
        for (int n : {3, 9, 14, 22, 30, 41, 49})
            chosen |= NumberMask(1) << n;
        QVERIFY(CheckCovering(tickets, chosen, 3, 3).holds());
        dialog->close();
    }

    // "Изчисти" and "Случайни N" pick the numbers; "Спри" keeps the best set found so far and says the
    // search stopped early, the bar staying where it was.
    void stopKeepsTheBest() {
        QDialog* dialog = openDialog("SystemsAction", "SystemsDialog");
        find<QSpinBox>("SystemsRandomCount")->setValue(20);
        click(find<QPushButton>("SystemsRandom"));
        QCOMPARE(find<QLabel>("SystemsChoice")->text(), QStringLiteral("Избрани: 20 числа"));
        click(find<QPushButton>("SystemsClear"));
        QCOMPARE(find<QLabel>("SystemsChoice")->text(), QStringLiteral("Избрани: 0 числа"));
        for (int n = 1; n <= 15; ++n)
            click(number(n));
        find<QSpinBox>("GuaranteeBox")->setValue(4);
        find<QSpinBox>("DrawnBox")->setValue(4);
        // Ten minutes is far longer than the test waits, so the search ends through the stop
        // button and not by its own time limit.
        find<QSpinBox>("SecondsBox")->setValue(600);
        click(find<QPushButton>("SystemsStart"));
        // Stop only once a first set has been reported, so that there is something to keep.
        QTRY_VERIFY(find<QLabel>("SystemsStatus")->text().startsWith(QStringLiteral("Най-малко до момента")));
        click(find<QPushButton>("SystemsStop"));
        // The earlier test left a 3 of 7 heading in Memo1, so only the new report can satisfy
        // this.
        QTRY_VERIFY(memoText(window_.get()).contains(QStringLiteral("# Гаранция: 4 ако 4 от 15 числа")));
        // Numbers 1 to 15 as a mask: (1 << 15) - 1 sets bits 0..14, and the last shift moves them
        // to bits 1..15.
        QVERIFY(CheckCovering(memoTickets(), ((NumberMask(1) << 15) - 1) << 1, 4, 4).holds());
        QVERIFY(find<QLabel>("SystemsStatus")->text().startsWith(QStringLiteral("Спряно преди края")));
        QVERIFY(find<QProgressBar>("SystemsProgress")->value() < 100);
        dialog->close();
    }

    // The result in the dialog: the promise in words, the count and share, the numbered tickets; the
    // check of the guarantee; the saved text is a ticket file.
    void resultIsUsable() {
        QDialog* dialog = openDialog("SystemsAction", "SystemsDialog");
        for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})
            click(number(n));
        find<QSpinBox>("GuaranteeBox")->setValue(3);
        find<QSpinBox>("DrawnBox")->setValue(4);
        find<QSpinBox>("SecondsBox")->setValue(1);
        // Disabled before there is a result, so its becoming enabled serves below as the sign that
        // the search has ended.
        QVERIFY(!find<QPushButton>("SystemsCheck")->isEnabled());
        QVERIFY(find<QPushButton>("SystemsAddToBook")->isHidden());
        click(find<QPushButton>("SystemsStart"));
        // The search has one second; the longer limit leaves room for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(find<QPushButton>("SystemsCheck")->isEnabled(), 20000);
        const QStringList lines = find<QPlainTextEdit>("SystemsResult")->toPlainText().split(u'\n');
        QCOMPARE(lines[0], QStringLiteral("Ако 4 от изтеглените числа са сред вашите 10, поне един фиш има 3 от тях."));
        // 210 is the number of ways to choose 6 of the 10 numbers.
        QVERIFY2(lines[1].contains(QStringLiteral("% от пълната система от 210 фиша.")), qPrintable(lines[1]));
        QVERIFY2(QRegularExpression(QStringLiteral("^ *1\\.( +\\d{1,2}){6}$")).match(lines[3]).hasMatch(),
                 qPrintable(lines[3]));
        // Runs to the last line, so the text may not end in a line break, which would give an
        // empty last piece.
        for (qsizetype i = 3; i < lines.size(); ++i)
            QCOMPARE(lines[i].size(), lines[3].size()); // in columns

        click(find<QPushButton>("SystemsCheck"));
        QTRY_VERIFY(find<QPlainTextEdit>("SystemsResult")->toPlainText().contains(
            QStringLiteral("Гаранция 3 ако 4 от 10 числа: изпълнена")));

        const QString path = folder_.filePath("wheel.txt");
        // Stands in for the file picker. The lambda holds path by reference, so it is removed
        // again below before path goes out of scope.
        ui::FileDialog::setAnswerer([&](ui::FileDialog::Kind, const QString&) { return QStringList{path}; });
        click(find<QPushButton>("SystemsSaveText"));
        ui::FileDialog::setAnswerer({});
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(saved.readAll()).contains(QStringLiteral("# Гаранция: 3 ако 4 от 10 числа")));
        dialog->close();
    }

    void generatorWithFilters() {
        QDialog* dialog = openDialog("GeneratorAction", "GeneratorDialog");
        find<QSpinBox>("GeneratorCount")->setValue(3);
        find<QLineEdit>("GeneratorInclude")->setText("1, 2, 3, 4, 5");
        // 1 to 5 add up to 15 and the sixth number is at least 6, so the smallest sum is 21 and no
        // ticket fits 0-20.
        find<QLineEdit>("GeneratorSum")->setText("0-20");
        click(find<QPushButton>("GeneratorStart"));
        QCOMPARE(messages_.takeLast(), QStringLiteral("Никой фиш не минава филтрите."));
        find<QLineEdit>("GeneratorSum")->setText("x");
        click(find<QPushButton>("GeneratorStart"));
        QCOMPARE(messages_.takeLast(), QStringLiteral("„x“ не е обхват от-до."));
        // 1..5 and one of the other 44 numbers, of which 22 are even.
        find<QLineEdit>("GeneratorSum")->clear();
        // 1, 3 and 5 already make three odd numbers, so the sixth has to be even.
        find<QLineEdit>("GeneratorOdd")->setText("3");
        click(find<QPushButton>("GeneratorStart"));
        // The dialog hides itself on success, unlike after the two refusals above, where it is
        // used again.
        QTRY_VERIFY(dialog->isHidden());
        const QString text = memoText(window_.get());
        QVERIFY2(text.contains(QStringLiteral("# Минават филтрите: 22 от 13983816 комбинации (0,00%)")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("1 към 13983816")));
        const std::vector<NumberMask> tickets = memoTickets();
        QCOMPARE(tickets.size(), size_t(3));
        // 0b111110 has bits 1 to 5 set, the numbers that each ticket must include.
        for (NumberMask ticket : tickets)
            QCOMPARE(ticket & 0b111110, NumberMask(0b111110));
    }
};

QTEST_MAIN(TestSystemsWindow)
#include "test_systems_window.moc"
