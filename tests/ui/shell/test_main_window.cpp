// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as it opens: initial state, menus and keys, manual, start-up, panels, the year
// spinner and the game switch. Controls are found by name, as a user finds them by caption.
#include "support/main_window_fixture.h"
#include "ui/panels/spinner_box.h"
#include "ui/shell/kavro_application.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <QWheelEvent>

using namespace kavro;
using namespace kavro::test;

// Drives one real main window per test through clicks, menu triggers and key events, then compares
// captions, field texts, output lines and visibility with fixed values. Qt Test runs
// initTestCase() once, then init() and cleanup() around each test slot, so a test starts from a
// new window_ and must not count on what another one did. Calling showWindow() is a step of its
// own: it sets off the start-up work that fills the status panels and adds output lines. Tests of
// the untouched state leave it out, and the others call it first.
class TestMainWindow : public QObject, protected MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { setUpFolder(); }
    void init() { openWindow(); }
    // A failed QCOMPARE or QVERIFY returns from the test at once, but Qt Test still calls this
    // slot. Closing the window at the end of each test instead would leave it open after a
    // failure.
    void cleanup() { closeWindow(); }

    // Leaves out showWindow() on purpose. Start-up would fill the status labels, which are
    // expected to be empty here, and would move Edit14 from "8000" to "99".
    void windowOpensInItsInitialState() {
        QCOMPARE(window_->windowTitle(), QStringLiteral("KAVRO   ver. 1.2"));
        QVERIFY(!window_->windowIcon().isNull());

        // Matched by index with the selectors below: entry 0 is 6/49 on ToolButton1, the one game
        // expected to be checked at the start.
        const QStringList captions = {QStringLiteral("6/49"), QStringLiteral("6/42"), QStringLiteral("5/35")};
        const char* selectors[] = {"ToolButton1", "ToolButton2", "ToolButton3"};
        QList<QImage> pictures;
        for (int i = 0; i < 3; ++i) {
            auto* button = find<QToolButton>(selectors[i]);
            QCOMPARE(button->text(), captions[i]);
            QVERIFY(button->isCheckable() && !button->icon().isNull());
            QCOMPARE(button->isChecked(), i == 0);
            // QIcon has no comparison of its own, so each icon is drawn at size 32 and kept as a
            // QImage, which compares by content.
            pictures << button->icon().pixmap(32).toImage();
        }
        // Each game its own ball.
        QVERIFY(pictures[0] != pictures[1] && pictures[1] != pictures[2] && pictures[0] != pictures[2]);
        QCOMPARE(find<QToolButton>("ToolButton5")->text(), QStringLiteral("Търсене"));
        QCOMPARE(find<QToolButton>("ToolButton6")->text(), QStringLiteral("Опитай"));
        QVERIFY(!find<QToolButton>("ToolButton5")->icon().isNull());

        // The welcome text alone; start-up later adds a line for each archive that has records.
        QCOMPARE(output().size(), 13);
        const QString welcome = memoText(window_.get());
        // The \b arrives as Backspace, so deleting is tried as well as inserting.
        QTest::keyClicks(find<QWidget>("Memo1"), QStringLiteral("xy\b")); // read-only: typing changes nothing
        QCOMPARE(memoText(window_.get()), welcome);
        for (const char* panel : {"Panel1", "Panel2", "Panel3"})
            QVERIFY2(!shown(panel), panel);
        QVERIFY(shown("Edit6") && shown("Edit13"));
        for (int i = 0; i < 5; ++i)
            QVERIFY(window_->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i))->text().isEmpty());

        // Spinners show their positions in their fields.
        const struct {
            const char* spinner;
            const char* field;
            // The upper bound of UpDown3 is worked out from today's date, so the table does not go
            // out of date with the calendar.
            int lower, upper, position;
        } spinners[] = {{"UpDown1", "Edit7", 0, 100, 0},
                        {"UpDown2", "Edit14", 0, 15000, 8000},
                        {"UpDown3", "Edit15", 1958, latestEditableYear(QDate::currentDate().year()), 2011},
                        {"UpDown4", "Edit16", 0, 999, 1},
                        {"UpDown5", "Edit17", 1, 4, 1}};
        for (const auto& s : spinners) {
            auto* box = find<QSpinBox>(s.spinner);
            QCOMPARE(box->minimum(), s.lower);
            QCOMPARE(box->maximum(), s.upper);
            auto* field = find<QLineEdit>(s.field);
            // The position is checked through the paired field, not the spin box's value: UpDown2
            // at 8000 must read "8000" in Edit14.
            QCOMPARE(field->text(), QString::number(s.position));
        }
        // Edit7 and Edit14 to Edit17 are missing because they belong to the spinners checked above
        // and do not start empty.
        for (const char* edit : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit8", "Edit9",
                                 "Edit10", "Edit11", "Edit12", "Edit13"}) {
            auto* field = find<QLineEdit>(edit);
            QVERIFY2(field->text().isEmpty() && shown(edit), edit);
            QTest::keyClicks(field, QStringLiteral("123"));
            // The field takes two characters, so the third key is dropped.
            QCOMPARE(field->text(), QStringLiteral("12"));
            // Without clearing, the typed "12" would still be there and the paste check below
            // would pass even if pasting did nothing.
            field->clear();
            QGuiApplication::clipboard()->setText(QStringLiteral("123")); // pasted as typed
            field->paste();
            QCOMPARE(field->text(), QStringLiteral("12"));
            field->clear();
        }

        // Buttons and labels share no base class with a text() method, so the loop reads the
        // caption as the "text" property through Qt's meta-object system. A control lacking that
        // property would give an empty string and fail, as no expected caption is empty.
        const struct {
            const char* name;
            QString caption;
        } panelCaptions[] = {{"Button1", "X"},      {"Button2", "Търсене"},    {"Button3", "X"},
                             {"Button4", "Покажи"}, {"Button5", "Статистика"}, {"Button6", "X"},
                             {"Button7", "Запиши"}, {"Button8", "Изтрий"},     {"Label1", "Запис"},
                             {"Label2", "Година"},  {"Label3", "Тираж"},       {"Label4", "Теглене"},
                             {"Label5", "Числа"}};
        for (const auto& [name, caption] : panelCaptions)
            QCOMPARE(find<QWidget>(name)->property("text").toString(), caption);
    }

    // Name and caption are joined into one string, so renaming an object, changing a caption and
    // moving an item each break the comparison. The & marks are taken out here; the access keys
    // have their own test below.
    void menusHoldTheirItemsInOrder() {
        QStringList menus;
        QStringList items;
        for (QAction* menu : window_->menuBar()->actions()) {
            if (menu->objectName() == QLatin1String("OutputMenu"))
                continue; // the commands on the output's text, with their own shortcuts
            menus << menu->objectName() + u' ' + QString(menu->text()).remove(u'&');
            for (QAction* item : menu->menu()->actions()) {
                if (!item->isSeparator())
                    items << item->objectName() + u' ' + QString(item->text()).remove(u'&');
            }
        }
        QCOMPARE(menus, (QStringList{"N8 Функции", "N1 Проверка", "N4 Редактор", "AnalysisMenu Анализ",
                                     "HelpMenu Помощ", "N6 Автор"}));
        // One flat list over the menus in menu bar order, without separators. A new item has to be
        // entered at its exact place.
        QCOMPARE(items, (QStringList{"N9 Статистика на числата",
                                     "N10 Статистика на числата сортирана",
                                     "N11 Статистика Обща",
                                     "N12 Търсене на Тегления",
                                     "N13 Търсене на повтарящи се тегления",
                                     "N14 Покажи тегленията",
                                     "QuitAction Изход",
                                     "N2 Проверка на числата",
                                     "N3 Архив на стари тиражи",
                                     "N5 Редактор на архива",
                                     "GoToDrawAction Към тираж...",
                                     "ImportResultsItem Импорт на резултати...",
                                     "ExportCsvItem Експорт в CSV...",
                                     "UpdateResultsItem Обнови резултатите...",
                                     "CheckTicketAction Проверка на фиш",
                                     "RecentAction Последни тегления",
                                     "OverdueAction Изоставащи числа",
                                     "PairsAction Двойки числа",
                                     "TripletsAction Тройки числа",
                                     "SharedAction Тегления с общи числа",
                                     "OddsAction Шансове и печалби",
                                     "FairnessAction Честни ли са тегленията?",
                                     "PatternsAction Разпределения",
                                     "StrategyAction Проверка на стратегия",
                                     "ChartAction Графика",
                                     "SystemsAction Системи...",
                                     "GeneratorAction Генератор...",
                                     "MyTicketsAction Моите фишове...",
                                     "ManualAction Ръководство",
                                     "N7 за Автора"}));
        const QList<QAction*> outputItems = find<QMenu>("OutputMenu")->actions();
        QAction* goToDraw = find<QAction>("GoToDrawAction");
        QCOMPARE(goToDraw->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
        QCOMPARE(find<QAction>("QuitAction")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        QCOMPARE(find<QAction>("ManualAction")->shortcut(), QKeySequence(Qt::Key_F1));
        const QList<QAction*> shortcutItems = {goToDraw, find<QAction>("QuitAction"),
                                               find<QAction>("ManualAction")};
        // The search covers the window's whole object tree, not just the menus. An action that
        // gets a shortcut must therefore be in OutputMenu or be added to shortcutItems, otherwise
        // this loop fails and names it.
        for (QAction* item : window_->findChildren<QAction*>()) {
            if (!outputItems.contains(item) && !shortcutItems.contains(item))
                QVERIFY2(item->shortcut().isEmpty(), qPrintable(item->objectName()));
        }
    }

    // Every menu and item has an access key, none twice in one menu; Alt alone and F10 open the first
    // menu; every tool bar button says what it does.
    void everyCommandIsReachedByKeyboard() {
        // Activation, focus and popups further down need a window that is on screen.
        showWindow();
        QList<QMenu*> menus;
        QSet<QChar> barKeys;
        // OutputMenu is not skipped here, unlike in the item list test: it needs an access key of
        // its own too.
        for (QAction* menu : window_->menuBar()->actions()) {
            const QString text = menu->text();
            // The access key is the letter after the &: in "&File" amp is 0 and the key is 'f'. A
            // text with no &, or with one as its last character, fails. Letters are lowered
            // because access keys ignore case.
            const qsizetype amp = text.indexOf(u'&');
            QVERIFY2(amp >= 0 && amp + 1 < text.size(), qPrintable(text));
            QVERIFY2(!barKeys.contains(text[amp + 1].toLower()), qPrintable(text));
            barKeys << text[amp + 1].toLower();
            menus << menu->menu();
        }
        for (QMenu* menu : menus) {
            // A new set for each menu, since the same letter may serve in two different menus.
            QSet<QChar> keys;
            for (QAction* item : menu->actions()) {
                if (item->isSeparator())
                    continue;
                const QString text = item->text();
                const qsizetype amp = text.indexOf(u'&');
                QVERIFY2(amp >= 0 && amp + 1 < text.size(), qPrintable(text));
                QVERIFY2(!keys.contains(text[amp + 1].toLower()), qPrintable(text));
                keys << text[amp + 1].toLower();
            }
        }

        window_->activateWindow();
        // The window system activates a window in its own time, and keyboard focus is not
        // dependable before that.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        // F10 opens the first menu; Alt alone puts the keys on the menu bar, where Down opens it.
        QWidget* focus = find<QWidget>("Memo1");
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_F10);
        // The QTRY form keeps running the event loop until the popup appears or the time runs out,
        // so a slow platform does not fail the test.
        QTRY_COMPARE(QApplication::activePopupWidget(), find<QMenu>("N8"));
        QApplication::activePopupWidget()->close();
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // Escape and the renewed focus put the Alt part on the same footing as the F10 part: no
        // popup open and the keys going to Memo1.
        QTest::keyClick(window_.get(), Qt::Key_Escape);
        focus->setFocus();
        // A modifier key's own event tells the state after it: Alt is down once pressed, up once let go.
        QTest::keyPress(focus, Qt::Key_Alt);
        QTest::keyRelease(focus, Qt::Key_Alt, Qt::AltModifier);
        // Either outcome of Alt is accepted: the menu already open, or just an item active on the
        // menu bar.
        QTRY_VERIFY(QApplication::activePopupWidget() || window_->menuBar()->activeAction());
        // Down is sent only when no menu is open, because inside an open one it would move the
        // selection. It goes to the widget that has the focus now, which need not be Memo1 any
        // more.
        if (!QApplication::activePopupWidget())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTRY_COMPARE(QApplication::activePopupWidget(), find<QMenu>("N8"));
        QApplication::activePopupWidget()->close();

        for (QToolButton* button : find<QWidget>("ToolBar1")->findChildren<QToolButton*>()) {
            if (!button->text().isEmpty())
                QVERIFY2(!button->toolTip().isEmpty(), qPrintable(button->objectName()));
        }
    }

    // F1 opens the manual that ships with the program; it explains the words the results use.
    void manualIsShownAndQuitCloses() {
        showWindow();
        trigger("ManualAction");
        auto* help = find<QWidget>("HelpWindow");
        QVERIFY(help->isVisible());
        // Plain text leaves out the formatting, so a phrase is found even where part of it is
        // styled.
        const QString text = findControl<QTextBrowser>(help, "HelpText")->toPlainText();
        // And what a player's week asks: the book, wins, dates and prizes, the update, files by hand, the
        // keys and where the files are.
        for (const char* word :
             {"4 ако 5", "χ²", "σ", "Изоставащи числа", "Обнови резултатите", "Системи", "Ctrl+Q",
              "Моите фишове", "един запис", "Няма печалби", "Дати и печалби", "Обновяване на резултатите",
              "Файлове на ръка", "Ctrl+1", "Enter", "Къде са файловете", "tickets.csv", "Скалата започва от"})
            QVERIFY2(text.contains(QString::fromUtf8(word)), word);
        QTest::keyClick(help, Qt::Key_Escape);
        QVERIFY(!help->isVisible());

        // Kept for the end, because the main window is no longer visible afterwards.
        trigger("QuitAction");
        QVERIFY(!window_->isVisible());
    }

    void startUpCountsTheArchives() {
        // Taken before the window is shown, so the lines added by start-up can be told apart from
        // the welcome text.
        const QStringList welcome = output();
        showWindow();
        // Panel 3 shows the archive folder, its full path as the tool tip.
        const QString folder = QDir::toNativeSeparators(folder_.path());
        // In this data the last draw's number is one below the record count: 100 records of 6/49
        // end at 99/2000, and 10 of 6/42 at 9/2000.
        const QStringList expected = {QStringLiteral("6/49   100 записа"), QStringLiteral("6/42   10 записа"),
                                      QStringLiteral("5/35   0 записа"), folder,
                                      QStringLiteral("Последен тираж: 99/2000")}; // no date known for 2000
        for (int i = 0; i < 5; ++i) {
            const QString shown = window_->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i))->text();
            // A folder too long for its panel (Windows' temporary folders are) loses its middle.
            if (i == 3 && shown.contains(u'…')) {
                // Compares the parts on either side of the ellipsis: "/tmp/ab…yz" needs a folder
                // that starts with "/tmp/ab" and ends with "yz".
                QVERIFY2(folder.startsWith(shown.section(u'…', 0, 0)) &&
                             folder.endsWith(shown.section(u'…', 1)),
                         qPrintable(shown));
                // Skips just the exact comparison; the tool tip check after the loop still demands
                // the full path.
                continue;
            }
            QCOMPARE(shown, expected[i]);
        }
        QCOMPARE(find<QLabel>("StatusPanel3")->toolTip(), folder);
        // Start-up has moved the draw field from its initial 8000 to the last 6/49 draw.
        QCOMPARE(find<QLineEdit>("Edit14")->text(), QStringLiteral("99"));
        // Under the welcome text, how far each archive goes; 6/42 lags behind 6/49.
        QCOMPARE(output(), welcome + QStringList({"6/49: до тираж 99/2000", "6/42: до тираж 9/2000"}));
        QCOMPARE(find<QLabel>("LagNoticeText")->text(),
                 QStringLiteral("6/42 изостава: последният тираж в архива е 9/2000, а на 6/49 е 99/2000"));
        for (const char* panel : {"Panel1", "Panel2", "Panel3"})
            QVERIFY2(!shown(panel), panel);
    }

    void panelsOpenAndCloseOnTheirOwn() {
        showWindow();
        const QStringList welcome = output();

        // Panel1 has two ways in, this button and the N12 menu item, while N14 opens Panel2.
        // Closing one must leave the other open.
        click("ToolButton5");
        QVERIFY(shown("Panel1"));
        trigger("N14");
        QVERIFY(shown("Panel1") && shown("Panel2"));
        trigger("N12"); // already open: stays open
        QVERIFY(shown("Panel1"));
        click("Button1");
        QVERIFY(!shown("Panel1") && shown("Panel2"));
        click("Button3");
        QVERIFY(!shown("Panel2"));
        // Opening and closing panels writes nothing to the output.
        QCOMPARE(output(), welcome);
    }

    void spinnerStepsOneAtATimeAndTellsOnlyUserSteps() {
        showWindow();
        trigger("N14");
        auto* year = find<ui::SpinnerBox>("UpDown1");
        // Sets bounds 0 to 100 and position 0, so the counts below do not depend on what start-up
        // left in the spinner.
        year->mirror(Spinner(0, 100, 0));
        QSignalSpy steps(year, &ui::SpinnerBox::stepped);

        QTest::keyClick(year, Qt::Key_Up);
        QTest::keyClick(year, Qt::Key_Up);
        // An angle delta of 120 is one wheel notch. The two Up keys give 2, and the value must
        // still be 2 after this event: the wheel does not step the spinner, where a plain QSpinBox
        // would go to 3.
        QWheelEvent wheel(QPointF(5, 5), year->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(year, &wheel);
        QCOMPARE(year->value(), 2);
        QCOMPARE(steps.count(), 2);

        QTest::keyClick(year, Qt::Key_Down);
        QTest::keyClick(year, Qt::Key_Down);
        QTest::keyClick(year, Qt::Key_Down); // at the lower bound: no change, no step
        QCOMPARE(year->value(), 0);
        // Two steps up and two down make 4; the third Down found the value already at 0.
        QCOMPARE(steps.count(), 4);

        year->mirror(Spinner(0, 100, 50)); // the program sets it: no step
        QCOMPARE(year->value(), 50);
        QCOMPARE(steps.count(), 4);
    }

    void gameSwitchFollowsTheSelectedGame() {
        showWindow();
        const QStringList welcome = output();
        // A value to carry through the switches: it must still be there after going to 5/35 and on
        // to 6/42.
        find<QLineEdit>("Edit1")->setText(QStringLiteral("7"));

        click("ToolButton3");
        QCOMPARE(window_->state().SelectedGame, GameKind::Game535);
        QVERIFY(find<QToolButton>("ToolButton3")->isChecked());
        QVERIFY(!find<QToolButton>("ToolButton1")->isChecked() &&
                !find<QToolButton>("ToolButton2")->isChecked());
        // 5/35 draws five numbers, so the sixth field of each row goes away.
        QVERIFY(!shown("Edit6") && !shown("Edit13"));

        trigger("N12");
        // Opening the panel must not bring back the field that the game has hidden.
        QVERIFY(shown("Panel1") && !shown("Edit6"));

        // A checkable button on its own would be switched off by a second click, leaving no game
        // marked.
        click("ToolButton3"); // the selected game pressed again stays selected
        QVERIFY(find<QToolButton>("ToolButton3")->isChecked());

        click("ToolButton2");
        QCOMPARE(window_->state().SelectedGame, GameKind::Game642);
        QVERIFY(shown("Edit6") && shown("Edit13"));
        QCOMPARE(find<QLineEdit>("Edit1")->text(), QStringLiteral("7"));
        QCOMPARE(output(), welcome);
    }
};

int main(int argc, char** argv) {
    // Must exist before any widget is made, and so before qExec() reaches init().
    kavro::ui::KavroApplication application(argc, argv);
    TestMainWindow test;
    // The result is non-zero when a test fails, which makes the process exit code usable by a test
    // runner.
    return QTest::qExec(&test, argc, argv);
}

#include "test_main_window.moc"
