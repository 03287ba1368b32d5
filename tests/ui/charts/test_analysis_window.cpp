// SPDX-License-Identifier: GPL-3.0-or-later
// The "Анализ" menu of the main window on the small archive of analysis_fixture.h: every item runs,
// the two panels check a ticket and find shared numbers, and the analyses are saved as CSV.
#include "support/analysis_window_fixture.h"
#include "ui/dialogs/message_box.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kavro;
using namespace kavro::test;

class TestAnalysisWindow : public QObject, protected AnalysisWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { openWindow(); }

    void menuItemsWriteTheirLines_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("start");
        QTest::newRow("recent, N asked")
            << "RecentAction"
            << "Числата от 6/49 в последните 2 от 5 тегления\n\nЧисло  Последни  Всички\n"
               "    1         2       5";
        QTest::newRow("overdue") << "OverdueAction"
                                 << "Изоставане на числата от 6/49 (5 тегления)";
        QTest::newRow("pairs") << "PairsAction"
                               << "Двойки числа в 6/49 (5 тегления)\n\nЧисло  Число  Пъти\n"
                                  "    1      2     4";
        QTest::newRow("triplets") << "TripletsAction"
                                  << "Най-честите 20 тройки числа в 6/49";
        QTest::newRow("odds") << "OddsAction"
                              << "Шансове и печалби в 6/49: 13983816 комбинации\n\n"
                                 "Познати  Комбинации   Шанс 1 към  Печалба\n"
                                 "      6           1  13983816,00       да";
        QTest::newRow("fairness") << "FairnessAction"
                                  << "Честни ли са тегленията? 6/49 (5 тегления)";
        QTest::newRow("patterns") << "PatternsAction"
                                  << "Разпределения в 6/49 (5 тегления)\n\nНечетни числа в тегленето\n"
                                     "Брой  Тегления  Очаквано\n   0         0      0,05";
    }

    void menuItemsWriteTheirLines() {
        QFETCH(QString, action);
        QFETCH(QString, start);
        trigger(qPrintable(action));
        QVERIFY2(output().startsWith(start), qPrintable(output()));
    }

    void ticketPanel_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file"); // a file's text; empty: the typed ticket is checked
        QTest::addColumn<QString>("contains");
        QTest::newRow("typed") << "1 2 3 4 5 7"
                               << ""
                               << "Фиш 1: 1,2,3,4,5,7\nПознати  Тегления\n      3         1";
        QTest::newRow("bad number") << "1 2 3 4 5 77"
                                    << ""
                                    << "Грешка: 77 не е от 1 до 49";
        QTest::newRow("file") << ""
                              << "1 2 3 4 5 6\n1 2 3 10 11 12\n"
                              << "Фиш 2: 1,2,3,10,11,12";
        QTest::newRow("bad file") << ""
                                  << "1 2 3\n"
                                  << "ред 1: фишът трябва да има от 6 до 12";
    }

    void ticketPanel() {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        QFETCH(QString, contains);
        trigger("CheckTicketAction");
        QVERIFY(find<QWidget>("TicketPanel")->isVisible());
        if (file.isEmpty()) {
            find<QLineEdit>("TicketNumbers")->setText(typed);
            click("TicketCheckButton");
        } else {
            fileAnswer_ = folder_.filePath(QStringLiteral("tickets.txt"));
            writeFile(folder_.path(), QStringLiteral("tickets.txt"), file.toUtf8());
            click("TicketFileButton");
        }
        QVERIFY2(output().contains(contains), qPrintable(output()));
    }

    void ticketPanelCancelledFileKeepsTheOutput() {
        fileAnswer_.clear();
        const QString before = output();
        click("TicketFileButton");
        QCOMPARE(output(), before);
        click("TicketPanelClose");
        QVERIFY(find<QWidget>("TicketPanel")->isHidden());
    }

    // A file whose check would write more lines than the window shows without asking: "No" shows the
    // totals over all tickets in place of the long report, and the whole check can be saved as CSV.
    void longTicketCheckAsksFirst() {
        QStringList asked;
        ui::MessageBox::setAnswerer([&](QMessageBox::Icon, const QString&, const QString& text) {
            asked << text;
            return QMessageBox::No;
        });
        const auto answerNoMore = qScopeGuard([] { ui::MessageBox::setAnswerer({}); });
        QByteArray tickets;
        for (int i = 0; i < 8000; ++i) // 13 lines each on the small archive
            tickets += "1 2 3 4 5 6\n";
        writeFile(folder_.path(), QStringLiteral("many.txt"), tickets);
        fileAnswer_ = folder_.filePath(QStringLiteral("many.txt"));
        trigger("CheckTicketAction");
        click("TicketFileButton");
        QCOMPARE(asked.size(), 1);
        QVERIFY2(asked.first().contains(QStringLiteral("104008 реда")), qPrintable(asked.first()));
        // Declined, the list is left out and the totals shown.
        const QStringList shown = output().split(u'\n');
        QVERIFY2(shown.size() < 20, qPrintable(output()));
        QVERIFY2(output().startsWith(QStringLiteral("Проверка на фишове в 6/49 (")) &&
                     output().contains(QStringLiteral("\nОбщо за 8000 фиша\nПознати  Тегления\n")) &&
                     !output().contains(QStringLiteral("Фиш 1:")),
                 qPrintable(output()));

        QTemporaryDir out;
        saveAnswer_ = out.filePath(QStringLiteral("проверка.csv"));
        const auto noSave = qScopeGuard([this] { saveAnswer_.clear(); });
        QAction* saveCsv = find<QAction>("SaveCsvItem");
        QVERIFY(saveCsv->isEnabled());
        saveCsv->trigger();
        const QList<QByteArray> rows = readFile(out.path(), QStringLiteral("проверка.csv")).split('\n');
        QCOMPARE(rows.first(), QByteArray("\xEF\xBB\xBFticket;slot;year;draw;drawing;hits;date"));
        QVERIFY(rows.size() > 8000);
    }

    // An analysis with a table can be saved as CSV from the window, for a spreadsheet: a byte-order mark,
    // semicolons, decimal commas in quotes; other output cannot.
    void analysesAreSavedAsCsv_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("header"); // the CSV's first line; empty: no CSV offered
        QTest::addColumn<QByteArray>("second"); // its second line, where it does not hang on the archive
        QTest::newRow("recent") << "RecentAction" << QByteArray("number;count") << QByteArray();
        QTest::newRow("overdue") << "OverdueAction" << QByteArray("number;since;longest;drawn")
                                 << QByteArray();
        QTest::newRow("pairs") << "PairsAction" << QByteArray("a;b;count") << QByteArray();
        QTest::newRow("triplets") << "TripletsAction" << QByteArray("a;b;c;count") << QByteArray();
        QTest::newRow("odds") << "OddsAction" << QByteArray("hits;ways;one_in")
                              << QByteArray("6;1;\"13983816,00\"");
        QTest::newRow("fairness") << "FairnessAction" << QByteArray("from;to;drawings;statistic;df;p_value")
                                  << QByteArray();
        QTest::newRow("patterns") << "PatternsAction" << QByteArray("pattern;value;observed;expected")
                                  << QByteArray();
        QTest::newRow("a report of the original menu") << "N9" << QByteArray() << QByteArray();
    }

    void analysesAreSavedAsCsv() {
        QFETCH(QString, action);
        QFETCH(QByteArray, header);
        QFETCH(QByteArray, second);
        click("ToolButton1");
        trigger(qPrintable(action));
        QAction* saveCsv = find<QAction>("SaveCsvItem");
        QCOMPARE(saveCsv->isEnabled(), !header.isEmpty());
        if (header.isEmpty())
            return;
        QTemporaryDir out;
        saveAnswer_ = out.filePath(QStringLiteral("анализ.csv"));
        const auto noSave = qScopeGuard([this] { saveAnswer_.clear(); });
        saveCsv->trigger();
        const QByteArray saved = readFile(out.path(), QStringLiteral("анализ.csv"));
        const QList<QByteArray> rows = saved.split('\n');
        QCOMPARE(rows.first(), "\xEF\xBB\xBF" + header);
        if (!second.isEmpty())
            QCOMPARE(rows[1], second);
        // No number keeps its decimal point.
        QVERIFY2(!QRegularExpression(QStringLiteral("\\d\\.\\d")).match(QString::fromUtf8(saved)).hasMatch(),
                 saved.left(400).constData());
    }

    // Every window the menus open fits its screen when it opens, and can shrink to fit a 1000-pixel-high
    // screen at a scale of 2 (500 pixels of the window's own, less its frame and the desktop's panels),
    // its buttons still in reach; the status bar's panels hold their texts whole.
    void windowsFitSmallAndScaledScreens_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("window");
        QTest::newRow("systems") << "SystemsAction"
                                 << "SystemsDialog";
        QTest::newRow("generator") << "GeneratorAction"
                                   << "GeneratorDialog";
        QTest::newRow("my tickets") << "MyTicketsAction"
                                    << "MyTicketsDialog";
        QTest::newRow("chart") << "ChartAction"
                               << "ChartWindow";
        QTest::newRow("manual") << "ManualAction"
                                << "HelpWindow";
    }
    void windowsFitSmallAndScaledScreens() {
        QFETCH(QString, action);
        QFETCH(QString, window);
        QTimer::singleShot(0, [&] { // a modal dialog is looked at from its own event loop
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        trigger(qPrintable(action));
        QWidget* opened = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == window && top->isVisible())
                opened = top;
        if (!opened)
            opened = window_->findChild<QWidget*>(window);
        QVERIFY2(opened, qPrintable(window));
        const QSize room = opened->screen()->availableGeometry().size();
        QVERIFY2(opened->width() <= room.width() && opened->height() <= room.height(),
                 qPrintable(QStringLiteral("%1×%2").arg(opened->width()).arg(opened->height())));
        const QSize smallest = opened->minimumSizeHint().expandedTo(opened->minimumSize());
        QVERIFY2(smallest.height() <= 500 - 48 && smallest.width() <= 960 - 16,
                 qPrintable(QStringLiteral("%1×%2").arg(smallest.width()).arg(smallest.height())));
        opened->close();

        for (int panel = 0; panel < 5; ++panel) {
            const auto* label = find<QLabel>(qPrintable(QStringLiteral("StatusPanel%1").arg(panel)));
            QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->contentsRect().width(),
                     qPrintable(label->text()));
        }
    }

    void sharedPanel() {
        trigger("SharedAction");
        QVERIFY(find<QWidget>("SharedPanel")->isVisible());
        auto* count = find<QSpinBox>("SharedCount");
        QCOMPARE(count->minimum(), 4);
        QCOMPARE(count->maximum(), 6);
        count->setValue(6);
        click("SharedSearchButton");
        QVERIFY2(output().startsWith("Тегления с поне 6 общи числа в 6/49"), qPrintable(output()));
        QVERIFY(output().endsWith("намерени 1 двойка"));
    }

    void strategyPanel_data() {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("contains");
        QTest::newRow("fixed") << 0 << "1 2 3 4 5 6" << 0
                               << "Проверка на стратегия в 6/49: един и същ фиш 1,2,3,4,5,6\n"
                                  "Изиграни тегления: 4,";
        QTest::newRow("hot, last 2") << 1 << "1" << 2 << "Изиграни тегления: 2,";
        QTest::newRow("repeat ignores the value") << 4 << "x" << 0 << "числата от предишното теглене";
        QTest::newRow("cold without a count")
            << 2 << "" << 0 << "Грешка: броят на предишните тегления трябва да е цяло число";
        QTest::newRow("fixed, a bad number") << 0 << "1 2 3 4 5 77" << 0 << "Грешка: 77 не е от 1 до 49";
    }

    void strategyPanel() {
        QFETCH(int, rule);
        QFETCH(QString, value);
        QFETCH(int, last);
        QFETCH(QString, contains);
        trigger("StrategyAction");
        QVERIFY(find<QWidget>("StrategyPanel")->isVisible());
        find<QComboBox>("StrategyRule")->setCurrentIndex(rule);
        QCOMPARE(find<QLineEdit>("StrategyValue")->isEnabled(), rule < 3);
        find<QLineEdit>("StrategyValue")->setText(value);
        find<QSpinBox>("StrategyLast")->setValue(last);
        click("StrategyButton");
        QVERIFY2(output().contains(contains), qPrintable(output()));
    }

    // A chance report stays in the output area after a game switch, named as the other game's.
    void gameSwitchNamesTheChanceReportsGame() {
        click("ToolButton1");
        trigger("FairnessAction");
        click("ToolButton3");
        QVERIFY2(output().startsWith("Отчетът по-долу е за 6/49, а избраната игра е 5/35\n"
                                     "Честни ли са тегленията? 6/49"),
                 qPrintable(output()));
        click("ToolButton1");
    }
};

QTEST_MAIN(TestAnalysisWindow)
#include "test_analysis_window.moc"
