// SPDX-License-Identifier: GPL-3.0-or-later
// What the window adds around its original controls: spinners that repeat and take page keys, the next
// record, select-on-focus, focus and Enter in the panels, delete confirmation and undo, the game note,
// the output's copy, save and print, remembered settings, the minimum size and the command line.
#include "support/archive_fixture.h"
#include "support/find_control.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_box.h"
#include "ui/output/line_view.h"
#include "ui/output/output_actions.h"
#include "ui/panels/spinner_box.h"
#include "ui/settings/window_settings.h"
#include "ui/shell/desktop_palette.h"
#include "ui/shell/kavro_application.h"
#include "ui/shell/main_window.h"
#include "ui/shell/start_options.h"
#include "ui/shell/welcome_text.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <memory>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace kavro;
using namespace kavro::test;
using kavro::ui::SpinnerBox;
using kavro::ui::TForm1;

// Puts a shown, active TForm1 through what a user does with keys, mouse and menu, and through
// closing, reopening and starting it in various folders. init() gives each test and data row a
// fresh folder and window, and cleanup() undoes what they share: the answer, the file chooser and
// the settings file. Helpers reach controls by object name, while press() sends keys to the
// focused widget, so those tests depend on the window being active. Message boxes are split by
// icon into questions_ and errors_. Tests of a later start close or drop the window, then call
// reopenWindow() on the same folder.
Q_DECLARE_METATYPE(kavro::GameKind)

class TestWindowConveniences : public QObject {
    Q_OBJECT

    QTemporaryDir configFolder_;
    // Held by pointer so that openWindow() can replace it, and declared before window_ so that the
    // window is destroyed first.
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<TForm1> window_;
    QStringList questions_;
    QStringList errors_;
    // The reply to every question until a test changes it; cleanup() sets it back to Yes.
    QMessageBox::StandardButton answer_ = QMessageBox::Yes;

    template <typename T> T* find(const char* name) { return findControl<T>(window_.get(), name); }
    QLineEdit* field(const char* name) { return find<QLineEdit>(name); }
    // The output as lines, so first() is the heading of the report shown.
    QStringList output() { return memoText(window_.get()).split(u'\n'); }
    // QAbstractButton covers the tool buttons of the tool bar as well as the push buttons of the
    // panels.
    void click(const char* name) { QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton); }
    void trigger(const char* name) { find<QAction>(name)->trigger(); }
    // Keys go where the focus is, as a user's do.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // With no widget given, QTest sends the key to the one that has the focus, so a key also
        // tests where the focus is.
        QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
    }
    // The raw bytes, so that "unchanged" means the whole file and not just its record count.
    QByteArray file649() { return readFile(folder_->path(), QStringLiteral("649.dat")); }

    // A window on a fresh folder whose 6/49 holds slots 0..`last649`, drawings of 2000, draw = slot.
    void openWindow(int last649 = 99) {
        // The old window goes first, as the next line removes the folder it works in.
        window_.reset();
        folder_ = std::make_unique<QTemporaryDir>();
        writeFile(folder_->path(), QStringLiteral("649.dat"), imageOf(occupiedRange(0, last649)));
        reopenWindow();
    }
    void reopenWindow() {
        // The new window is built before the old one is destroyed. What it should remember must
        // therefore be on disk already, which is why tests call close() first.
        window_ = std::make_unique<TForm1>(QDir(folder_->path()));
        window_->show();
        window_->activateWindow();
        // Checks of the focus, and the keys of press(), mean something only in the active window.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    // Asks the current style where it draws an arrow, so the mouse hits it whatever the style of
    // the desktop.
    static QRect arrowRect(SpinnerBox* box, QStyle::SubControl arrow) {
        QStyleOptionSpinBox option;
        option.initFrom(box);
        option.rect = box->rect();
        // initFrom() fills only what all widgets share. The parts, the symbols and the enabled
        // steps belong to spin boxes and are set by hand for the style to lay out the arrows.
        option.subControls = QStyle::SC_All;
        option.buttonSymbols = box->buttonSymbols();
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        return box->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, box);
    }

private slots:
    void initTestCase() {
        // Keeps the settings of these tests in a temporary folder, away from those of the user,
        // which cleanup() would otherwise delete.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configFolder_.path()));
        ui::MessageBox::setAnswerer([this](QMessageBox::Icon icon, const QString&, const QString& text) {
            // Anything that is not a question counts as an error message and is answered with OK,
            // whatever answer_ holds.
            if (icon != QMessageBox::Question) {
                errors_ << text;
                return QMessageBox::Ok;
            }
            questions_ << text;
            return answer_;
        });
    }

    void init() { openWindow(); }

    void cleanup() {
        // The window goes before the settings file is removed, so a file it leaves behind does not
        // reach the next test.
        window_.reset();
        questions_.clear();
        errors_.clear();
        answer_ = QMessageBox::Yes;
        // The answerers set by tests refer to local variables that no longer exist here.
        ui::FileDialog::setAnswerer({});
        QFile::remove(ui::windowSettingsFile());
    }

    void spinnerRepeatsWhileHeldAndTakesKeysAfterAClick_data() {
        QTest::addColumn<QString>("spinner");
        QTest::addColumn<int>("start"); // above the lower bound
        // UpDown5 has a short range, so it starts 3 above its lower bound, just enough for the
        // three steps down; the others start 50 above.
        for (const char* name : {"UpDown1", "UpDown2", "UpDown3", "UpDown4", "UpDown5"})
            QTest::newRow(name) << name << (QLatin1String(name) == QLatin1String("UpDown5") ? 3 : 50);
    }

    void spinnerRepeatsWhileHeldAndTakesKeysAfterAClick() {
        QFETCH(QString, spinner);
        QFETCH(int, start);
        // Opens the year view and the editor, the panels that hold the five spinners.
        trigger("N14");
        trigger("N5");
        auto* box = find<SpinnerBox>(qPrintable(spinner));
        // The year chooser is given the range 0 to 100 first, to have room to move; the others
        // keep their own bounds.
        if (spinner == QLatin1String("UpDown1"))
            box->mirror(Spinner(0, 100, start));
        // The row counts from the lower bound, so the real value is found by adding it: 50 above a
        // minimum of 0 is 50.
        start += box->minimum();
        box->mirror(Spinner(box->minimum(), box->maximum(), start));

        const QPoint down = arrowRect(box, QStyle::SC_SpinBoxDown).center();
        QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, down);
        // The button is held and not released, so one step would come from the press and the
        // others from auto-repeat. The test is for at least three steps, as more may pass between
        // two looks.
        QTRY_VERIFY_WITH_TIMEOUT(box->value() <= start - 3, 5000);
        QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, down);

        // The click steps once and must also give the spinner the focus, without which the arrow
        // keys below would go elsewhere.
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, arrowRect(box, QStyle::SC_SpinBoxUp).center());
        // Read rather than computed, since the number of repeated steps depends on timing.
        const int afterClick = box->value();
        QCOMPARE(QApplication::focusWidget(), box);
        press(Qt::Key_Up);
        QCOMPARE(box->value(), afterClick + 1);
        press(Qt::Key_Down);
        QCOMPARE(box->value(), afterClick);
    }

    void pageKeysStepByTen_data() {
        QTest::addColumn<QString>("spinner");
        QTest::addColumn<int>("start");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("expected");
        QTest::newRow("year chooser") << "UpDown1" << 50 << Qt::Key_PageUp << 60;
        QTest::newRow("record") << "UpDown2" << 50 << Qt::Key_PageDown << 40;
        QTest::newRow("year") << "UpDown3" << 2000 << Qt::Key_PageUp << 2010;
        QTest::newRow("draw") << "UpDown4" << 50 << Qt::Key_PageUp << 60;
        // 995 + 10 would be 1005; the spinner stops at its bound of 999 instead of refusing the
        // step.
        QTest::newRow("draw stops at its bound") << "UpDown4" << 995 << Qt::Key_PageUp << 999;
        // 4 - 10 would fall below 0, so the step ends at slot 0.
        QTest::newRow("record stops at 0") << "UpDown2" << 4 << Qt::Key_PageDown << 0;
        // The drawing spinner ignores the page keys and stays at 2.
        QTest::newRow("drawing: arrows only") << "UpDown5" << 2 << Qt::Key_PageUp << 2;
    }

    void pageKeysStepByTen() {
        QFETCH(QString, spinner);
        QFETCH(int, start);
        QFETCH(Qt::Key, key);
        trigger("N14");
        trigger("N5");
        auto* box = find<SpinnerBox>(qPrintable(spinner));
        // Only the year chooser gets an artificial range. The others keep their own, so the rows
        // about bounds test the real limits.
        box->mirror(Spinner(spinner == QLatin1String("UpDown1") ? 0 : box->minimum(),
                            spinner == QLatin1String("UpDown1") ? 100 : box->maximum(), start));
        box->setFocus();
        press(key);
        QTEST(box->value(), "expected");
        if (spinner == QLatin1String("UpDown2")) // the record spinner shows the slot it went to
            QCOMPARE(field("Edit16")->text(), QString::number(box->value()));
    }

    // Slots 0..99 hold draws 0..99 of 2000: the next is slot 100, draw 100 of 2000, typed over at once.
    void nextGoesToTheSlotAfterTheLastRecord() {
        trigger("N5");
        click("NextRecordButton");
        // These fields show the draw, the year, the slot and the drawing: 100, 2000, 100 and 1.
        QCOMPARE(field("Edit14")->text(), QStringLiteral("100"));
        QCOMPARE(field("Edit15")->text(), QStringLiteral("2000"));
        QCOMPARE(field("Edit16")->text(), QStringLiteral("100"));
        QCOMPARE(field("Edit17")->text(), QStringLiteral("1"));
        // Slot 100 is free, so storing is allowed.
        QVERIFY(find<QPushButton>("Button7")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), field("Edit8"));
        // The selection is made a moment after the focus arrives, so the test waits for it before
        // typing.
        QTRY_COMPARE(field("Edit8")->selectedText(), QStringLiteral("0"));
        // The key replaces the selected "0"; without the selection the field would keep that digit
        // beside the 3.
        press(Qt::Key_3);
        QCOMPARE(field("Edit8")->text(), QStringLiteral("3"));
    }

    void numberFieldSelectsItsTextOnFocus_data() {
        QTest::addColumn<QString>("panelItem");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<bool>("byMouse");
        QTest::newRow("search, clicked") << "N12"
                                         << "Edit3" << true;
        QTest::newRow("search, by Tab") << "N12"
                                        << "Edit2" << false;
        QTest::newRow("editor, clicked") << "N5"
                                         << "Edit13" << true;
        QTest::newRow("editor, by Tab") << "N5"
                                        << "Edit9" << false;
    }

    void numberFieldSelectsItsTextOnFocus() {
        QFETCH(QString, panelItem);
        QFETCH(QString, fieldName);
        QFETCH(bool, byMouse);
        trigger(qPrintable(panelItem));
        QLineEdit* number = field(qPrintable(fieldName));
        number->setText(QStringLiteral("30"));
        if (byMouse) {
            // The click lands near the left edge, over the text, where a plain line edit would
            // just place the cursor.
            QTest::mouseClick(number, Qt::LeftButton, Qt::NoModifier, QPoint(4, number->height() / 2));
        } else {
            // The focus is put one place before the field, so that Tab brings it in as a user's
            // would.
            number->previousInFocusChain()->setFocus();
            press(Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), number);
        QTRY_COMPARE(number->selectedText(), QStringLiteral("30"));
        // A typed 7 leaves "7" and not "307" or "730", which shows that the whole text was
        // selected.
        press(Qt::Key_7);
        QCOMPARE(number->text(), QStringLiteral("7"));
    }

    void panelTakesTheFocusAndEnterRunsItsCommand_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("firstField");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("search") << "N12"
                                << "Edit1"
                                << "Търсене 6/49";
        QTest::newRow("year view") << "N14"
                                   << "UpDown1"
                                   << "Преглед на тиражите от 6/49 от 2000 година";
        // In the editor Enter stores the record, so the expected line is the message of a store
        // and not the heading of a report.
        QTest::newRow("editor") << "N5"
                                << "Edit8"
                                << "Записът беше добавен";
        // The 100 drawings are the slots 0 to 99 that openWindow() writes.
        QTest::newRow("ticket check") << "CheckTicketAction"
                                      << "TicketNumbers"
                                      << "Проверка на фишове в 6/49 (100 тегления)";
        QTest::newRow("shared numbers") << "SharedAction"
                                        << "SharedCount"
                                        << "Тегления с поне 4 общи числа в 6/49 (100 тегления)";
    }

    void panelTakesTheFocusAndEnterRunsItsCommand() {
        QFETCH(QString, item);
        QFETCH(QString, firstField);
        trigger(qPrintable(item));
        // Opening a panel must by itself put the cursor in its first field, before anything is
        // clicked.
        QCOMPARE(QApplication::focusWidget(), find<QWidget>(qPrintable(firstField)));
        if (item == QLatin1String("N5")) {
            // The editor has to be on a free slot for Enter to store, so the next record is taken
            // before the numbers are typed.
            click("NextRecordButton");
            // The number is taken from the field's name: mid(4) of "Edit8" is "8". The fields get
            // 8 to 13, six different numbers valid in 6/49.
            for (const char* name : {"Edit8", "Edit9", "Edit10", "Edit11", "Edit12", "Edit13"})
                field(name)->setText(QString::number(QByteArray(name).mid(4).toInt()));
        } else if (item == QLatin1String("N12")) {
            // By the same rule the search fields get 1 to 6.
            for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"})
                field(name)->setText(QString::number(QByteArray(name).mid(4).toInt()));
        } else if (item == QLatin1String("CheckTicketAction")) {
            field("TicketNumbers")->setText(QStringLiteral("1 2 3 4 5 6"));
        }
        // Pressed without moving the focus, so the field that has it must pass Enter on to the
        // panel's command.
        press(Qt::Key_Return);
        QTEST(output().first(), "firstLine");
    }

    // A store leaves the focus in the first number field; in the year view Tab reaches the commands
    // before the "X".
    void focusFollowsTheWorkInThePanels() {
        trigger("N5");
        click("NextRecordButton");
        for (const char* name : {"Edit8", "Edit9", "Edit10", "Edit11", "Edit12", "Edit13"})
            field(name)->setText(QString::number(QByteArray(name).mid(4).toInt()));
        // A click moves the focus to the button, so finding it in Edit8 afterwards shows that the
        // store moved it back.
        click("Button7");
        QCOMPARE(output().first(), QStringLiteral("Записът беше добавен"));
        QCOMPARE(QApplication::focusWidget(), field("Edit8"));

        trigger("N14");
        QStringList order;
        for (int i = 0; i < 3; ++i) {
            press(Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        // Tab starts from UpDown1, which took the focus when the panel opened, and Button3 is the
        // "X".
        QCOMPARE(order, (QStringList{"Button4", "Button5", "Button3"}));
    }

    void enterOnAFocusedButtonPressesIt() {
        trigger("N12");
        trigger("N14");
        // Enter in a panel normally runs its command. On a focused button it must press that
        // button: Button1 closes the search panel, and Button5 gives the statistics instead of the
        // year view.
        find<QPushButton>("Button1")->setFocus();
        // Key_Enter is the key of the number pad and Key_Return the main one; the test uses each
        // once.
        press(Qt::Key_Enter);
        QVERIFY(find<QFrame>("Panel1")->isHidden());
        find<QPushButton>("Button5")->setFocus();
        press(Qt::Key_Return);
        QCOMPARE(output().first(), QStringLiteral("Статистика на числата 6/49 за 2000 година"));
    }

    void deleteAsksAndOneDeleteCanBeUndone() {
        const QByteArray original = file649();
        trigger("N5");
        auto* slot = find<SpinnerBox>("UpDown2");
        slot->setFocus();
        // The editor opens on the last record, slot 99, and five steps down lead to slot 94.
        for (int i = 0; i < 5; ++i)
            press(Qt::Key_Down);
        QCOMPARE(slot->value(), 94);
        // Nothing has been deleted yet, so there is nothing to undo.
        QVERIFY(!find<QPushButton>("UndoDeleteButton")->isEnabled());

        answer_ = QMessageBox::No;
        click("Button8");
        QCOMPARE(questions_.size(), 1);
        // The question spells out the record, so the user sees what would be lost and not just a
        // slot number.
        QVERIFY2(questions_[0].startsWith(QStringLiteral("Да бъде ли изтрит запис 94 на 6/49: 2000 година, "
                                                         "тираж 94, теглене 1, числа 1,2,3,4,5,6?")),
                 qPrintable(questions_[0]));
        // After "No" the file is the same to the byte, and the record can still be deleted.
        QCOMPARE(file649(), original);
        QVERIFY(find<QPushButton>("Button8")->isEnabled());

        answer_ = QMessageBox::Yes;
        click("Button8");
        QCOMPARE(questions_.size(), 2);
        QVERIFY(file649() != original);
        // After the delete, as after a store or an undo, the next record is typed at once.
        QCOMPARE(QApplication::focusWidget(), field("Edit8"));
        QVERIFY(find<QPushButton>("Button7")->isEnabled());
        QVERIFY(find<QPushButton>("UndoDeleteButton")->isEnabled());

        slot->setFocus();
        // Undo must remember the slot of the deleted record itself, as the spinner may stand
        // elsewhere by then.
        press(Qt::Key_Up); // the user moves on before undoing
        click("UndoDeleteButton");
        QCOMPARE(QApplication::focusWidget(), field("Edit8"));
        // The record is back in its old place with its old content, not added at the end.
        QCOMPARE(file649(), original);
        QCOMPARE(output(), QStringList{QStringLiteral("Изтритият запис беше възстановен")});
        // The spinner returns to the restored record, whatever slot the user had moved to.
        QCOMPARE(slot->value(), 94);
        // The slot is occupied again, so it can be deleted but not stored into.
        QVERIFY(!find<QPushButton>("Button7")->isEnabled() && find<QPushButton>("Button8")->isEnabled());
        // One delete can be undone, once: after the undo the button is off again.
        QVERIFY(!find<QPushButton>("UndoDeleteButton")->isEnabled());
    }

    void gameSwitchNamesTheGameOfTheShownReport_data() {
        QTest::addColumn<QString>("item");
        QTest::newRow("general statistics") << "N11";
        QTest::newRow("analysis: overdue") << "OverdueAction";
        QTest::newRow("analysis: pairs") << "PairsAction";
    }

    void gameSwitchNamesTheGameOfTheShownReport() {
        QFETCH(QString, item);
        trigger(qPrintable(item));
        const QStringList report = output();
        click("ToolButton2");
        QCOMPARE(output().first(), QStringLiteral("Отчетът по-долу е за 6/49, а избраната игра е 6/42"));
        // The notice is one line on top; the report beneath stays exactly as it was.
        QCOMPARE(output().mid(1), report);
        click("ToolButton3");
        QCOMPARE(output().first(), QStringLiteral("Отчетът по-долу е за 6/49, а избраната игра е 5/35"));
        click("ToolButton1");
        // Back on the game of the report the notice goes, and no trace of the two switches
        // remains.
        QCOMPARE(output(), report);

        trigger("N7"); // the author note belongs to no game
        const QStringList note = output();
        click("ToolButton2");
        QCOMPARE(output(), note);
    }

    void outputIsCopiedSavedAndPrinted() {
        trigger("N9");
        auto* memo = find<ui::LineView>("Memo1");
        const QString text = memoText(window_.get());
        // An empty clipboard means that text left from before cannot pass for a copy.
        QApplication::clipboard()->clear();

        memo->setFocus();
        press(Qt::Key_C, Qt::ControlModifier); // nothing selected: all of it
        QCOMPARE(QApplication::clipboard()->text(), text);
        // Ctrl+Home and Shift+End select the first line only, so the second copy must hold just
        // that line.
        press(Qt::Key_Home, Qt::ControlModifier);
        press(Qt::Key_End, Qt::ShiftModifier);
        press(Qt::Key_C, Qt::ControlModifier); // a selection: just the selection
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Статистика на числата от 6/49"));

        QTemporaryDir target;
        auto* actions = window_->findChild<ui::OutputActions*>();
        QVERIFY(actions);
        const QString textFile = target.filePath(QStringLiteral("отчет.txt"));
        ui::FileDialog::setAnswerer(
            [&](ui::FileDialog::Kind, const QString&) { return QStringList{textFile}; });
        press(Qt::Key_S, Qt::ControlModifier);
        // The file is UTF-8 and ends with a newline, which the text in the window does not have.
        QCOMPARE(readFile(target.path(), QStringLiteral("отчет.txt")), (text + u'\n').toUtf8());

        // The parent folders do not exist, so the write fails for any user, even one whom file
        // permissions would not stop.
        const QString unwritable = target.filePath(QStringLiteral("no/such/folder.txt"));
        ui::FileDialog::setAnswerer(
            [&](ui::FileDialog::Kind, const QString&) { return QStringList{unwritable}; });
        trigger("SaveTextItem");
        QCOMPARE(errors_.size(), 1);
        QVERIFY2(errors_[0].startsWith(QStringLiteral("Файлът %1 не можа да бъде записан: ").arg(unwritable)),
                 qPrintable(errors_[0]));
        // Nor is a text saved over an archive, of any folder.
        const QString archive = target.filePath(QStringLiteral("642.dat"));
        ui::FileDialog::setAnswerer([&](ui::FileDialog::Kind, const QString&) { return QStringList{archive}; });
        trigger("SaveTextItem");
        QCOMPARE(errors_.size(), 2);
        QVERIFY2(errors_[1].startsWith(QStringLiteral("Файлът %1 не можа да бъде записан: файл на архив на KAVRO")
                                           .arg(archive)),
                 qPrintable(errors_[1]));
        // The name is refused before the file is opened; opening it for writing would have left an
        // empty 642.dat.
        QVERIFY(!QFileInfo::exists(archive));

        const QString pdf = target.filePath(QStringLiteral("report.pdf"));
        // Stands in for the print dialog: it sends the output to a PDF file and returns true to go
        // on with printing.
        actions->setPrinterSetup([&](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        press(Qt::Key_P, Qt::ControlModifier);
        // Only the size is checked, since the bytes of a PDF are not fixed.
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    void settingsAreRememberedBetweenRuns_data() {
        QTest::addColumn<QString>("selector");
        // GameKind can be a column because it is declared a metatype at the top.
        QTest::addColumn<GameKind>("game");
        QTest::addColumn<QString>("chosenYear"); // the year view follows the remembered game
        // The folder has no drawings of 6/42, so its year view shows 0. 6/49 has drawings of 2000
        // alone and shows that year.
        QTest::newRow("6/42, empty") << "ToolButton2" << GameKind::Game642 << "0";
        QTest::newRow("6/49") << "ToolButton1" << GameKind::Game649 << "2000";
    }

    void settingsAreRememberedBetweenRuns() {
        QFETCH(QString, selector);
        QFETCH(GameKind, game);
        window_->resize(820, 640);
        click(qPrintable(selector));
        trigger("N14");
        trigger("N5");
        trigger("SharedAction");
        // Closing is what writes the settings; the window object itself lives on until
        // reopenWindow() replaces it.
        window_->close();
        QVERIFY(QFileInfo::exists(ui::windowSettingsFile()));
        QVERIFY(ui::windowSettingsFile().startsWith(configFolder_.path()));

        reopenWindow();
        QCOMPARE(window_->state().SelectedGame, game);
        QVERIFY(find<QToolButton>(qPrintable(selector))->isChecked());
        QVERIFY(find<QFrame>("Panel1")->isHidden());
        QVERIFY(!find<QFrame>("Panel2")->isHidden() && !find<QFrame>("Panel3")->isHidden());
        QVERIFY(!find<QFrame>("SharedPanel")->isHidden());
        // The ticket panel was not opened, so after the restart it is not merely hidden but has
        // not been created. Hence findChild(), whose null is the expected result.
        QVERIFY(!window_->findChild<QFrame*>(QStringLiteral("TicketPanel")));
        QCOMPARE(window_->size(), QSize(820, 640));
        QTEST(field("Edit7")->text(), "chosenYear");
    }

    // Under the settings' name may stand what is no settings file: it is neither read in a way that
    // could block nor replaced. `kind` is what is made; a link to it stands under the name for "link…".
    void settingsFileThatIsNoRegularFileIsLeftAlone_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a pipe") << "fifo";
        QTest::newRow("a link to a pipe") << "link-fifo";
        QTest::newRow("a link to a private device node") << "link-device";
    }

    void settingsFileThatIsNoRegularFileIsLeftAlone() {
        QFETCH(QString, kind);
        // The window made by init() is dropped first, so that it cannot write under the name while
        // the test prepares it.
        window_.reset();
        const QString path = ui::windowSettingsFile();
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        // For the "link" rows the object gets the name with ".made" added and the settings' own
        // name becomes a link to it; otherwise the object stands under the name itself.
        const QString made = kind.startsWith(QLatin1String("link")) ? path + QStringLiteral(".made") : path;
        const QByteArray madeName = QFile::encodeName(made);
        const bool device = kind.endsWith(QLatin1String("device"));
        if (device) {
            // Making a device node needs privileges an ordinary user lacks, so a refusal skips the
            // row instead of failing it.
            if (::mknod(madeName.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                QSKIP("no device node can be made here (it takes root)");
        } else {
            QCOMPARE(::mkfifo(madeName.constData(), 0600), 0);
        }
        // Removes the object made; a link to it stands under the settings' name and is removed by
        // cleanup().
        const auto removeMade = qScopeGuard([&] { ::unlink(madeName.constData()); });
        if (made != path)
            QVERIFY(QFile::link(made, path));

        reopenWindow(); // a pipe opened for reading would hold the window back here
        window_->close();
        struct stat status {};
        // Asks about the object itself and not the link: it must still be a pipe or a device after
        // the window has been closed.
        QCOMPARE(::stat(madeName.constData(), &status), 0);
        QVERIFY(device ? S_ISCHR(status.st_mode) : S_ISFIFO(status.st_mode));
        // A save that writes a new file and renames it over the old one would turn the link into a
        // regular file, which this would show.
        QCOMPARE(QFileInfo(path).isSymLink(), made != path);
    }

    void settingsLargerThanTheLimitAreNotRead() {
        window_.reset();
        const QString path = ui::windowSettingsFile();
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        // The start is a valid setting that chooses 6/42. If the file were read, the game would
        // not be 6/49 below.
        QByteArray bytes = "[window]\ngame=6/42\n";
        // The padding alone is as long as the limit, so with the 19 bytes before it the file is 19
        // bytes too long.
        bytes.append(ui::LargestSettingsFile, '#');
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        reopenWindow();
        QCOMPARE(window_->state().SelectedGame, GameKind::Game649);
        // Said once, and the file is kept as it was: the player's settings are not lost.
        const QString said = QStringLiteral("Настройките на прозореца няма да бъдат запазени: %1: по-голям от 64 KB")
                                 .arg(QDir::toNativeSeparators(path));
        QCOMPARE(memoText(window_.get()).count(said), 1);
        // Changes the game so that closing has something new to save; the file must keep its old
        // bytes all the same.
        click("ToolButton2");
        window_->close();
        QCOMPARE(readFile(QFileInfo(path).path(), QFileInfo(path).fileName()), bytes);
    }

    // A remembered size below the window's minimum is not taken; a place on no screen is not either
    // (the size may be kept there).
    void damagedGeometryIsIgnored_data() {
        QTest::addColumn<QRect>("remembered");
        QTest::addColumn<bool>("usualSize");
        QTest::newRow("too small") << QRect(40, 40, 72, 140) << true;
        QTest::newRow("off every screen") << QRect(-9000, -9000, 820, 640) << false;
    }

    void damagedGeometryIsIgnored() {
        QFETCH(QRect, remembered);
        QFETCH(bool, usualSize);
        // Taken from the window init() opened without any settings, so it is the size of a first
        // start.
        const QSize usual = window_->size();
        window_.reset();
        // A plain widget that is not shown supplies a geometry in Qt's own saved format, as the
        // settings would hold it.
        QWidget probe;
        probe.setGeometry(remembered);
        {
            // The block ends the life of the QSettings object, which writes the file before the
            // window reads it.
            QSettings file(ui::windowSettingsFile(), QSettings::IniFormat);
            file.setValue(QStringLiteral("window/geometry"), probe.saveGeometry());
        }
        reopenWindow();
        if (usualSize)
            QCOMPARE(window_->size(), usual);
        // Holds in both rows: whatever size was remembered, the window is no narrower than its
        // controls need.
        QVERIFY(window_->width() >= window_->minimumSizeHint().width());
        const QRect screen = window_->screen()->availableGeometry();
        // Part of the window has to be on the screen; a window at -9000 could not be reached with
        // the mouse.
        QVERIFY(screen.intersects(window_->geometry()));
    }

    void minimumSizeKeepsEveryPanelsControlsInView() {
        trigger("N12");
        trigger("N14");
        trigger("N5");
        trigger("CheckTicketAction");
        trigger("SharedAction");
        // Far below the minimum, so the window has to refuse and settle at the smallest size it
        // allows.
        window_->resize(120, 120);
        // The layout may need a turn of the event loop to enforce the minimum, hence the wait.
        QTRY_VERIFY(window_->width() >= window_->minimumSizeHint().width());
        for (const char* panel : {"Panel1", "Panel2", "Panel3", "TicketPanel", "SharedPanel"}) {
            // Direct children only: the inner parts of a compound control lie within it and need
            // no check of their own.
            for (QWidget* control : find<QFrame>(panel)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                // A control's position is relative to its panel, so it is converted to window
                // coordinates before the comparison.
                const QRect inWindow(control->mapTo(window_.get(), QPoint(0, 0)), control->size());
                QVERIFY2(window_->rect().contains(inWindow), qPrintable(control->objectName()));
            }
        }
        QVERIFY(find<ui::LineView>("Memo1")->height() > 0);
    }

    // A first start shows the welcome text whole; however many panels are open, the window asks for no
    // more width than the screen has.
    void windowFitsTheWelcomeTextAndTheScreen() {
        auto* memo = find<ui::LineView>("Memo1");
        const QFontMetrics metrics(memo->font());
        int widest = 0;
        // The width is measured in the font the view uses, so the check holds for whatever font
        // the desktop gives.
        for (const QString& line : ui::welcomeText())
            widest = std::max(widest, metrics.horizontalAdvance(line));
        // The text has a margin on both sides, so twice the margin is added to the widest line.
        QVERIFY2(memo->viewport()->width() >= widest + 2 * ui::LineView::Margin,
                 qPrintable(QString::number(memo->viewport()->width())));
        // One line height for each line of text: all of them must fit without scrolling.
        QVERIFY(memo->viewport()->height() >= int(ui::welcomeText().size()) * metrics.height());

        for (const char* item : {"N12", "N14", "N5", "CheckTicketAction", "SharedAction", "StrategyAction"})
            trigger(item);
        const int room = window_->screen()->availableGeometry().width();
        // A minimum wider than the screen could not be cured by the user, as the window cannot be
        // made narrower than that.
        QVERIFY2(window_->minimumSizeHint().width() <= room,
                 qPrintable(QStringLiteral("%1 > %2").arg(window_->minimumSizeHint().width()).arg(room)));
    }

    void qtTextsAreInBulgarian() {
        // translate() gives back the source text when it finds no translation. Without Qt's own
        // catalogue there is nothing to test, so the test is skipped.
        if (QCoreApplication::translate("QPlatformTheme", "&Yes") == QLatin1String("&Yes"))
            QSKIP("Qt's Bulgarian translations are not installed");
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Да"));
        // Only the difference from English is checked, so the exact wording is left to Qt's
        // translators.
        QVERIFY(QCoreApplication::translate("QWidgetTextControl", "&Copy") != QLatin1String("&Copy"));
    }

    // Folder names are bytes: one that is no valid UTF-8 is entered and used as ".".
    void folderNamedByBytesOpensAndSaves() {
        QTemporaryDir root;
        // The bytes FF and FE occur in no valid UTF-8, so the name cannot go through QString and
        // back. The folder and its file are therefore made with C calls on the raw bytes.
        QByteArray folder = QFile::encodeName(root.path()) + "/archive\xff\xfe";
        QVERIFY(::mkdir(folder.constData(), 0700) == 0);
        const QByteArray image = imageOf(occupiedRange(0, 9));
        FILE* file = std::fopen((folder + "/649.dat").constData(), "wb");
        QVERIFY(file && std::fwrite(image.constData(), 1, image.size(), file) == size_t(image.size()));
        std::fclose(file);
        const QString previous = QDir::currentPath();
        // QTemporaryDir cannot remove what it cannot name as text.
        const auto back = qScopeGuard([&] {
            // The order counts: the process leaves the folder and the window is destroyed before
            // the file and the folder are removed. The guard is declared after root, so it runs
            // before root is cleaned up.
            QDir::setCurrent(previous);
            window_.reset();
            ::unlink((folder + "/649.dat").constData());
            ::rmdir(folder.constData());
        });

        // Writable arrays, because argv is a list of pointers to non-const characters.
        char program[] = "kavro", dir[] = "--dir";
        char* argv[] = {program, dir, folder.data()};
        const ui::StartOptions options = ui::readStartOptions(ui::startArguments(3, argv));
        QCOMPARE(options.Error, QString());
        window_ = std::make_unique<TForm1>(options.ArchiveFolder);
        window_->show();
        // All ten records are there, so the archive was found although its folder has no name as
        // text.
        QCOMPARE(window_->state().archive(GameKind::Game649).RecordCount, quint16(10));
        trigger("N5");
        click("NextRecordButton");
        for (const char* name : {"Edit8", "Edit9", "Edit10", "Edit11", "Edit12", "Edit13"})
            field(name)->setText(QString::number(QByteArray(name).mid(4).toInt()));
        click("Button7");
        QCOMPARE(output().first(), QStringLiteral("Записът беше добавен"));
        // A record takes 18 bytes, so slot 10, the first after the ten, starts at byte 180. Its
        // first two bytes are the year, low byte first: D0 07 is 0x07D0 = 2000. Reading through
        // "." shows that the store went to the right folder.
        QCOMPARE(readFile(QDir(QStringLiteral(".")), QStringLiteral("649.dat")).mid(10 * 18, 2),
                 QByteArray("\xd0\x07"));
    }

    // A GTK desktop names its dark theme in GTK_THEME; the window then takes a dark palette.
    void darkDesktopThemeIsRecognised_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("dark");
        QTest::newRow("variant") << "Adwaita:dark" << true;
        QTest::newRow("in the name") << "Yaru-dark" << true;
        // The variant after the colon outweighs the name, so a theme called dark is light here.
        QTest::newRow("light variant of a dark name") << "Dark-Theme:light" << false;
        QTest::newRow("light") << "Adwaita" << false;
        QTest::newRow("unset") << "" << false;
    }

    void darkDesktopThemeIsRecognised() {
        QFETCH(QString, theme);
        QTEST(ui::themePrefersDark(theme), "dark");
        // Lightness runs from 0 to 255; 128 is the middle, with the background below it and the
        // text not.
        QVERIFY(ui::darkPalette().color(QPalette::Window).lightness() < 128);
        QVERIFY(ui::darkPalette().color(QPalette::Text).lightness() >= 128);
    }

    void commandLineChoosesTheArchiveFolder_data() {
        // "@" stands for the test's temporary folder, whose path is known only when the row runs;
        // it is replaced in the arguments and in the expected error.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>(
            "folder"); // relative to the test's temporary folder; "." the working directory
        QTest::addColumn<QString>("error");
        // The name of this row is also looked at by the test, which makes the archive file only
        // where it finds these words. Renaming the row changes what is tested.
        QTest::newRow("none, an archive file here") << QStringList{} << "."
                                                    << "";
        QTest::newRow("none, no archive file here") << QStringList{} << "data/kavro"
                                                    << "";
        QTest::newRow("--dir") << QStringList{"--dir", "@/archives"} << "archives"
                               << "";
        QTest::newRow("--dir=") << QStringList{"--dir=@/archives"} << "archives"
                                << "";
        QTest::newRow("--user-folder, made") << QStringList{"--user-folder"} << "data/kavro"
                                             << "";
        // In the rows that end in an error the folder is left empty, and the test then makes no
        // check of it.
        QTest::newRow("missing folder") << QStringList{"--dir", "@/missing"} << ""
                                        << "@/missing: няма такава папка";
        QTest::newRow("a file") << QStringList{"--dir", "@/file"} << ""
                                << "@/file: не е папка";
        QTest::newRow("no folder") << QStringList{"--dir"} << ""
                                   << "след --dir трябва да има папка";
        QTest::newRow("both") << QStringList{"--dir", "@/archives", "--user-folder"} << ""
                              << "--dir и --user-folder не могат да се дадат заедно";
        QTest::newRow("unknown") << QStringList{"--verbose"} << ""
                                 << "непознат аргумент „--verbose“; „kavro --help“ показва употребата";
    }

    void commandLineChoosesTheArchiveFolder() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        QFETCH(QString, error);
        QTemporaryDir root;
        QDir(root.path()).mkdir(QStringLiteral("archives"));
        writeFile(root.path(), QStringLiteral("file"), "x");
        // Puts the user's data folder inside the temporary one, where the "data/kavro" rows expect
        // the archive folder to be.
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath(QStringLiteral("data"))));
        // Started in the temporary folder, which holds an archive file only where the row says so.
        const QString previous = QDir::currentPath();
        // Declared after root, so the process leaves the temporary folder before that is removed.
        const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
        QDir::setCurrent(root.path());
        // The file is empty: its presence under an archive's name decides, not its content.
        if (QByteArray(QTest::currentDataTag()).contains("an archive file here"))
            writeFile(root.path(), QStringLiteral("642.dat"), QByteArray());
        arguments.replaceInStrings(QStringLiteral("@"), root.path());
        // The list starts with the program's name, as a command line does.
        arguments.prepend(QStringLiteral("kavro"));

        const ui::StartOptions options = ui::readStartOptions(arguments);
        // Unset before the checks, because a failed one returns at once and would leave the
        // variable to the tests that follow.
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(options.Error, error.replace(u'@', root.path()));
        if (folder == QLatin1String("."))
            QCOMPARE(options.ArchiveFolder, QDir::current());
        else if (!folder.isEmpty())
            QCOMPARE(options.ArchiveFolder.absolutePath(), root.filePath(folder));
        // The folder must exist afterwards, even where the test did not make it: "data/kavro" is
        // created while the options are read.
        if (!folder.isEmpty() && folder != QLatin1String("."))
            QVERIFY(QFileInfo(root.filePath(folder)).isDir());
    }
};

int main(int argc, char** argv) {
    // KavroApplication must exist before any widget, and the tests need it rather than a plain
    // QApplication, hence no ready-made test main.
    kavro::ui::KavroApplication application(argc, argv);
    TestWindowConveniences test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_conveniences.moc"
