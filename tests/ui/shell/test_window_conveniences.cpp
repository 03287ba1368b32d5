// SPDX-License-Identifier: GPL-3.0-or-later
// The window's conveniences as a user works: spinners held and stepped by keys, the focus following the
// work, Enter running a panel's command, a delete undone, the output copied, saved and printed.
#include "support/fresh_window_fixture.h"
#include "ui/output/line_view.h"
#include "ui/output/output_actions.h"
#include "ui/panels/spinner_box.h"
#include "ui/shell/kavro_application.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace kavro;
using namespace kavro::test;
using kavro::ui::SpinnerBox;

// Works the window with mouse and keys and checks what makes it comfortable: where the focus goes,
// what Enter and the spinner keys do, how a delete is undone, and how the output is copied, saved
// and printed. Each test and each data row gets a newly opened window from the fixture, starting
// on 6/49 with slots 0 to 99 filled. Actions open the panels, keys and clicks follow, and the
// results are read from controls, from the output or from the files. Questions and errors are
// collected in questions_ and errors_, and answer_ decides the reply to a question.
class TestWindowConveniences : public QObject, protected FreshWindowFixture {
    Q_OBJECT

    static QRect arrowRect(SpinnerBox* box, QStyle::SubControl arrow) {
        // Asks the box's own style where the arrow lies, so the clicks hit it under any style and
        // size. The rectangle is in the box's coordinates, as QTest's mouse calls expect.
        QStyleOptionSpinBox option;
        option.initFrom(box);
        option.rect = box->rect();
        option.subControls = QStyle::SC_All;
        option.buttonSymbols = box->buttonSymbols();
        // Both arrows are described as enabled whatever the value is, since only their place is
        // wanted.
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        return box->style()->subControlRect(QStyle::CC_SpinBox, &option, arrow, box);
    }

private slots:
    void initTestCase() { answerBoxes(); }

    void init() { openWindow(); }

    void cleanup() { closeWindow(); }

    void spinnerRepeatsWhileHeldAndTakesKeysAfterAClick_data() {
        QTest::addColumn<QString>("spinner");
        QTest::addColumn<int>("start"); // above the lower bound
        // The last spinner gets a start of 3 because its range is small. Three is the least that
        // will do, as the test waits for three steps down.
        for (const char* name : {"UpDown1", "UpDown2", "UpDown3", "UpDown4", "UpDown5"})
            QTest::newRow(name) << name << (QLatin1String(name) == QLatin1String("UpDown5") ? 3 : 50);
    }

    void spinnerRepeatsWhileHeldAndTakesKeysAfterAClick() {
        QFETCH(QString, spinner);
        QFETCH(int, start);
        // Both panels are opened, since the year spinner is in one and the other four are in the
        // editor.
        trigger("N14");
        trigger("N5");
        auto* box = find<SpinnerBox>(qPrintable(spinner));
        // The archive holds only the year 2000, which leaves this spinner no room to move, so it
        // gets a range of 0 to 100 for the test.
        if (spinner == QLatin1String("UpDown1"))
            box->mirror(Spinner(0, 100, start));
        // Turns the offset from the data row into a value. A box that starts at 0 gets 50, and one
        // with a higher bound gets that much above it.
        start += box->minimum();
        box->mirror(Spinner(box->minimum(), box->maximum(), start));

        const QPoint down = arrowRect(box, QStyle::SC_SpinBoxDown).center();
        QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, down);
        // A plain press makes one step, so a fall of three proves the repeat. The repeat runs on a
        // timer, hence the wait, with five seconds as the limit for a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(box->value() <= start - 3, 5000);
        // Without the release the box would go on stepping down and spoil the exact values
        // compared below.
        QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, down);

        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, arrowRect(box, QStyle::SC_SpinBoxUp).center());
        // Read here and not computed, because the number of steps made while the button was held
        // depends on timing.
        const int afterClick = box->value();
        // The click on the arrow must also have given the box the focus, or the arrow keys that
        // follow would not reach it.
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
        // A step that would pass the bound ends on it: 995 + 10 stops at 999, and in the next row
        // 4 - 10 stops at 0.
        QTest::newRow("draw stops at its bound") << "UpDown4" << 995 << Qt::Key_PageUp << 999;
        QTest::newRow("record stops at 0") << "UpDown2" << 4 << Qt::Key_PageDown << 0;
        // Page Up must leave this spinner alone, so the expected value equals the start.
        QTest::newRow("drawing: arrows only") << "UpDown5" << 2 << Qt::Key_PageUp << 2;
    }

    void pageKeysStepByTen() {
        QFETCH(QString, spinner);
        QFETCH(int, start);
        QFETCH(Qt::Key, key);
        trigger("N14");
        trigger("N5");
        auto* box = find<SpinnerBox>(qPrintable(spinner));
        // Sets the value without user action. The year chooser again needs a made-up range, as the
        // archive covers a single year; the others keep their own bounds.
        box->mirror(Spinner(spinner == QLatin1String("UpDown1") ? 0 : box->minimum(),
                            spinner == QLatin1String("UpDown1") ? 100 : box->maximum(), start));
        box->setFocus();
        press(key);
        // QTEST takes the expected value from the column of that name in the current row.
        QTEST(box->value(), "expected");
        // Slot n holds draw n in this archive, so after Page Down from 50 the field must read 40,
        // like the spinner.
        if (spinner == QLatin1String("UpDown2")) // the record spinner shows the slot it went to
            QCOMPARE(field("Edit16")->text(), QString::number(box->value()));
    }

    // Ctrl+1, Ctrl+2 and Ctrl+3 switch the game as its buttons do, with the focus in a panel's field.
    void gameSwitchesFromTheKeyboard_data() {
        QTest::addColumn<int>("digit");
        QTest::addColumn<QString>("button");
        QTest::addColumn<GameKind>("game");
        // There is no row for 6/49, because the window starts on it. The test body covers Ctrl+1
        // by switching back.
        QTest::newRow("6/42") << 2 << "ToolButton2" << GameKind::Game642;
        QTest::newRow("5/35") << 3 << "ToolButton3" << GameKind::Game535;
    }
    void gameSwitchesFromTheKeyboard() {
        QFETCH(int, digit);
        QFETCH(QString, button);
        QFETCH(GameKind, game);
        trigger("N5");
        // Something in the editor must have the focus, otherwise the test would not show that the
        // shortcut works from inside a panel.
        QVERIFY(QApplication::focusWidget());
        // The digit keys have consecutive codes, so Key_0 + 2 is Key_2.
        press(Qt::Key(Qt::Key_0 + digit), Qt::ControlModifier);
        QTRY_VERIFY(find<QToolButton>(qPrintable(button))->isChecked()); // a shortcut's click takes a moment
        QCOMPARE(window_->state().SelectedGame, game);
        press(Qt::Key_1, Qt::ControlModifier);
        QTRY_VERIFY(find<QToolButton>("ToolButton1")->isChecked());
        QCOMPARE(window_->state().SelectedGame, GameKind::Game649);
    }

    // Slots 0..99 hold draws 0..99 of 2000: the next is slot 100, draw 100 of 2000, typed over at once.
    void nextGoesToTheSlotAfterTheLastRecord() {
        trigger("N5");
        click("NextRecordButton");
        QCOMPARE(field("Edit14")->text(), QStringLiteral("100"));
        QCOMPARE(field("Edit15")->text(), QStringLiteral("2000"));
        QCOMPARE(field("Edit16")->text(), QStringLiteral("100"));
        QCOMPARE(field("Edit17")->text(), QStringLiteral("1"));
        QVERIFY(find<QPushButton>("Button7")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), field("Edit8"));
        // The selection may come a moment after the focus, so it is waited for. It has to be there
        // before the key, which then replaces the 0 and does not join it.
        QTRY_COMPARE(field("Edit8")->selectedText(), QStringLiteral("0"));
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

    // Reaches the field by click or by Tab and expects the same result: the old 30 is selected and
    // the first digit replaces it, giving "7" and not "307" or "730".
    void numberFieldSelectsItsTextOnFocus() {
        QFETCH(QString, panelItem);
        QFETCH(QString, fieldName);
        QFETCH(bool, byMouse);
        trigger(qPrintable(panelItem));
        QLineEdit* number = field(qPrintable(fieldName));
        number->setText(QStringLiteral("30"));
        if (byMouse) {
            // A click normally sets the cursor and drops the selection. Clicking near the left
            // edge, on the text, shows that the field selects its text all the same.
            QTest::mouseClick(number, Qt::LeftButton, Qt::NoModifier, QPoint(4, number->height() / 2));
        } else {
            // Starts from the control before the field and tabs into it, so the focus arrives with
            // the Tab reason as it does for a user.
            number->previousInFocusChain()->setFocus();
            press(Qt::Key_Tab);
        }
        QCOMPARE(QApplication::focusWidget(), number);
        QTRY_COMPARE(number->selectedText(), QStringLiteral("30"));
        press(Qt::Key_7);
        QCOMPARE(number->text(), QStringLiteral("7"));
    }

    // Each row names the menu item, the control that must have the focus when the panel opens, and
    // the first output line of the command Enter should run.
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
        QTest::newRow("editor") << "N5"
                                << "Edit8"
                                << "Записът беше добавен";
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
        // Checked before anything is filled in, so the focus can only come from opening the panel.
        QCOMPARE(QApplication::focusWidget(), find<QWidget>(qPrintable(firstField)));
        if (item == QLatin1String("N5")) {
            // Storing needs an empty slot, and the editor opens on an occupied one.
            click("NextRecordButton");
            // The digits of the name serve as the number: "Edit8" gives 8 and "Edit13" gives 13,
            // six different numbers valid in 6/49. The search fields get 1 to 6 in the same way.
            for (const char* name : {"Edit8", "Edit9", "Edit10", "Edit11", "Edit12", "Edit13"})
                field(name)->setText(QString::number(QByteArray(name).mid(4).toInt()));
        } else if (item == QLatin1String("N12")) {
            for (const char* name : {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"})
                field(name)->setText(QString::number(QByteArray(name).mid(4).toInt()));
        } else if (item == QLatin1String("CheckTicketAction")) {
            field("TicketNumbers")->setText(QStringLiteral("1 2 3 4 5 6"));
        }
        // The year view and the shared numbers come here with nothing entered, so Enter must work
        // with the values those panels open with.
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
        click("Button7");
        QCOMPARE(output().first(), QStringLiteral("Записът беше добавен"));
        // The mouse click went to the store button, so the focus has to be sent back to the first
        // field on purpose.
        QCOMPARE(QApplication::focusWidget(), field("Edit8"));

        trigger("N14");
        QStringList order;
        // Starts from the year spinner, which has the focus when the panel opens. The panel's
        // closing button must come last.
        for (int i = 0; i < 3; ++i) {
            press(Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, (QStringList{"Button4", "Button5", "Button3"}));
    }

    void enterOnAFocusedButtonPressesIt() {
        // Opens two panels, so that a key handled by the wrong one would show.
        trigger("N12");
        trigger("N14");
        // Enter in a panel runs the panel's command, but on a focused button it must press that
        // button: here it closes the search panel.
        find<QPushButton>("Button1")->setFocus();
        press(Qt::Key_Enter);
        QVERIFY(find<QFrame>("Panel1")->isHidden());
        // The year panel's own Enter command is the list of drawings. The statistics title proves
        // that the focused button won.
        find<QPushButton>("Button5")->setFocus();
        press(Qt::Key_Return);
        QCOMPARE(output().first(), QStringLiteral("Статистика на числата 6/49 за 2000 година"));
    }

    void deleteAsksAndOneDeleteCanBeUndone() {
        const QByteArray original = file649();
        trigger("N5");
        auto* slot = find<SpinnerBox>("UpDown2");
        slot->setFocus();
        // The editor opens on slot 99, so five steps down lead to 94, a record in the middle of
        // the archive.
        for (int i = 0; i < 5; ++i)
            press(Qt::Key_Down);
        QCOMPARE(slot->value(), 94);
        QVERIFY(!find<QPushButton>("UndoDeleteButton")->isEnabled());

        // Refusing first: the question names the whole record, and after "Не" the file is
        // unchanged and the record can still be deleted.
        answer_ = QMessageBox::No;
        click("Button8");
        QCOMPARE(questions_.size(), 1);
        QVERIFY2(questions_[0].startsWith(QStringLiteral("Да бъде ли изтрит запис 94 на 6/49: 2000 година, "
                                                         "тираж 94, теглене 1, числа 1,2,3,4,5,6?")),
                 qPrintable(questions_[0]));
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
        // Leaves the spinner on 95. Undo must still restore slot 94, the one deleted, and bring
        // the editor back to it.
        press(Qt::Key_Up); // the user moves on before undoing
        click("UndoDeleteButton");
        QCOMPARE(QApplication::focusWidget(), field("Edit8"));
        // Compares the whole file, so the record must return with the same content to the same
        // slot.
        QCOMPARE(file649(), original);
        QCOMPARE(output(), QStringList{QStringLiteral("Изтритият запис беше възстановен")});
        QCOMPARE(slot->value(), 94);
        QVERIFY(!find<QPushButton>("Button7")->isEnabled() && find<QPushButton>("Button8")->isEnabled());
        // One delete gives one undo: once it is used, the button is off again.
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
        // The report stays and a single line above it names both games. mid(1) checks that nothing
        // below that line changed.
        click("ToolButton2");
        QCOMPARE(output().first(), QStringLiteral("Отчетът по-долу е за 6/49, а избраната игра е 6/42"));
        QCOMPARE(output().mid(1), report);
        // A second switch must rewrite the line for the new game and still name 6/49, the game of
        // the report.
        click("ToolButton3");
        QCOMPARE(output().first(), QStringLiteral("Отчетът по-долу е за 6/49, а избраната игра е 5/35"));
        // Back on the report's own game the line must go, leaving the output exactly as it was
        // first shown.
        click("ToolButton1");
        QCOMPARE(output(), report);

        trigger("N7"); // the author note belongs to no game
        const QStringList note = output();
        click("ToolButton2");
        QCOMPARE(output(), note);
    }

    // A file of bytes that are no drawings is named once, at start, with its count; a record stored
    // afterwards reloads the files without saying it again.
    void damagedArchiveIsNamedOnceAtStart() {
        // A file of the right size, so only its content can show that it is damaged. With each
        // byte the same, no slot looks empty and all 15001 count as records.
        writeFile(folder_->path(), QStringLiteral("642.dat"), QByteArray(ArchiveImageSize, '\x7f'));
        // The window from init() had already read the folder, and only a new start reports the
        // damage.
        reopenWindow();
        const auto notices = [this] { return output().filter(QStringLiteral("е повреден")); };
        QCOMPARE(notices(),
                 QStringList{QStringLiteral("Файлът „%1“ е повреден: 15001 записа в него не са тегления "
                                            "на 6/42.")
                                 .arg(QDir::toNativeSeparators(
                                     QDir(folder_->path()).filePath(QStringLiteral("642.dat"))))});
        QCOMPARE(output().filter(QStringLiteral("извън допустимото")).size(), 1);
        // The damaged records are still counted in the status bar; they are named and not dropped.
        QCOMPARE(find<QLabel>("StatusPanel1")->text(), QStringLiteral("6/42   15001 записа"));
        trigger("N5");
        click("NextRecordButton");
        const char* fields[] = {"Edit8", "Edit9", "Edit10", "Edit11", "Edit12", "Edit13"};
        for (int i = 0; i < 6; ++i)
            field(fields[i])->setText(QString::number(i + 1));
        click("Button7");
        QCOMPARE(find<QLabel>("StatusPanel0")->text(), QStringLiteral("6/49   101 записа"));
        // The comparison is with the whole output, so a repeated notice about 6/42 would fail it.
        QCOMPARE(output(), QStringList{QStringLiteral("Записът беше добавен")});
    }

    void outputIsCopiedSavedAndPrinted() {
        trigger("N9");
        auto* memo = find<ui::LineView>("Memo1");
        const QString text = memoText(window_.get());
        QApplication::clipboard()->clear();

        memo->setFocus();
        press(Qt::Key_C, Qt::ControlModifier); // nothing selected: all of it
        QCOMPARE(QApplication::clipboard()->text(), text);
        // Ctrl+Home and Shift+End select the first line only, which is the report's title.
        press(Qt::Key_Home, Qt::ControlModifier);
        press(Qt::Key_End, Qt::ShiftModifier);
        press(Qt::Key_C, Qt::ControlModifier); // a selection: just the selection
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Статистика на числата от 6/49"));

        QTemporaryDir target;
        // The object behind the save and print commands is found as a child of the window, because
        // the printer setup below has to be replaced on it.
        auto* actions = window_->findChild<ui::OutputActions*>();
        QVERIFY(actions);
        const QString textFile = target.filePath(QStringLiteral("отчет.txt"));
        // Answers the file dialog with a path, so the real save code runs without a dialog on
        // screen.
        ui::FileDialog::setAnswerer(
            [&](ui::FileDialog::Kind, const QString&) { return QStringList{textFile}; });
        press(Qt::Key_S, Qt::ControlModifier);
        // The saved file is the output text with one final line break, in UTF-8. The Cyrillic file
        // name is part of the check.
        QCOMPARE(readFile(target.path(), QStringLiteral("отчет.txt")), (text + u'\n').toUtf8());

        // The folder of this path does not exist, so the write must fail and be reported with the
        // path in the platform's own form.
        const QString unwritable = target.filePath(QStringLiteral("no/such/folder.txt"));
        ui::FileDialog::setAnswerer(
            [&](ui::FileDialog::Kind, const QString&) { return QStringList{unwritable}; });
        trigger("SaveTextItem");
        QCOMPARE(errors_.size(), 1);
        QVERIFY2(errors_[0].startsWith(QStringLiteral("Файлът %1 не можа да бъде записан: ")
                                           .arg(QDir::toNativeSeparators(unwritable))),
                 qPrintable(errors_[0]));
        // Nor is a text saved over an archive, of any folder.
        const QString archive = target.filePath(QStringLiteral("642.dat"));
        ui::FileDialog::setAnswerer(
            [&](ui::FileDialog::Kind, const QString&) { return QStringList{archive}; });
        trigger("SaveTextItem");
        QCOMPARE(errors_.size(), 2);
        QVERIFY2(
            errors_[1].startsWith(QStringLiteral("Файлът %1 не можа да бъде записан: файл на архив на KAVRO")
                                      .arg(QDir::toNativeSeparators(archive))),
            qPrintable(errors_[1]));
        QVERIFY(!QFileInfo::exists(archive));

        const QString pdf = target.filePath(QStringLiteral("report.pdf"));
        // Takes the place of the print dialog: it directs the printer to a PDF file, and returning
        // true lets the printing go on.
        actions->setPrinterSetup([&](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            return true;
        });
        press(Qt::Key_P, Qt::ControlModifier);
        // Only shows that something was printed; the content of the pages is not checked.
        QVERIFY(QFileInfo(pdf).size() > 0);
    }
};

// The window runs under the program's own application class, as it does for a user. The
// application must exist before any widget, so it is built first.
int main(int argc, char** argv) {
    kavro::ui::KavroApplication application(argc, argv);
    TestWindowConveniences test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_conveniences.moc"
