// SPDX-License-Identifier: GPL-3.0-or-later
// The window's part in bringing results in and out: the first start in an empty folder, the import and
// export items of the "Редактор" menu. Dialogs are answered by the test.
#include "archive/archive_files.h"
#include "exchange/bundled_history.h"
#include "support/archive_fixture.h"
#include "support/find_control.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/game_choice_dialog.h"
#include "ui/dialogs/message_box.h"
#include "ui/dialogs/number_dialog.h"
#include "ui/settings/window_settings.h"
#include "ui/shell/kavro_application.h"
#include "ui/shell/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kavro;
using namespace kavro::test;
using kavro::ui::TForm1;

// Checks how the main window fills, offers, imports and exports results, from the dialog answers
// through to the memo, the status panels and the bytes on disk. Each test builds its own temporary
// folder and a local window on it, then usually calls FormShow(), where the work done at start
// takes place. The answerers installed once in initTestCase() read this object's members at the
// moment a dialog opens, so a test sets chosenFiles_, answer_ and year_ before it triggers a menu
// item. Remembered settings are shared between tests, and those that depend on them remove the
// settings file themselves.
class TestExchangeWindow : public QObject {
    Q_OBJECT

    QStringList chosenFiles_;
    // Given to every question of a test until the test changes it, unlike a list of answers taken
    // in turn.
    QMessageBox::StandardButton answer_ = QMessageBox::Yes;
    QStringList questions_;
    QTemporaryDir configFolder_;
    int yearsAsked_ = 0;
    // Empty stands for a cancelled year dialog.
    std::optional<int> year_;

    static QStringList output(TForm1& window) { return memoText(&window).split(u'\n'); }
    // The panel number is part of the widget's name: 0 is 6/49, 1 is 6/42, 2 is 5/35 and 4 the
    // last draw. The label is not checked for null, so the number must belong to a panel that
    // exists.
    static QString status(TForm1& window, int panel) {
        return window.findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(panel))->text();
    }
    static void trigger(TForm1& window, const char* name) {
        QAction* item = window.findChild<QAction*>(QLatin1String(name));
        // A missing item ends the whole run with its name in the message, where going on would
        // follow a null pointer.
        if (!item)
            qFatal("no menu item named %s", name);
        item->trigger();
    }

private slots:
    void initTestCase() {
        // The remembered save folder goes here, not into the user's settings.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configFolder_.path()));
        // Counts the calls as well, so a test can tell that the year was asked exactly once, even
        // when the dialog was cancelled.
        ui::NumberDialog::setAnswerer([this] {
            ++yearsAsked_;
            return year_;
        });
        ui::FileDialog::setAnswerer([this](ui::FileDialog::Kind, const QString&) { return chosenFiles_; });
        ui::MessageBox::setAnswerer([this](QMessageBox::Icon, const QString&, const QString& text) {
            questions_ << text;
            return answer_;
        });
    }

    // Puts back the answers and counters but leaves the settings file alone, so a remembered "Не"
    // or save folder lasts into the next test unless that test removes the file.
    void init() {
        chosenFiles_.clear();
        questions_.clear();
        answer_ = QMessageBox::Yes;
        yearsAsked_ = 0;
        year_.reset();
    }

    // A new user's folder gets the shipped history; a folder with any archive file is left as it is.
    void firstStartFillsOnlyAnEmptyFolder_data() {
        QTest::addColumn<bool>("empty");
        QTest::newRow("no archive file") << true;
        QTest::newRow("an empty 5/35 file") << false;
    }

    void firstStartFillsOnlyAnEmptyFolder() {
        QFETCH(bool, empty);
        QTemporaryDir folder;
        // The file has no bytes at all. Its presence, not its content, must be enough to keep the
        // shipped history out.
        if (!empty)
            writeFile(folder.path(), QStringLiteral("535.dat"), {});
        TForm1 window(QDir(folder.path()));
        // Read before FormShow(), so that whatever comes after this text in the memo was added by
        // the start itself.
        const QStringList welcome = output(window);
        window.FormShow();

        if (empty) {
            QCOMPARE(status(window, 0), QStringLiteral("6/49   10093 записа"));
            QCOMPARE(status(window, 1), QStringLiteral("6/42   5900 записа"));
            QCOMPARE(status(window, 2), QStringLiteral("5/35   7896 записа"));
            // The history report is added below the welcome text and does not replace it.
            QCOMPARE(output(window).mid(0, welcome.size()), welcome);
            QCOMPARE(output(window).mid(welcome.size()),
                     (QStringList{"Заредена е историята на тиражите:", "6/49: 10093 тегления, 1958–2026",
                                  "6/42: 5900 тегления, 1995–2026", "5/35: 7896 тегления, 1989–2026",
                                  "6/49: до тираж 84/2026, 25.10.2026", "6/42: до тираж 24/2026, 29.03.2026",
                                  "5/35: до тираж 24/2026, 29.03.2026"}));
            QCOMPARE(status(window, 4), QStringLiteral("Последен тираж: 84/2026, 25.10.2026"));
            // 6/42 and 5/35 end earlier than 6/49: the notice says so, and its "Обнови" runs the update.
            QCOMPARE(
                findControl<QLabel>(&window, "LagNoticeText")->text(),
                QStringLiteral("6/42 изостава: последният тираж в архива е 24/2026, а на 6/49 е 84/2026\n"
                               "5/35 изостава: последният тираж в архива е 24/2026, а на 6/49 е 84/2026"));
            QVERIFY(!findControl<QFrame>(&window, "LagNotice")->isHidden());
            // Set by the answerer when the game choice opens. The empty optional it returns
            // chooses no games, so the click is tested without going on to an update.
            bool asked = false;
            ui::GameChoiceDialog::setAnswerer([&](const std::vector<GameKind>&) {
                asked = true;
                return std::optional<std::vector<GameKind>>();
            });
            findControl<QPushButton>(&window, "LagNoticeUpdate")->click();
            // The answerer holds a reference to the local variable asked, so it is removed before
            // that goes out of scope. It also comes before QVERIFY, which returns from the test at
            // once on failure.
            ui::GameChoiceDialog::setAnswerer({});
            QVERIFY(asked);
        } else {
            for (int panel = 0; panel < 3; ++panel)
                QVERIFY(status(window, panel).endsWith(QStringLiteral("   0 записа")));
            QCOMPARE(output(window), welcome);
            QVERIFY(findControl<QFrame>(&window, "LagNotice")->isHidden());
            // The start must not create files for the other two games either.
            QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("535.dat")});
        }
    }

    // At start, an archive that lacks drawings the program ships is offered them once: "Не" is
    // remembered for this version of the program, "Да" brings them and shows the summary.
    void startOffersTheShippedHistory() {
        // The first folder receives the complete shipped archives for comparison, the second plays
        // the user's folder.
        QTemporaryDir shipped, folder;
        QVERIFY(!WriteBundledHistory(shipped.path()).Failed);
        const QByteArray full = readFile(shipped.path(), QStringLiteral("649.dat"));
        QByteArray older = full;
        // Blanks the last 11 of the 10093 records, at 18 bytes each: from byte 181476 on, 198
        // bytes, which leaves slots 0 to 10081. As many bytes go in as come out, so the file keeps
        // its length.
        older.replace(18 * 10082, 18 * 11, QByteArray(18 * 11, '\0'));
        writeFile(folder.path(), QStringLiteral("649.dat"), older);
        // An answer remembered by an earlier test would keep the question from being asked.
        QFile::remove(ui::windowSettingsFile());
        const QString question = QStringLiteral(
            "Програмата съдържа тегления до 84/2026 за 6/49, които липсват в архива. Да се добавят ли?");

        answer_ = QMessageBox::No;
        // Each pass builds and destroys its own window, as two starts of the program would. The
        // question list is checked after both, so a single entry proves that the second start did
        // not ask again.
        for (int run = 0; run < 2; ++run) {
            TForm1 window(QDir(folder.path()));
            window.setOffersShippedHistory(true);
            window.FormShow();
            QCOMPARE(status(window, 0), QStringLiteral("6/49   10082 записа"));
        }
        QCOMPARE(questions_, QStringList{question});
        // Declining must leave the file as it was, byte for byte.
        QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")), older);

        // Forgets the "Не" of the first part; without this the third start would ask nothing.
        QFile::remove(ui::windowSettingsFile());
        questions_.clear();
        answer_ = QMessageBox::Yes;
        TForm1 window(QDir(folder.path()));
        window.setOffersShippedHistory(true);
        window.FormShow();
        QCOMPARE(questions_, QStringList{question});
        QCOMPARE(status(window, 0), QStringLiteral("6/49   10093 записа"));
        QVERIFY2(output(window).contains(
                     QStringLiteral("649.dat: Записани 11 тегления в 649.dat, записи 10082–10092")),
                 qPrintable(output(window).join(u'\n')));
        QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")), full);
        // Only the archive that was already there is completed. The shipped 6/42 history must not
        // appear as a new file.
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("642.dat"))));
    }

    // A folder whose 6/49 holds 2023 one draw too high, as an earlier edition shipped it: the question at
    // start says that the records take the operator's numbers, and "Да" brings the shipped archive.
    void startOffersTheOperatorsNumbers() {
        QTemporaryDir shipped, folder;
        QVERIFY(!WriteBundledHistory(shipped.path()).Failed);
        GameArchive archive;
        LoadArchive(archive, GameKind::Game649, shipped.path());
        // Brings RecordCount up to date, since the loop below uses it as its bound.
        RecountRecords(archive);
        int moved = 0;
        // The count is raised inside the condition, after the year has matched, and is then at
        // least 1, so it never makes the test false. It ends as the number of records changed,
        // which the expected question quotes.
        for (int slot = 0; slot < archive.RecordCount; ++slot)
            if (archive.Slots[slot].Year == 2023 && ++moved)
                ++archive.Slots[slot].DrawNo;
        QVERIFY(SaveArchive(archive, GameKind::Game649, folder.path()));
        QFile::remove(ui::windowSettingsFile());
        answer_ = QMessageBox::Yes;
        TForm1 window(QDir(folder.path()));
        window.setOffersShippedHistory(true);
        window.FormShow();
        QCOMPARE(questions_,
                 QStringList{QStringLiteral("В архива има записи с номерата на по-старо издание на "
                                            "програмата (%1 записа на 6/49); те ще получат номерата на "
                                            "тиражите на оператора. Да се приведе ли архивът към "
                                            "номерата на оператора?")
                                 .arg(moved)});
        // Equal bytes show that the 2023 draws were corrected and no other record was disturbed.
        QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")),
                 readFile(shipped.path(), QStringLiteral("649.dat")));
    }

    // The import asks first with what a dry run found; a "No" leaves the file and the window alone.
    void importAsksThenShowsTheSummary_data() {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("yes") << QMessageBox::Yes;
        QTest::newRow("no") << QMessageBox::No;
    }

    void importAsksThenShowsTheSummary() {
        QFETCH(QMessageBox::StandardButton, answer);
        QTemporaryDir folder;
        // Slots 0 to 9 are filled, so the two imported drawings must land in slots 10 and 11, as
        // the summary line says.
        writeFile(folder.path(), QStringLiteral("649.dat"), imageOf(occupiedRange(0, 9)));
        writeFile(folder.path(), QStringLiteral("649_2018.txt"), TwoLines);
        TForm1 window(QDir(folder.path()));
        window.FormShow();
        const QStringList before = output(window);
        // The answerer returns this list when the import opens its file dialog.
        chosenFiles_ = {folder.filePath(QStringLiteral("649_2018.txt"))};
        answer_ = answer;

        trigger(window, "ImportResultsItem");
        QCOMPARE(questions_.size(), 1);
        QVERIFY(questions_[0].startsWith(QStringLiteral("Да бъдат ли добавени 2 нови тегления в 6/49?")));
        QVERIFY(questions_[0].contains(QStringLiteral("649_2018.txt: нови: 2, налични: 0")));
        // The dry run writes nothing, but a remark about that would confuse a user who is being
        // asked whether to write.
        QVERIFY(!questions_[0].contains(QStringLiteral("нищо не е записано")));
        QCOMPARE(ui::MessageBox::lastDefault(), QMessageBox::Yes); // Enter imports
        if (answer == QMessageBox::Yes) {
            QCOMPARE(output(window).first(), QStringLiteral("Импорт на резултати в 6/49"));
            QCOMPARE(output(window).last(), QStringLiteral("Записани 2 тегления в 649.dat, записи 10–11"));
            QCOMPARE(status(window, 0), QStringLiteral("6/49   12 записа"));
            // The imported year is later than those already held, so the year view has to reach up
            // to 2018 without a restart.
            QCOMPARE(window.state().YearChooser.upper(), 2018);
        } else {
            QCOMPARE(output(window), before);
            // The file is compared with a newly built image, so even a rewrite that changed a
            // single byte would show.
            QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")), imageOf(occupiedRange(0, 9)));
            QCOMPARE(status(window, 0), QStringLiteral("6/49   10 записа"));
        }
    }

    // A file whose lines and name give no year: the year is asked, and the import goes on in it.
    void importAsksForAYearTheFileDoesNotGive_data() {
        QTest::addColumn<std::optional<int>>("year");
        QTest::newRow("2019") << std::optional<int>(2019);
        QTest::newRow("cancelled") << std::optional<int>();
    }

    void importAsksForAYearTheFileDoesNotGive() {
        QFETCH(std::optional<int>, year);
        QTemporaryDir folder;
        writeFile(folder.path(), QStringLiteral("649.dat"), imageOf(occupiedRange(0, 9)));
        // Neither the name nor the line holds a year. The first 1 is the draw and the other six
        // are the numbers; the drawing is not given and is expected to be 1.
        writeFile(folder.path(), QStringLiteral("results.txt"), "1,1,2,3,4,5,6\n");
        TForm1 window(QDir(folder.path()));
        window.FormShow();
        chosenFiles_ = {folder.filePath(QStringLiteral("results.txt"))};
        year_ = year;

        trigger(window, "ImportResultsItem");
        QCOMPARE(yearsAsked_, 1);
        const GameArchive& archive = window.state().archive(GameKind::Game649);
        if (year) {
            QCOMPARE(questions_.size(), 1); // then "add 1 new drawing?"
            // Slot 10 is the first free one after 0 to 9, and the year in the record is the one
            // typed in the dialog.
            QCOMPARE(archive.Slots[10], record(2019, 1, 1, {1, 2, 3, 4, 5, 6}));
        } else {
            // Cancelling the year ends the import before the confirmation, so no question comes
            // and the ten records stay.
            QVERIFY(questions_.isEmpty());
            QCOMPARE(int(archive.RecordCount), 10);
        }
    }

    // Saving offers the documents folder first, then the folder saved to last, never the archive folder.
    void exportOffersTheFolderSavedToLast() {
        // With no settings file there is no remembered folder, which leaves the documents folder
        // as the one to offer.
        QFile::remove(ui::windowSettingsFile());
        QCOMPARE(ui::FileDialog::saveFolder(),
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        QTemporaryDir folder;
        TForm1 window(QDir(folder.path()));
        chosenFiles_ = {folder.filePath(QStringLiteral("out.csv"))};
        trigger(window, "ExportCsvItem");
        // The folder of the chosen file is remembered, without the file name.
        QCOMPARE(ui::FileDialog::saveFolder(), folder.path());
        chosenFiles_.clear(); // a cancel changes nothing
        trigger(window, "ExportCsvItem");
        QCOMPARE(ui::FileDialog::saveFolder(), folder.path());
    }

    void exportWritesTheSelectedGame() {
        QTemporaryDir folder;
        writeFile(folder.path(), QStringLiteral("642.dat"),
                  imageOf({{0, record(2000, 3, 1, {1, 2, 3, 4, 5, 42})}}));
        TForm1 window(QDir(folder.path()));
        window.FormShow();
        // The export takes the selected game, so 6/42 has to be chosen first; the CSV and the
        // message below are both about that game.
        QTest::mouseClick(window.findChild<QAbstractButton*>(QStringLiteral("ToolButton2")), Qt::LeftButton);
        const QString csv = folder.filePath(QStringLiteral("out.csv"));
        chosenFiles_ = {csv};

        trigger(window, "ExportCsvItem");
        // One header line and one line for each drawing, ended by a plain line feed: year 2000,
        // draw 3, drawing 1, then the six numbers.
        QCOMPARE(readFile(folder.path(), QStringLiteral("out.csv")),
                 QByteArray("year,draw,drawing,n1,n2,n3,n4,n5,n6\n2000,3,1,1,2,3,4,5,42\n"));
        QCOMPARE(output(window), QStringList{QStringLiteral("Експортирани 1 теглене на 6/42 в ") +
                                             QDir::toNativeSeparators(csv)});

        chosenFiles_.clear(); // cancelled: nothing happens
        trigger(window, "ExportCsvItem");
        trigger(window, "ImportResultsItem");
        // Neither cancelled dialog may add to or clear the message left by the successful export.
        QCOMPARE(output(window), QStringList{QStringLiteral("Експортирани 1 теглене на 6/42 в ") +
                                             QDir::toNativeSeparators(csv)});
    }

private:
    // Two drawings in the operator's wording with CRLF line ends, both new to the archive, which
    // gives "нови: 2, налични: 0". Though declared last, it is initialised with the object, before
    // any test runs.
    const QByteArray TwoLines = QByteArray("Тираж 1/2018, Теглене 1: 5 10 11 35 40 41\r\n"
                                           "Тираж 2/2018, Теглене 1: 3 8 15 23 25 31\r\n");
};

// The application object comes first and is destroyed last, so it is there for every window the
// tests open.
int main(int argc, char** argv) {
    kavro::ui::KavroApplication application(argc, argv);
    TestExchangeWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_exchange_window.moc"
