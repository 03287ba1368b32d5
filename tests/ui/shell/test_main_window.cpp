// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's wiring: initial state, start-up, panels, game switch, searches, author note, web
// links and the application's error report. Controls are found by name, as a user finds them by caption.
#include "support/archive_fixture.h"
#include "support/find_control.h"
#include "ui/dialogs/error_report.h"
#include "ui/shell/kavro_application.h"
#include "ui/shell/main_window.h"
#include "ui/dialogs/message_box.h"
#include "ui/panels/spinner_box.h"
#include "ui/shell/web_links.h"
#include "ui/settings/window_settings.h"

#include <QAction>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTextBrowser>
#include <QApplication>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <memory>

using namespace kavro;
using namespace kavro::test;
using kavro::ui::TForm1;

namespace {

// One message box the program asked for, kept by the answerer so that a test can check its icon,
// title and text.
struct ShownBox {
    QMessageBox::Icon icon;
    QString title;
    QString text;
};

// Stands for any handler that fails: a user event makes it throw out of Qt's event delivery, while
// other events take the normal way.
class Thrower : public QObject {
public:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User)
            throw std::runtime_error("Пробна грешка");
        return QObject::event(event);
    }
};

} // namespace

// Tests one TForm1 per test function, built by init and destroyed by cleanup, over an archive
// folder that all tests share. Controls are reached by object name through find, and actions go
// through click, trigger or real key events; the results are read back from the memo, the status
// labels and the window's state. Message boxes and web pages do not reach the desktop: they are
// collected in boxes_ and opened_. Since the folder is filled only once, a test that writes to an
// archive has to put it back as it was.
class TestMainWindow : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    std::unique_ptr<TForm1> window_;
    // Pages the window wanted to open; the opener set in init only notes them.
    QList<QUrl> opened_;
    QList<ShownBox> boxes_;
    // Given to boxes with the question icon alone; the others are answered with OK.
    QMessageBox::StandardButton questionAnswer_ = QMessageBox::Yes;
    QTemporaryDir configFolder_;

    template <typename T> T* find(const char* name) { return findControl<T>(window_.get(), name); }
    QStringList output() { return memoText(window_.get()).split(u'\n'); }
    // Asks for isHidden, not isVisible: a child of a window not yet shown is never visible, but it
    // is hidden only if it was told to be. This lets the check work before showWindow too.
    bool shown(const char* name) { return !find<QWidget>(name)->isHidden(); }
    void click(const char* name) { QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton); }
    // Runs the action itself without opening its menu, so it works whether or not the window is
    // shown.
    void trigger(const char* name) { find<QAction>(name)->trigger(); }
    // Showing the window also runs its start-up, which fills the status panels and sets the editor
    // and the year chooser. Tests that need the archives counted call this first.
    void showWindow() {
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

private slots:
    // Runs once. 6/49 gets 100 records and 6/42 gets 10, while 5/35 has no file, so the tests have
    // a large, a small and an empty archive at hand.
    void initTestCase() {
        writeFile(folder_.path(), QStringLiteral("649.dat"), imageOf(occupiedRange(0, 99)));
        writeFile(folder_.path(), QStringLiteral("642.dat"), imageOf(occupiedRange(0, 9)));
        ui::MessageBox::setAnswerer(
            [this](QMessageBox::Icon icon, const QString& title, const QString& text) {
                boxes_.append({icon, title, text});
                // The box is noted before it is answered, so a test sees its text whatever the
                // answer leads to.
                return icon == QMessageBox::Question ? questionAnswer_ : QMessageBox::Ok;
            });
        // The window keeps its settings here, not in the user's folder.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configFolder_.path()));
    }

    // A fresh window for each test and data row, so panels, selected game and editor position
    // start anew.
    void init() {
        window_ = std::make_unique<TForm1>(QDir(folder_.path()));
        window_->setUrlOpener([this](const QUrl& url) { opened_.append(url); });
    }

    void cleanup() {
        // The window goes before the settings file is removed, so that nothing it might still
        // write on closing reaches the next test.
        window_.reset();
        opened_.clear();
        boxes_.clear();
        questionAnswer_ = QMessageBox::Yes;
        QFile::remove(ui::windowSettingsFile());
    }

    void windowOpensInItsInitialState() {
        QCOMPARE(window_->windowTitle(), QStringLiteral("KAVRO   ver. 1.2"));
        QVERIFY(!window_->windowIcon().isNull());

        const QStringList captions = {QStringLiteral("6/49"), QStringLiteral("6/42"), QStringLiteral("5/35")};
        const char* selectors[] = {"ToolButton1", "ToolButton2", "ToolButton3"};
        QList<QImage> pictures;
        for (int i = 0; i < 3; ++i) {
            auto* button = find<QToolButton>(selectors[i]);
            QCOMPARE(button->text(), captions[i]);
            QVERIFY(button->isCheckable() && !button->icon().isNull());
            // The program opens on 6/49, so only the first of the three is pressed.
            QCOMPARE(button->isChecked(), i == 0);
            // Turned into images because those compare by their pixels; two icon objects could
            // differ and still look the same.
            pictures << button->icon().pixmap(32).toImage();
        }
        // Each game its own ball.
        QVERIFY(pictures[0] != pictures[1] && pictures[1] != pictures[2] && pictures[0] != pictures[2]);
        QCOMPARE(find<QToolButton>("ToolButton5")->text(), QStringLiteral("Търсене"));
        QCOMPARE(find<QToolButton>("ToolButton6")->text(), QStringLiteral("Опитай"));
        QVERIFY(!find<QToolButton>("ToolButton5")->icon().isNull());

        QCOMPARE(output().size(), 13);
        const QString welcome = memoText(window_.get());
        QTest::keyClicks(find<QWidget>("Memo1"), QStringLiteral("xy\b")); // read-only: typing changes nothing
        QCOMPARE(memoText(window_.get()), welcome);
        for (const char* panel : {"Panel1", "Panel2", "Panel3"})
            QVERIFY2(!shown(panel), panel);
        // These are the sixth number fields of the search and the editor, which 6/49 needs. They
        // are visible here although their panels are not, because shown looks at the control
        // alone.
        QVERIFY(shown("Edit6") && shown("Edit13"));
        // The counts come with the start-up, and the window has not been shown yet.
        for (int i = 0; i < 5; ++i)
            QVERIFY(window_->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i))->text().isEmpty());

        // Spinners show their positions in their fields.
        const struct {
            const char* spinner;
            const char* field;
            // Expected bounds and first position. The upper year depends on today's date, so it is
            // computed and not written down.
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
            // The position is read from the separate edit field, which shows that spinner and
            // field agree even before the first step.
            auto* field = find<QLineEdit>(s.field);
            QCOMPARE(field->text(), QString::number(s.position));
        }
        // Edit7 is left out because it belongs to a spinner and may hold four digits.
        for (const char* edit : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit8", "Edit9",
                                 "Edit10", "Edit11", "Edit12", "Edit13"}) {
            auto* field = find<QLineEdit>(edit);
            QVERIFY2(field->text().isEmpty() && shown(edit), edit);
            QTest::keyClicks(field, QStringLiteral("123"));
            QCOMPARE(field->text(), QStringLiteral("12"));
            // Pasting must start from an empty field; the two characters already there would fill
            // it and hide what the paste does.
            field->clear();
            QGuiApplication::clipboard()->setText(QStringLiteral("123")); // pasted as typed
            field->paste();
            QCOMPARE(field->text(), QStringLiteral("12"));
            field->clear();
        }

        const struct {
            const char* name;
            QString caption;
        } panelCaptions[] = {{"Button1", "X"},      {"Button2", "Търсене"},    {"Button3", "X"},
                             {"Button4", "Покажи"}, {"Button5", "Статистика"}, {"Button6", "X"},
                             {"Button7", "Запиши"}, {"Button8", "Изтрий"},     {"Label1", "Запис"},
                             {"Label2", "Година"},  {"Label3", "Тираж"},       {"Label4", "Теглене"},
                             {"Label5", "Числа"}};
        // Buttons and labels share no class with a text() method, but both have a "text" property,
        // so one loop serves for both.
        for (const auto& [name, caption] : panelCaptions)
            QCOMPARE(find<QWidget>(name)->property("text").toString(), caption);
    }

    // Compares object names together with captions, so both the names that the other tests rely on
    // and the words the user reads are fixed.
    void menusHoldTheirItemsInOrder() {
        QStringList menus;
        QStringList items;
        for (QAction* menu : window_->menuBar()->actions()) {
            if (menu->objectName() == QLatin1String("OutputMenu"))
                continue; // the commands on the output's text, with their own shortcuts
            // The access key mark is removed here; everyCommandIsReachedByKeyboard looks after the
            // keys.
            menus << menu->objectName() + u' ' + QString(menu->text()).remove(u'&');
            for (QAction* item : menu->menu()->actions()) {
                if (!item->isSeparator())
                    items << item->objectName() + u' ' + QString(item->text()).remove(u'&');
            }
        }
        QCOMPARE(menus, (QStringList{"N8 Функции", "N1 Проверка", "N4 Редактор", "AnalysisMenu Анализ",
                                     "HelpMenu Помощ", "N6 Автор"}));
        // One list for all menus in the order of the menu bar, without separators.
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
        const QList<QAction*> shortcutItems = {goToDraw, find<QAction>("QuitAction"), find<QAction>("ManualAction")};
        // Searches the whole window, so an action that is in no menu is caught as well. Apart from
        // the output's commands and the three above, none may take a key.
        for (QAction* item : window_->findChildren<QAction*>()) {
            if (!outputItems.contains(item) && !shortcutItems.contains(item))
                QVERIFY2(item->shortcut().isEmpty(), qPrintable(item->objectName()));
        }
    }

    // Every menu and item has an access key, none twice in one menu; Alt alone and F10 open the first
    // menu; every tool bar button says what it does.
    void everyCommandIsReachedByKeyboard() {
        showWindow();
        QList<QMenu*> menus;
        QSet<QChar> barKeys;
        for (QAction* menu : window_->menuBar()->actions()) {
            const QString text = menu->text();
            const qsizetype amp = text.indexOf(u'&');
            // The mark needs a letter after it: a caption ending in the mark has no access key.
            QVERIFY2(amp >= 0 && amp + 1 < text.size(), qPrintable(text));
            // Compared in lower case, because the keyboard makes no difference between а and А
            // here.
            QVERIFY2(!barKeys.contains(text[amp + 1].toLower()), qPrintable(text));
            barKeys << text[amp + 1].toLower();
            menus << menu->menu();
        }
        for (QMenu* menu : menus) {
            // A new set for each menu: the same letter may serve in two menus, since only one is
            // open at a time.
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
        // Key events and focus need the active window, and the window system grants that only
        // after a while.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        // F10 opens the first menu; Alt alone puts the keys on the menu bar, where Down opens it.
        QWidget* focus = find<QWidget>("Memo1");
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_F10);
        // The menu opens through the event loop, so the check is repeated until it holds or times
        // out.
        QTRY_COMPARE(QApplication::activePopupWidget(), find<QMenu>("N8"));
        QApplication::activePopupWidget()->close();
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // The menu bar may still hold the keyboard after its menu has closed. Escape lets go of
        // it, so the Alt test starts from the memo again.
        QTest::keyClick(window_.get(), Qt::Key_Escape);
        focus->setFocus();
        // A modifier key's own event tells the state after it: Alt is down once pressed, up once let go.
        QTest::keyPress(focus, Qt::Key_Alt);
        QTest::keyRelease(focus, Qt::Key_Alt, Qt::AltModifier);
        // What Alt does depends on the style: either a menu is open already or the bar merely has
        // an active entry. Both are accepted, and Down is sent only in the second case.
        QTRY_VERIFY(QApplication::activePopupWidget() || window_->menuBar()->activeAction());
        if (!QApplication::activePopupWidget())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTRY_COMPARE(QApplication::activePopupWidget(), find<QMenu>("N8"));
        QApplication::activePopupWidget()->close();

        for (QToolButton* button : find<QWidget>("ToolBar1")->findChildren<QToolButton*>()) {
            // Buttons without text are passed over, such as the one Qt adds to a tool bar for
            // items that do not fit.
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
        // Plain text, so that markup between the words cannot break a match.
        const QString text = findControl<QTextBrowser>(help, "HelpText")->toPlainText();
        for (const char* word : {"4 ако 5", "χ²", "σ", "Изоставащи числа", "Обнови резултатите", "Системи",
                                 "Ctrl+Q"})
            QVERIFY2(text.contains(QString::fromUtf8(word)), word);
        // Escape closes the help only; the main window is still needed for the quit below.
        QTest::keyClick(help, Qt::Key_Escape);
        QVERIFY(!help->isVisible());

        trigger("QuitAction");
        QVERIFY(!window_->isVisible());
    }

    void startUpCountsTheArchives() {
        // Taken before the window is shown, to prove that counting adds no line to the output.
        const QStringList welcome = output();
        showWindow();
        // Panel 3 shows the archive folder, its full path as the tool tip.
        const QString folder = QDir::toNativeSeparators(folder_.path());
        // One entry per status panel. The fixture numbers its draws like its slots, so the last of
        // 100 records is draw 99.
        const QStringList expected = {QStringLiteral("6/49   100 записа"), QStringLiteral("6/42   10 записа"),
                                      QStringLiteral("5/35   0 записа"), folder,
                                      QStringLiteral("Последен тираж: 99/2000")}; // no date known for 2000
        for (int i = 0; i < 5; ++i)
            QCOMPARE(window_->findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(i))->text(),
                     expected[i]);
        QCOMPARE(find<QLabel>("StatusPanel3")->toolTip(), folder);
        // The editor moves from its first position 8000 to the last occupied slot: 100 records
        // fill slots 0 to 99.
        QCOMPARE(find<QLineEdit>("Edit14")->text(), QStringLiteral("99"));
        // The folder already holds archive files, so no shipped history is brought in and the
        // welcome text stays.
        QCOMPARE(output(), welcome);
        for (const char* panel : {"Panel1", "Panel2", "Panel3"})
            QVERIFY2(!shown(panel), panel);
    }

    void panelsOpenAndCloseOnTheirOwn() {
        showWindow();
        const QStringList welcome = output();

        click("ToolButton5");
        QVERIFY(shown("Panel1"));
        trigger("N14");
        // Opening the second panel does not close the first.
        QVERIFY(shown("Panel1") && shown("Panel2"));
        trigger("N12"); // already open: stays open
        QVERIFY(shown("Panel1"));
        click("Button1");
        QVERIFY(!shown("Panel1") && shown("Panel2"));
        click("Button3");
        QVERIFY(!shown("Panel2"));
        QCOMPARE(output(), welcome);
    }

    void spinnerStepsOneAtATimeAndTellsOnlyUserSteps() {
        showWindow();
        trigger("N14");
        auto* year = find<ui::SpinnerBox>("UpDown1");
        // Start-up has set the range by the archive's years, so the spinner is given known bounds
        // before steps are counted.
        year->mirror(Spinner(0, 100, 0));
        QSignalSpy steps(year, &ui::SpinnerBox::stepped);

        QTest::keyClick(year, Qt::Key_Up);
        QTest::keyClick(year, Qt::Key_Up);
        // An angle of 120 is one notch of a wheel, enough to move a plain spin box by one.
        QWheelEvent wheel(QPointF(5, 5), year->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(year, &wheel);
        // Two keys and one notch give 2, not 3: the wheel must not change the value, and it
        // reports no step either.
        QCOMPARE(year->value(), 2);
        QCOMPARE(steps.count(), 2);


        QTest::keyClick(year, Qt::Key_Down);
        QTest::keyClick(year, Qt::Key_Down);
        QTest::keyClick(year, Qt::Key_Down); // at the lower bound: no change, no step
        QCOMPARE(year->value(), 0);
        // Two steps up and two down make 4; the third press down at 0 adds none.
        QCOMPARE(steps.count(), 4);

        // Mirroring is how the program writes its own state into the control. A step told here
        // would look like the user's and come back as a new command.
        year->mirror(Spinner(0, 100, 50)); // the program sets it: no step
        QCOMPARE(year->value(), 50);
        QCOMPARE(steps.count(), 4);
    }

    void gameSwitchFollowsTheSelectedGame() {
        showWindow();
        const QStringList welcome = output();
        // A mark to follow: typed numbers have to survive every change of game below.
        find<QLineEdit>("Edit1")->setText(QStringLiteral("7"));

        click("ToolButton3");
        QCOMPARE(window_->state().SelectedGame, GameKind::Game535);
        QVERIFY(find<QToolButton>("ToolButton3")->isChecked());
        QVERIFY(!find<QToolButton>("ToolButton1")->isChecked() &&
                !find<QToolButton>("ToolButton2")->isChecked());
        // 5/35 draws five numbers, so the sixth field of both panels goes away.
        QVERIFY(!shown("Edit6") && !shown("Edit13"));

        trigger("N12");
        // Opening the panel must not bring the hidden sixth field back.
        QVERIFY(shown("Panel1") && !shown("Edit6"));

        click("ToolButton3"); // the selected game pressed again stays selected
        QVERIFY(find<QToolButton>("ToolButton3")->isChecked());

        click("ToolButton2");
        QCOMPARE(window_->state().SelectedGame, GameKind::Game642);
        QVERIFY(shown("Edit6") && shown("Edit13"));
        QCOMPARE(find<QLineEdit>("Edit1")->text(), QStringLiteral("7"));
        QCOMPARE(output(), welcome);
    }

    // The fixture's 6/49 holds 100 drawings of 1..6 in 2000, its 6/42 ten, and there is no 5/35 file.
    void reportsReplaceTheOutput() {
        showWindow();
        trigger("N9");
        // Three lines of heading, then one for each of the 49 numbers.
        QCOMPARE(output().size(), 3 + 49);
        QCOMPARE(output()[0], QStringLiteral("Статистика на числата от 6/49"));
        QCOMPARE(output()[3], QStringLiteral("1 - 100"));
        trigger("N10");
        QCOMPARE(output()[0], QStringLiteral("Статистика на числата от 6/49 сортирана"));
        // The sorted report goes from the rarest up. The numbers 1 to 6 have 100 each and all
        // others none, so the first line is 7, the smallest number with a count of 0.
        QCOMPARE(output()[3], QStringLiteral("7 - 0"));
        trigger("N11");
        QCOMPARE(output()[5], QStringLiteral("100 тегления"));

        // Start-up left the chooser on the (empty) range of 5/35; the panel opens on that of 6/49.
        trigger("N14");
        QVERIFY(shown("Panel2"));
        QCOMPARE(find<QLineEdit>("Edit7")->text(), QStringLiteral("2000"));
        QCOMPARE(find<QSpinBox>("UpDown1")->minimum(), 2000);

        // Changing the game also moves the chooser to that game's years, so the next click needs
        // no year to be picked.
        click("ToolButton2");
        click("Button4");
        QCOMPARE(output().size(), 2 + 10);
        QCOMPARE(output()[0], QStringLiteral("Преглед на тиражите от 6/42 от 2000 година"));
        // The first record has draw 0, because the fixture counts its draws from the slot number.
        QCOMPARE(output()[2], QStringLiteral("0 тираж 1 теглене - 1,2,3,4,5,6"));
        click("Button5");
        QCOMPARE(output().size(), 2 + 42);
        QCOMPARE(output()[2], QStringLiteral("1 - 10"));

        click("ToolButton3");
        // An empty archive has no years and the chooser stands at 0; the statistics must still run
        // and not fail on the empty range.
        QCOMPARE(find<QLineEdit>("Edit7")->text(), QStringLiteral("0"));
        click("Button5");
        QCOMPARE(output()[0], QStringLiteral("Статистика на числата 5/35 за 0 година"));
    }

    // As a user: open the editor, step to the first empty slot, type, store, delete, switch games.
    void editorStoresAndDeletesAsTheUserWalksIt() {
        showWindow();
        // Fills as many of the six fields as there are texts, starting with the first. Each is
        // cleared beforehand, because typed characters would be added to the old number.
        const auto typeNumbers = [this](const QStringList& texts) {
            const char* fields[] = {"Edit8", "Edit9", "Edit10", "Edit11", "Edit12", "Edit13"};
            for (int i = 0; i < texts.size(); ++i) {
                find<QLineEdit>(fields[i])->clear();
                QTest::keyClicks(find<QLineEdit>(fields[i]), texts[i]);
            }
        };
        auto* slot = find<ui::SpinnerBox>("UpDown2");
        QCOMPARE(slot->value(), 99);
        QCOMPARE(find<QLineEdit>("Edit8")->text(), QStringLiteral("1"));

        trigger("N5");
        QVERIFY(shown("Panel3"));
        QCOMPARE(output().size(), 7);
        QCOMPARE(output()[0], QStringLiteral("Редактор"));

        // One step past the last record, onto the first empty slot.
        QTest::keyClick(slot, Qt::Key_Up);
        QCOMPARE(find<QLineEdit>("Edit14")->text(), QStringLiteral("100"));
        // An empty slot keeps the year 2000 in its field, but shows its numbers as 0.
        QCOMPARE(find<QLineEdit>("Edit15")->text(), QStringLiteral("2000"));
        QCOMPARE(find<QLineEdit>("Edit8")->text(), QStringLiteral("0"));
        // Storing is for empty slots and deleting for occupied ones, so exactly one of the two
        // buttons is enabled.
        QVERIFY(find<QPushButton>("Button7")->isEnabled() && !find<QPushButton>("Button8")->isEnabled());

        typeNumbers({"123", "2", "3", "4", "5", "6"}); // two characters at most
        QCOMPARE(find<QLineEdit>("Edit8")->text(), QStringLiteral("12"));
        // Puts a valid number back into the first field; the other five still hold 2 to 6.
        typeNumbers({"1"});
        click("Button7");
        QCOMPARE(output(), QStringList{QStringLiteral("Записът беше добавен")});
        QCOMPARE(find<QLabel>("StatusPanel0")->text(), QStringLiteral("6/49   101 записа"));
        // The slot is occupied now, so the two buttons change places without the user moving away.
        QVERIFY(!find<QPushButton>("Button7")->isEnabled() && find<QPushButton>("Button8")->isEnabled());

        click("Button8");
        QCOMPARE(output(), QStringList{QStringLiteral("Записът беше изтрит")}); // not the store's line
        QCOMPARE(find<QLabel>("StatusPanel0")->text(), QStringLiteral("6/49   100 записа"));
        QVERIFY(find<QPushButton>("Button7")->isEnabled());
        // Store and delete together leave the file byte for byte as it was, which the tests that
        // follow depend on.
        QCOMPARE(readFile(folder_.path(), QStringLiteral("649.dat")), imageOf(occupiedRange(0, 99)));

        click("ToolButton2");
        // Each game keeps its own editor position: 6/42 has not been edited and stands on its last
        // record, slot 9.
        QCOMPARE(slot->value(), 9);
        click("ToolButton1"); // the stored and deleted slot is remembered
        QCOMPARE(slot->value(), 100);
        click("Button6");
        QVERIFY(!shown("Panel3"));
    }

    // The two-character limit holds for typing only: a damaged record's number is shown whole.
    void editorShowsAStoredNumberWhole() {
        // A folder of its own, so the damaged record does not get into the archives of the other
        // tests.
        QTemporaryDir folder;
        writeFile(folder.path(), QStringLiteral("649.dat"),
                  imageOf({{0, record(2000, 1, 1, {123, 2, 3, 4, 5, 6})}}));
        TForm1 window(QDir(folder.path()));
        window.FormShow();
        // A maximum length set on the field would cut the program's own text as well and show 12,
        // hiding the damage.
        QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("Edit8"))->text(), QStringLiteral("123"));
    }

    void notANumberInTheEditorEndsWithTheErrorReport() {
        showWindow();
        click("ToolButton3"); // no 5/35 file: the editor is on the empty slot 0
        // Puts a known report into the output, so that any line written by the failed store would
        // be noticed.
        trigger("N9");
        const QStringList before = output();
        find<QLineEdit>("Edit8")->setText(QStringLiteral("ab"));
        click("Button7");
        QCOMPARE(boxes_.size(), 1);
        // The failure leaves the click handler as an error and reaches the user as the
        // application's critical box.
        QCOMPARE(boxes_[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes_[0].text, QStringLiteral("„ab“ не е цяло число."));
        QCOMPARE(output(), before);
        // The wrong text stays for the user to correct, and the button stays enabled for another
        // try.
        QCOMPARE(find<QLineEdit>("Edit8")->text(), QStringLiteral("ab"));
        QVERIFY(find<QPushButton>("Button7")->isEnabled());
    }

    void searchesRunForTheSelectedGame() {
        showWindow();
        click("ToolButton2");
        click("ToolButton5");
        QVERIFY(shown("Panel1") && shown("Edit6"));
        const char* fields[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"};
        // Typed from 6 down to 1 while the records hold 1 to 6: the search must not depend on the
        // order.
        for (int i = 0; i < 6; ++i)
            QTest::keyClicks(find<QLineEdit>(fields[i]), QString::number(6 - i));

        click("Button2");
        QStringList lines = output();
        // A heading, ten matches, an empty line and the total make 13.
        QCOMPARE(lines.size(), 13);
        QCOMPARE(lines.first(), QStringLiteral("Търсене 6/42"));
        QCOMPARE(lines[1], QStringLiteral("2000 година 0 тираж 1 теглене  1,2,3,4,5,6"));
        QCOMPARE(lines.last(), QStringLiteral("намерени 10 записа"));

        // Unlike in the editor, text that is not a number is answered here with a line in the
        // output and not with an error box.
        find<QLineEdit>("Edit1")->setText(QStringLiteral("ab"));
        click("Button2");
        QCOMPARE(output(), QStringList{QStringLiteral("Моля въведете правилно 6 числа от 1 до 42")});

        // Ten equal drawings: nine groups, of 10, 9, .. 2 drawings.
        trigger("N13");
        lines = output();
        QCOMPARE(lines.first(), QStringLiteral("Търсене на повтарящи се тегления в 6/42"));
        // The heading, one line more for each of the nine groups, and the drawings themselves: 10
        // + 9 + .. + 2 = 54, so 64 lines in all.
        QCOMPARE(lines.size(), 1 + 9 + (10 + 2) * 9 / 2);

        click("ToolButton6");
        lines = output();
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.first(), QStringLiteral("Опитайте числата"));
        QCOMPARE(lines[1].split(u',').size(), 6);
        // The test does not fix which numbers are picked, so both verdicts are accepted; only the
        // form of the answer is checked.
        QVERIFY(lines[2] == QStringLiteral("вече са се падали") ||
                lines[2] == QStringLiteral("още не са се падали"));

        // 5/35 has no records, and its search never reads the hidden sixth field.
        click("ToolButton3");
        find<QLineEdit>("Edit1")->setText(QStringLiteral("1"));
        find<QLineEdit>("Edit6")->setText(QStringLiteral("ab"));
        click("Button2");
        QCOMPARE(output(), (QStringList{"Търсене 5/35", "", "намерени 0 записа"}));
        click("ToolButton6");
        // Without any record the numbers cannot have come up before, so just one verdict is right.
        // value() gives an empty string where a line is missing, and the comparison fails instead
        // of the program.
        QCOMPARE(output().value(2), QStringLiteral("още не са се падали"));
        QCOMPARE(output().value(1).split(u',').size(), 5);
    }

    void authorNoteReplacesTheOutput() {
        showWindow();
        trigger("N7");
        // A second time, to show that the note replaces itself: added lines would make six.
        trigger("N7");
        const QStringList note = output();
        QCOMPARE(note.size(), 3);
        QVERIFY(note[0].contains(QStringLiteral("авторите на KAVRO")));
        QVERIFY(!note[1].isEmpty());
        QCOMPARE(note[2], QStringLiteral("Лиценз: GNU GPL версия 3 или по-нова"));
    }

    void webLinksLeaveEverythingAlone_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QUrl>("page");
        QTest::newRow("home page") << "N2" << QUrl(QStringLiteral("https://www.toto.bg/"));
        QTest::newRow("past draws") << "N3"
                                    << QUrl(QStringLiteral(
                                           "https://www.toto.bg/index.php?lang=1&pid=6&sid=36"));
    }

    void webLinksLeaveEverythingAlone() {
        QFETCH(QString, item);
        QFETCH(QUrl, page);
        showWindow();
        click("ToolButton2");
        trigger("N14");
        const QStringList before = output();
        // A copy, not a reference: it has to keep the status texts from before the link was
        // triggered.
        const RunState stateBefore = window_->state();

        trigger(qPrintable(item));
        // Exactly one page, and the whole address including its query.
        QCOMPARE(opened_, QList<QUrl>{page});
        QCOMPARE(output(), before);
        QCOMPARE(window_->state().SelectedGame, GameKind::Game642);
        QCOMPARE(window_->state().StatusTexts, stateBefore.StatusTexts);
        QVERIFY(shown("Panel2") && !shown("Panel1") && !shown("Panel3"));
    }

    // Where no browser opens the page, a message says so and gives its address; one that opens says nothing.
    void noBrowserIsToldInAMessage() {
        const QUrl page(QStringLiteral("https://www.toto.bg/"));
        // The third argument takes the place of the browser call, and its result says whether a
        // page was opened.
        ui::openInBrowser(window_.get(), page, [](const QUrl&) { return true; });
        QVERIFY(boxes_.isEmpty());
        ui::openInBrowser(window_.get(), page, [](const QUrl&) { return false; });
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_[0].icon, QMessageBox::Information);
        QVERIFY2(boxes_[0].text.startsWith(QStringLiteral("Страницата не можа да бъде отворена: няма браузър")),
                 qPrintable(boxes_[0].text));
        // The address comes last, so the user can copy it and open the page elsewhere.
        QVERIFY(boxes_[0].text.endsWith(page.toString()));
    }

    void unhandledFailureIsReportedAndTheProgramGoesOn() {
        showWindow();
        Thrower thrower;
        QEvent event(QEvent::User);
        // sendEvent passes through the application's notify before it returns, so the exception
        // has to be caught there. If it were not, it would come out of this very line.
        QCoreApplication::sendEvent(&thrower, &event);

        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes_[0].title, QStringLiteral("KAVRO"));
        // The exception's text has no full stop and the report adds one; the next check shows that
        // a text which has one gets no second.
        QCOMPARE(boxes_[0].text, QStringLiteral("Пробна грешка."));
        QCOMPARE(ui::errorReportText(QStringLiteral("Вече има точка.")), QStringLiteral("Вече има точка."));

        // The window still takes commands after the report, so the failure did not end the
        // program.
        trigger("N7");
        QCOMPARE(output().size(), 3);
    }
};

// Widgets need the application object first. It is also part of what is tested, since it turns
// exceptions from event handlers into message boxes.
int main(int argc, char** argv) {
    kavro::ui::KavroApplication application(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_main_window.moc"
