// "Системи..." and "Генератор..." of the "Анализ" menu: the grid, the guarantee and the stop button of
// the wheel dialog, and the generator's filters, each ending in Memo1.
#include "support/analysis_fixture.h"
#include "support/find_control.h"
#include "systems/covering_check.h"
#include "ui/dialogs/message_box.h"
#include "ui/shell/main_window.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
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

class TestSystemsWindow : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    std::unique_ptr<TForm1> window_;
    QStringList messages_;

    template <typename T> T* find(const char* name) { return findControl<T>(window_.get(), name); }
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    QToolButton* number(int n) {
        return find<QToolButton>(qPrintable(QStringLiteral("SystemNumber%1").arg(n)));
    }

    QDialog* openDialog(const char* action, const char* dialog) {
        find<QAction>(action)->trigger();
        return find<QDialog>(dialog);
    }

    // The tickets that Memo1 shows, as masks.
    std::vector<NumberMask> memoTickets() {
        std::vector<NumberMask> tickets;
        for (const QString& line : memoText(window_.get()).split(u'\n')) {
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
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
        MessageBox::setAnswerer([this](QMessageBox::Icon, const QString&, const QString& text) {
            messages_ << text;
            return QMessageBox::Ok;
        });
        window_ = std::make_unique<TForm1>(QDir(folder_.path()));
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    void wheelFromTheGrid() {
        QDialog* dialog = openDialog("SystemsAction", "SystemsDialog");
        auto* start = find<QPushButton>("SystemsStart");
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
        QCOMPARE(tickets.size(), size_t(4));
        NumberMask chosen = 0;
        for (int n : {3, 9, 14, 22, 30, 41, 49})
            chosen |= NumberMask(1) << n;
        QVERIFY(CheckCovering(tickets, chosen, 3, 3).holds());
        dialog->close();
    }

    // The grid takes no more than 30 numbers; the stop button keeps the best set found so far.
    void stopKeepsTheBest() {
        QDialog* dialog = openDialog("SystemsAction", "SystemsDialog");
        for (int n = 1; n <= 30; ++n)
            click(number(n));
        QVERIFY(!number(31)->isEnabled());
        click(number(30));
        QVERIFY(number(31)->isEnabled());
        for (int n = 16; n <= 29; ++n)
            click(number(n)); // 1..15 stay
        find<QSpinBox>("GuaranteeBox")->setValue(4);
        find<QSpinBox>("DrawnBox")->setValue(4);
        find<QSpinBox>("SecondsBox")->setValue(600);
        click(find<QPushButton>("SystemsStart"));
        QTRY_VERIFY(find<QLabel>("SystemsStatus")->text().startsWith(QStringLiteral("Най-малко до момента")));
        click(find<QPushButton>("SystemsStop"));
        QTRY_VERIFY(memoText(window_.get()).contains(QStringLiteral("# Гаранция: 4 ако 4 от 15 числа")));
        QVERIFY(CheckCovering(memoTickets(), ((NumberMask(1) << 15) - 1) << 1, 4, 4).holds());
        dialog->close();
    }

    void generatorWithFilters() {
        QDialog* dialog = openDialog("GeneratorAction", "GeneratorDialog");
        find<QSpinBox>("GeneratorCount")->setValue(3);
        find<QLineEdit>("GeneratorInclude")->setText("1, 2, 3, 4, 5");
        find<QLineEdit>("GeneratorSum")->setText("0-20");
        click(find<QPushButton>("GeneratorStart"));
        QCOMPARE(messages_.takeLast(), QStringLiteral("Никой фиш не минава филтрите."));
        find<QLineEdit>("GeneratorSum")->setText("x");
        click(find<QPushButton>("GeneratorStart"));
        QCOMPARE(messages_.takeLast(), QStringLiteral("„x“ не е обхват от-до."));
        // 1..5 and one of the other 44 numbers, of which 22 are even.
        find<QLineEdit>("GeneratorSum")->clear();
        find<QLineEdit>("GeneratorOdd")->setText("3");
        click(find<QPushButton>("GeneratorStart"));
        QTRY_VERIFY(dialog->isHidden());
        const QString text = memoText(window_.get());
        QVERIFY2(text.contains(QStringLiteral("# Минават филтрите: 22 от 13983816 комбинации (0.00%)")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("1 към 13983816")));
        const std::vector<NumberMask> tickets = memoTickets();
        QCOMPARE(tickets.size(), size_t(3));
        for (NumberMask ticket : tickets)
            QCOMPARE(ticket & 0b111110, NumberMask(0b111110));
    }
};

QTEST_MAIN(TestSystemsWindow)
#include "test_systems_window.moc"
