// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands: reports, the record editor, searches, the author note, web links and
// the application's error report, each run as a user runs it.
#include "support/main_window_fixture.h"
#include "ui/dialogs/error_report.h"
#include "ui/panels/spinner_box.h"
#include "ui/shell/build_settings.h"
#include "ui/shell/kavro_application.h"
#include "ui/shell/web_links.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace kavro;
using namespace kavro::test;
using kavro::ui::TForm1;

namespace {

// Runs the main window's commands through its actions, buttons and fields and compares the output
// lines, the panels and the message boxes with what a user should see. The fixture's folder is set
// up once, while a window is opened and closed round each test, so the editor test ends with the
// archive file byte for byte as it began. Thrower serves the last test: it throws from an event
// handler, and the KavroApplication made in main() has to turn that into an error box and carry
// on.
class Thrower : public QObject {
public:
    // Only QEvent::User throws, so other events reach QObject as usual. The text has no full stop,
    // which lets the test see the report add one.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User)
            throw std::runtime_error("Пробна грешка");
        return QObject::event(event);
    }
};

} // namespace

// QObject has to be the first base for moc. The fixture is inherited as protected, so its helpers
// and its records, such as boxes_ and opened_, are used here as plain members.
class TestWindowCommands : public QObject, protected MainWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { setUpFolder(); }
    // Qt Test calls init() and cleanup() round each test function and each data row, so panels,
    // the selected game and remembered slots do not carry over.
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    // The fixture's 6/49 holds 100 drawings of 1..6 in 2000, its 6/42 ten, and there is no 5/35 file.
    void reportsReplaceTheOutput() {
        showWindow();
        trigger("N9");
        // Three heading lines, then one line for each of the 49 numbers, so index 3 is the first
        // number.
        QCOMPARE(output().size(), 3 + 49);
        QCOMPARE(output()[0], QStringLiteral("Статистика на числата от 6/49"));
        QCOMPARE(output()[3], QStringLiteral("1 - 100"));
        trigger("N10");
        QCOMPARE(output()[0], QStringLiteral("Статистика на числата от 6/49 сортирана"));
        // The sorted report starts with the rarest numbers. Since the drawings hold only 1 to 6,
        // the numbers from 7 up have a count of 0, and 7 comes first among these equals.
        QCOMPARE(output()[3], QStringLiteral("7 - 0"));
        trigger("N11");
        QCOMPARE(output()[5], QStringLiteral("100 тегления"));

        // Start-up left the chooser on the (empty) range of 5/35; the panel opens on that of 6/49.
        trigger("N14");
        QVERIFY(shown("Panel2"));
        QCOMPARE(find<QLineEdit>("Edit7")->text(), QStringLiteral("2000"));
        QCOMPARE(find<QSpinBox>("UpDown1")->minimum(), 2000);

        // Switching the game with the panel open must take the panel along: its commands now work
        // on the ten drawings of 6/42.
        click("ToolButton2");
        click("Button4");
        // Two heading lines and ten drawings. Draw numbers in the fixture start at 0, so the first
        // line reads "0 тираж".
        QCOMPARE(output().size(), 2 + 10);
        QCOMPARE(output()[0], QStringLiteral("Преглед на тиражите от 6/42 от 2000 година"));
        QCOMPARE(output()[2], QStringLiteral("0 тираж 1 теглене - 1,2,3,4,5,6"));
        click("Button5");
        QCOMPARE(output().size(), 2 + 42);
        QCOMPARE(output()[2], QStringLiteral("1 - 10"));

        // With no 5/35 file there is no year to choose, and the field shows 0. The statistics must
        // still come out with their title.
        click("ToolButton3");
        QCOMPARE(find<QLineEdit>("Edit7")->text(), QStringLiteral("0"));
        click("Button5");
        QCOMPARE(output()[0], QStringLiteral("Статистика на числата 5/35 за 0 година"));
    }

    // As a user: open the editor, step to the first empty slot, type, store, delete, switch games.
    void editorStoresAndDeletesAsTheUserWalksIt() {
        showWindow();
        // Types key by key, because the two-character limit acts on typing. A shorter list changes
        // only the leading fields and leaves the others as they were.
        const auto typeNumbers = [this](const QStringList& texts) {
            const char* fields[] = {"Edit8", "Edit9", "Edit10", "Edit11", "Edit12", "Edit13"};
            for (int i = 0; i < texts.size(); ++i) {
                find<QLineEdit>(fields[i])->clear();
                QTest::keyClicks(find<QLineEdit>(fields[i]), texts[i]);
            }
        };
        auto* slot = find<ui::SpinnerBox>("UpDown2");
        // The editor starts on the last occupied slot: 100 records fill slots 0 to 99.
        QCOMPARE(slot->value(), 99);
        QCOMPARE(find<QLineEdit>("Edit8")->text(), QStringLiteral("1"));

        trigger("N5");
        QVERIFY(shown("Panel3"));
        QCOMPARE(output().size(), 7);
        QCOMPARE(output()[0], QStringLiteral("Редактор"));

        // One step past the last record is the empty slot 100. It offers the next draw, 100 of
        // 2000, with its number at 0, and only storing is possible there; on an occupied slot it
        // is the other way round.
        QTest::keyClick(slot, Qt::Key_Up);
        QCOMPARE(find<QLineEdit>("Edit14")->text(), QStringLiteral("100"));
        QCOMPARE(find<QLineEdit>("Edit15")->text(), QStringLiteral("2000"));
        QCOMPARE(find<QLineEdit>("Edit8")->text(), QStringLiteral("0"));
        QVERIFY(find<QPushButton>("Button7")->isEnabled() && !find<QPushButton>("Button8")->isEnabled());

        typeNumbers({"123", "2", "3", "4", "5", "6"}); // two characters at most
        QCOMPARE(find<QLineEdit>("Edit8")->text(), QStringLiteral("12"));
        // Retypes only the first field. The other five keep 2 to 6 from the call above, so 1 to 6
        // is stored.
        typeNumbers({"1"});
        click("Button7");
        QCOMPARE(output(), QStringList{QStringLiteral("Записът беше добавен")});
        QCOMPARE(find<QLabel>("StatusPanel0")->text(), QStringLiteral("6/49   101 записа"));
        QVERIFY(!find<QPushButton>("Button7")->isEnabled() && find<QPushButton>("Button8")->isEnabled());

        click("Button8");
        QCOMPARE(output(), QStringList{QStringLiteral("Записът беше изтрит")}); // not the store's line
        QCOMPARE(find<QLabel>("StatusPanel0")->text(), QStringLiteral("6/49   100 записа"));
        QVERIFY(find<QPushButton>("Button7")->isEnabled());
        // The whole file is compared, not just the count, so the deleted slot must be left exactly
        // as an unused one.
        QCOMPARE(readFile(folder_.path(), QStringLiteral("649.dat")), imageOf(occupiedRange(0, 99)));

        click("ToolButton2");
        QCOMPARE(slot->value(), 9);
        click("ToolButton1"); // the stored and deleted slot is remembered
        QCOMPARE(slot->value(), 100);
        click("Button6");
        QVERIFY(!shown("Panel3"));
    }

    // The two-character limit holds for typing only: a damaged record's number is shown whole.
    void editorShowsAStoredNumberWhole() {
        // A folder of its own, because this archive has a number no drawing can have and the other
        // tests need the fixture's 100 records.
        QTemporaryDir folder;
        writeFile(folder.path(), QStringLiteral("649.dat"),
                  imageOf({{0, record(2000, 1, 1, {123, 2, 3, 4, 5, 6})}}));
        TForm1 window(QDir(folder.path()));
        // Called without showing the window, since only the loaded field matters. The control is
        // then looked up in this local window and not through find(), which serves the fixture's.
        window.FormShow();
        QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("Edit8"))->text(), QStringLiteral("123"));
    }

    void notANumberInTheEditorEndsWithTheErrorReport() {
        showWindow();
        click("ToolButton3"); // no 5/35 file: the editor is on the empty slot 0
        // Puts a known report in the output first, so the comparison after the failure shows that
        // nothing was added or cleared.
        trigger("N9");
        const QStringList before = output();
        find<QLineEdit>("Edit8")->setText(QStringLiteral("ab"));
        click("Button7");
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes_[0].text, QStringLiteral("„ab“ не е цяло число."));
        QCOMPARE(output(), before);
        // The user must be able to correct the entry and try again: the typed text stays and
        // storing is still possible, as the slot is still empty.
        QCOMPARE(find<QLineEdit>("Edit8")->text(), QStringLiteral("ab"));
        QVERIFY(find<QPushButton>("Button7")->isEnabled());
    }

    void searchesRunForTheSelectedGame() {
        showWindow();
        click("ToolButton2");
        click("ToolButton5");
        QVERIFY(shown("Panel1") && shown("Edit6"));
        const char* fields[] = {"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6"};
        // Types 6 down to 1, to show that the order of entry does not matter to the search.
        for (int i = 0; i < 6; ++i)
            QTest::keyClicks(find<QLineEdit>(fields[i]), QString::number(6 - i));

        click("Button2");
        QStringList lines = output();
        // The title, ten drawings and two closing lines. The empty 5/35 search below gives the
        // same frame with no drawings, three lines in all.
        QCOMPARE(lines.size(), 13);
        QCOMPARE(lines.first(), QStringLiteral("Търсене 6/42"));
        QCOMPARE(lines[1], QStringLiteral("2000 година 0 тираж 1 теглене  1,2,3,4,5,6"));
        QCOMPARE(lines.last(), QStringLiteral("намерени 10 записа"));

        // In the search a wrong entry is answered in the output, unlike in the editor, where it
        // ends in an error box.
        find<QLineEdit>("Edit1")->setText(QStringLiteral("ab"));
        click("Button2");
        QCOMPARE(output(), QStringList{QStringLiteral(
                               "Моля въведете от 1 до 6 различни числа от 1 до 42: „ab“ не е цяло число")});
        // Fields left empty are left out: three numbers find the same ten drawings.
        for (const char* field : {"Edit1", "Edit2", "Edit3"})
            find<QLineEdit>(field)->clear();
        click("Button2");
        QCOMPARE(output().size(), 13);
        QCOMPARE(output().last(), QStringLiteral("намерени 10 записа"));
        // Fields four to six still hold 3, 2 and 1, so a 2 in the first field is a duplicate.
        find<QLineEdit>("Edit1")->setText(QStringLiteral("2"));
        click("Button2");
        QCOMPARE(output(),
                 QStringList{QStringLiteral(
                     "Моля въведете от 1 до 6 различни числа от 1 до 42: 2 е въведено повече от веднъж")});

        // Ten equal drawings: nine groups, of 10, 9, .. 2 drawings.
        trigger("N13");
        lines = output();
        QCOMPARE(lines.first(), QStringLiteral("Търсене на повтарящи се тегления в 6/42"));
        // One title, one extra line for each of the nine groups, and the drawings of the groups:
        // 10 + 9 + .. + 2 is (10 + 2) * 9 / 2 = 54, so 64 lines.
        QCOMPARE(lines.size(), 1 + 9 + (10 + 2) * 9 / 2);

        // The suggested numbers are not known beforehand, so only their count is checked and
        // either verdict is accepted. For 5/35 below there are no records, and only "още не са се
        // падали" can be right.
        click("ToolButton6");
        lines = output();
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines.first(), QStringLiteral("Опитайте числата"));
        QCOMPARE(lines[1].split(u',').size(), 6);
        QVERIFY(lines[2] == QStringLiteral("вече са се падали") ||
                lines[2] == QStringLiteral("още не са се падали"));

        // 5/35 has no records, and its search never reads the hidden sixth field.
        click("ToolButton3");
        find<QLineEdit>("Edit1")->setText(QStringLiteral("1"));
        find<QLineEdit>("Edit6")->setText(QStringLiteral("ab"));
        click("Button2");
        QCOMPARE(output(), (QStringList{"Търсене 5/35", "", "намерени 0 записа"}));
        click("ToolButton6");
        // value() gives an empty string where a line is missing, so too short an output fails the
        // comparison and does not stop the program on a bad index.
        QCOMPARE(output().value(2), QStringLiteral("още не са се падали"));
        QCOMPARE(output().value(1).split(u',').size(), 5);
    }

    void authorNoteReplacesTheOutput() {
        showWindow();
        trigger("N7");
        // Run twice, since a note that was appended and did not replace the output would give 14
        // lines and not 7.
        trigger("N7");
        const QStringList note = output();
        QCOMPARE(note.size(), 7);
        QVERIFY2(
            note[0].startsWith(QStringLiteral("KAVRO %1: ").arg(QLatin1String(settings::ProgramVersion))),
            qPrintable(note[0]));
        QCOMPARE(note[1], QString::fromUtf8(settings::AuthorCreditLine)); // a build setting
        QCOMPARE(note[2], QString::fromUtf8(settings::AuthorContactLine));
        QVERIFY(
            note[3].startsWith(QStringLiteral("Лиценз: GNU GPL версия 3 или по-нова (GPL-3.0-or-later):")));
        QVERIFY2(note[5].contains(QDir::toNativeSeparators(folder_.path())), qPrintable(note[5]));
    }

    // Qt Test pairs this with the test of the same name without "_data" and runs that once for
    // each row.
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
        // Moves away from the starting state, to 6/42 with the year panel open, so that a link
        // which reset the window would be noticed.
        click("ToolButton2");
        trigger("N14");
        const QStringList before = output();
        const RunState stateBefore = window_->state();

        trigger(qPrintable(item));
        // The fixture collects the addresses asked for in opened_; comparing the whole list also
        // rules out a page opened twice.
        QCOMPARE(opened_, QList<QUrl>{page});
        QCOMPARE(output(), before);
        QCOMPARE(window_->state().SelectedGame, GameKind::Game642);
        QCOMPARE(window_->state().StatusTexts, stateBefore.StatusTexts);
        QVERIFY(shown("Panel2") && !shown("Panel1") && !shown("Panel3"));
    }

    // Where no browser opens the page, a message says so and gives its address; one that opens says nothing.
    void noBrowserIsToldInAMessage() {
        const QUrl page(QStringLiteral("https://www.toto.bg/"));
        // The opener is passed in, so both outcomes can be played without a browser. The success
        // comes first, while boxes_ is still empty.
        ui::openInBrowser(window_.get(), page, [](const QUrl&) { return true; });
        QVERIFY(boxes_.isEmpty());
        ui::openInBrowser(window_.get(), page, [](const QUrl&) { return false; });
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_[0].icon, QMessageBox::Information);
        QVERIFY2(
            boxes_[0].text.startsWith(QStringLiteral("Страницата не можа да бъде отворена: няма браузър")),
            qPrintable(boxes_[0].text));
        QVERIFY(boxes_[0].text.endsWith(page.toString()));
    }

    void unhandledFailureIsReportedAndTheProgramGoesOn() {
        showWindow();
        Thrower thrower;
        QEvent event(QEvent::User);
        // sendEvent() delivers at once, so the exception has been caught and the box recorded by
        // the time it returns.
        QCoreApplication::sendEvent(&thrower, &event);

        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes_[0].title, QStringLiteral("KAVRO"));
        // The report closes the text with a full stop. The check below shows that a text which has
        // one does not get a second.
        QCOMPARE(boxes_[0].text, QStringLiteral("Пробна грешка."));
        QCOMPARE(ui::errorReportText(QStringLiteral("Вече има точка.")), QStringLiteral("Вече има точка."));

        // An ordinary command after the failure proves that the window still works.
        trigger("N7");
        QVERIFY(output().first().startsWith(QStringLiteral("KAVRO ")));
    }
};

// Written out in place of QTEST_MAIN because the application must be a KavroApplication, which
// reports the exceptions that escape event handlers. It is built before the test object and so
// outlives it.
int main(int argc, char** argv) {
    kavro::ui::KavroApplication application(argc, argv);
    TestWindowCommands test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_commands.moc"
