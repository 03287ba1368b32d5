// SPDX-License-Identifier: GPL-3.0-or-later
// Results coming into the window: files dropped on it, and "Обнови резултатите..." against a site served
// on 127.0.0.1. Dialogs are answered by the test.
#include "support/archive_fixture.h"
#include "support/find_control.h"
#include "support/local_http_server.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/game_choice_dialog.h"
#include "ui/dialogs/message_box.h"
#include "ui/settings/window_settings.h"
#include "ui/shell/kavro_application.h"
#include "ui/shell/main_window.h"
#include "ui/shell/update_action.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace kavro;
using namespace kavro::test;
using kavro::ui::TForm1;

namespace {

// Drives a TForm1 over temporary archive folders and checks how drawings get into them, by drop,
// by the import menu and by an update from a local HTTP server. A test prepares the folder and the
// queue answers_, builds the window, acts, and then reads questions_, the status panels, the
// output text or the archive bytes. The box answerer is the link between them: it logs each text
// in questions_ and takes its reply from answers_. The update tests write the server's address
// into the settings file before they build the window. init() resets the queues, the game chooser
// and that settings file, so no row inherits another's answers or source.
const QByteArray
    Lines2018("Тираж 1/2018, Теглене 1: 5 10 11 35 40 41\r\nТираж 2/2018, Теглене 1: 3 8 15 23 25 31\r\n");

// Panels are numbered by game: 0 is 6/49, 1 is 6/42 and 2 is 5/35. The label is dereferenced at
// once, so the panel must exist by then.
QString status(TForm1& window, int panel) {
    return window.findChild<QLabel*>(QStringLiteral("StatusPanel%1").arg(panel))->text();
}

// Drags `paths` over the output area and drops them there, as a file manager would; tells whether the
// drag was taken.
bool dropFiles(TForm1& window, const QStringList& paths) {
    // The events below hold only a pointer to this object, so it has to outlive both of them.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    // The events go to the viewport rather than to the view itself, because that is the widget
    // under the pointer when something is dragged over the text.
    QWidget* target = findControl<ui::LineView>(&window, "Memo1")->viewport();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent() delivers synchronously, so whether the drag was accepted can be read on the next
    // line.
    QCoreApplication::sendEvent(target, &enter);
    // A refused enter ends the drag: as on a desktop, no drop follows it.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// 6/49's statistics page with one yearly file, and draw 1 of 2026 as the latest.
void serveSite(LocalHttpServer& server) {
    // The site holds two drawings of 6/49: draw 1/2025 in the yearly file and draw 1/2026 on the
    // page. An update into an empty 6/49 therefore ends with 2 records.
    serveSmallSite(server, QStringLiteral("6x49"), QStringLiteral("649_2025.txt"),
                   "Тираж 1/2025, Теглене 1: 1 2 3 4 5 6\n", QStringLiteral("Тираж 1 - 04.01.2026 "),
                   {4, 10, 16, 27, 29, 34});
}

// Through the window's own save: a QSettings on the file itself would take its lock as a QLockFile of
// the same name, which on Windows waits out the save's lock file there until it is 30 s old.
void writeSetting(const QString& key, const QString& value) {
    QCOMPARE(ui::saveSettingsText(key, value), QString());
}

} // namespace

class TestResultsWindow : public QObject {
    Q_OBJECT

    QTemporaryDir configFolder_;
    QList<QMessageBox::StandardButton> answers_; // taken in turn; Yes when none is left
    // The texts of all message boxes since init(), in the order shown. Notices land here as well,
    // since the answerer does not look at the icon.
    QStringList questions_;

private slots:
    void initTestCase() {
        // Points the settings at a temporary folder before the first window is built. Without it
        // the tests would read the settings of the user who runs them, and init() would delete
        // them.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configFolder_.path()));
        ui::MessageBox::setAnswerer([this](QMessageBox::Icon, const QString&, const QString& text) {
            questions_ << text;
            return answers_.isEmpty() ? QMessageBox::Yes : answers_.takeFirst();
        });
    }

    void init() {
        ui::GameChoiceDialog::setAnswerer(
            [](const std::vector<GameKind>& ticked) { return std::optional(ticked); });
        answers_.clear();
        questions_.clear();
        QFile::remove(ui::windowSettingsFile());
    }

    // Dropped files and files chosen in the menu's import alike go to the game their names say, the
    // selected one otherwise, after the import's question; "No" stores nothing. A drop asks only once
    // the drop has ended.
    void droppedFilesAreImported_data() {
        QTest::addColumn<bool>("dropped"); // else chosen through "Импорт на резултати..."
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<QString>("question"); // how the question starts
        QTest::addColumn<int>("panel");        // the status panel of the game imported into
        // Each case is added twice, once for the drop and once for the menu, so the five cases
        // below give ten rows with the same expectations.
        for (const bool dropped : {true, false}) {
            // The helper fills the "dropped" column and returns the row, and the caller streams
            // the other five values in column order.
            const auto row = [dropped](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
                           QLatin1String(name),
                           dropped ? QStringLiteral("dropped") : QStringLiteral("menu"))))
                       << dropped;
            };
            row("a 6/49 file") << "649_2018.txt" << Lines2018 << QMessageBox::Yes
                               << "Да бъдат ли добавени 2 нови тегления в 6/49?" << 0;
            row("a file with no game in its name") << "results.txt" << Lines2018 << QMessageBox::Yes
                                                   << "Да бъдат ли добавени 2 нови тегления в 6/49?" << 0;
            // The name says 6/42 while 6/49 is selected: the question must tell of the redirection
            // first, and the one drawing must be counted in panel 1.
            row("a 6/42 file on 6/49") << "642_2012.txt" << QByteArray("1,1,2,3,4,5,6\n") << QMessageBox::Yes
                                       << "Файлът 642_2012.txt е за игра 6/42, а избраната игра е 6/49: "
                                          "тегленията се внасят в 6/42.\n\n"
                                          "Да бъдат ли добавени 1 нови тегления в 6/42?"
                                       << 1;
            // Only the start of the question is compared, so the row can stop after the part that
            // names the game.
            row("this program's 5/35 CSV")
                << "535.csv" << QByteArray("year,draw,drawing,n1,n2,n3,n4,n5\n2020,1,1,1,2,3,4,5\n")
                << QMessageBox::Yes << "Файлът 535.csv е за игра 5/35" << 2;
            // The same file as two rows above, refused: the question still comes, but panel 1 has
            // to stay at 0 records.
            row("answered no") << "642_2012.txt" << QByteArray("1,1,2,3,4,5,6\n") << QMessageBox::No
                               << "Файлът 642_2012.txt е за игра 6/42" << 1;
        }
    }

    void droppedFilesAreImported() {
        QFETCH(bool, dropped);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(QString, question);
        QFETCH(int, panel);
        QTemporaryDir folder, files;
        // 6/49 starts with the ten records of slots 0 to 9 and the other games have no file, so a
        // count shows both where the drawings went and that none were lost.
        writeFile(folder.path(), QStringLiteral("649.dat"), imageOf(occupiedRange(0, 9)));
        writeFile(files.path(), name, bytes);
        TForm1 window(QDir(folder.path()));
        window.FormShow();
        // One answer is queued. A second question would get Yes and would show up in the size of
        // questions_.
        answers_ = {answer};

        if (dropped) {
            QVERIFY(dropFiles(window, {files.filePath(name)}));
            // The drop handler has returned without asking, so the import has to be waiting in the
            // event loop.
            QVERIFY(questions_.isEmpty()); // the file manager is not held while the user answers
            // QTRY_COMPARE runs the event loop, which is what lets the postponed question appear.
            QTRY_COMPARE(questions_.size(), 1);
        } else {
            ui::FileDialog::setAnswerer(
                [&](ui::FileDialog::Kind, const QString&) { return QStringList{files.filePath(name)}; });
            // The answerer refers to local variables. The guard removes it on every way out,
            // including the early return of a failed check.
            const auto noMoreFiles = qScopeGuard([] { ui::FileDialog::setAnswerer({}); });
            findControl<QAction>(&window, "ImportResultsItem")->trigger();
            // The menu has no drag to finish, so here the question has been asked by the time
            // trigger() returns.
            QCOMPARE(questions_.size(), 1);
        }
        QVERIFY2(questions_[0].startsWith(question), qPrintable(questions_[0]));
        // Expected records are the lines of the file, less the header of a CSV. For 535.csv that
        // is 2 newlines - 1 = 1; for Lines2018 it is 2; after "No" it is 0.
        const int stored =
            answer == QMessageBox::Yes ? int(bytes.count('\n')) - (name.endsWith(".csv") ? 1 : 0) : 0;
        const int before = panel == 0 ? 10 : 0;
        // With Lines2018 imported into 6/49 the panel must end in 10 + 2 = 12 records; for another
        // game the count starts from 0.
        QVERIFY2(status(window, panel).endsWith(QStringLiteral("   %1 записа").arg(before + stored)),
                 qPrintable(status(window, panel)));
        // Checked in all rows: an import redirected to another game must leave the ten records of
        // 6/49 as they were.
        QVERIFY(status(window, 0).endsWith(
            QStringLiteral("   %1 записа").arg(panel == 0 ? before + stored : 10)));
        // An import into another game stores there without switching the window to it.
        QCOMPARE(window.state().SelectedGame, GameKind::Game649);
    }

    // A dropped file of numbers alone is offered to the ticket check; "No" takes it as results.
    void droppedTicketListIsOfferedToTheCheck() {
        QTemporaryDir folder, files;
        writeFile(folder.path(), QStringLiteral("649.dat"), imageOf(occupiedRange(0, 9)));
        // The name points to no game and the lines carry no draw number or year, so they could be
        // tickets as well as results.
        writeFile(files.path(), QStringLiteral("моите фишове.txt"), "1 2 3 4 5 6\n7 8 9 10 11 12\n");
        TForm1 window(QDir(folder.path()));
        window.FormShow();
        answers_ = {QMessageBox::Yes};
        QVERIFY(dropFiles(window, {files.filePath(QStringLiteral("моите фишове.txt"))}));
        QTRY_COMPARE(questions_.size(), 1);
        QVERIFY2(
            questions_[0].startsWith(QStringLiteral("Файлът моите фишове.txt съдържа само редове от числа")),
            qPrintable(questions_[0]));
        // After "Yes" the check has already run when the wait above ends, and its report is in the
        // output.
        QVERIFY2(memoText(&window).startsWith(QStringLiteral("Проверка на фишове в 6/49")),
                 qPrintable(memoText(&window)));
        // The second line of the file becomes ticket 2, so the order of the lines is kept in the
        // numbering.
        QVERIFY(memoText(&window).contains(QStringLiteral("Фиш 2: 7,8,9,10,11,12")));
        // isHidden() tells the panel's own state. isVisible() would also depend on the window
        // being on the screen.
        QVERIFY(!findControl<QWidget>(&window, "TicketPanel")->isHidden());
    }

    // Only local files are taken; a dragged text is left to the control under the pointer.
    void onlyFilesAreTaken() {
        QTemporaryDir folder;
        TForm1 window(QDir(folder.path()));
        window.FormShow();
        // Text without any URL, although its content looks like a row of ticket numbers: the
        // content must not make the window take it.
        QMimeData text;
        text.setText(QStringLiteral("1 2 3"));
        QWidget* target = findControl<ui::LineView>(&window, "Memo1")->viewport();
        QDragEnterEvent enter(target->rect().center(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QVERIFY(!enter.isAccepted());
        // An empty list of URLs is refused too, so a drag that names no file leads to no question.
        QVERIFY(!dropFiles(window, {}));
        QVERIFY(questions_.isEmpty());
    }

    // The selected game alone ("No"), from the source of the settings file; the tool bar has the button.
    void updateFromTheSite() {
        LocalHttpServer server;
        serveSite(server);
        writeSetting(QStringLiteral("update/source"), server.url().toString());
        QTemporaryDir folder;
        writeFile(folder.path(), QStringLiteral("642.dat"), imageOf(occupiedRange(0, 2)));
        TForm1 window(QDir(folder.path()));
        window.FormShow();
        findControl<QToolButton>(&window, "UpdateResultsButton");
        std::vector<GameKind> offered;
        ui::GameChoiceDialog::setAnswerer([&](const std::vector<GameKind>& ticked) {
            offered = ticked;
            return std::optional(ticked);
        });

        findControl<QAction>(&window, "UpdateResultsItem")->trigger();
        QCOMPARE(offered, std::vector<GameKind>{GameKind::Game649});
        QVERIFY(questions_.isEmpty());
        QCOMPARE(status(window, 0), QStringLiteral("6/49   2 записа"));
        QCOMPARE(status(window, 1), QStringLiteral("6/42   3 записа"));
        const QStringList output = memoText(&window).split(u'\n');
        QVERIFY(output.contains(QStringLiteral("6/49: нови тегления: 2 (2025: тиражи 1; 2026: тиражи 1)")));
        // The new drawings themselves, each with its numbers.
        QVERIFY2(output.contains(QStringLiteral("  2026 година 1 тираж 1 теглене  4,10,16,27,29,34")),
                 qPrintable(output.join(u'\n')));
        QVERIFY(!server.requested().contains(QStringLiteral("/statistika/6x42")));
    }

    // The games to update are check boxes, the games given ticked; OK waits for a tick.
    void gamesAreChosenByCheckBoxes() {
        ui::GameChoiceDialog::setAnswerer({});
        bool checked = false;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            QCOMPARE(dialog->objectName(), QStringLiteral("GameChoiceDialog"));
            const QList<QCheckBox*> boxes = dialog->findChildren<QCheckBox*>();
            QCOMPARE(boxes.size(), 3);
            QVERIFY(!boxes[0]->isChecked() && boxes[1]->isChecked() && !boxes[2]->isChecked());
            QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            boxes[1]->setChecked(false);
            QVERIFY(!ok->isEnabled());
            boxes[0]->setChecked(true);
            boxes[2]->setChecked(true);
            QVERIFY(ok->isEnabled());
            checked = true;
            ok->click();
        });
        const std::optional<std::vector<GameKind>> chosen =
            ui::GameChoiceDialog::ask(nullptr, QStringLiteral("Обновяване"), QStringLiteral("За кои игри?"),
                                      std::vector<GameKind>{GameKind::Game642});
        QVERIFY(checked);
        QCOMPARE(chosen, std::optional(std::vector<GameKind>{GameKind::Game649, GameKind::Game535}));
    }

    // The update ticks the games ticked the last time, in this run or an earlier one; a cancel or a
    // setting that names no game leaves the selected game ticked.
    void updateRemembersTheGamesTicked() {
        LocalHttpServer server;
        serveSite(server);
        writeSetting(QStringLiteral("update/source"), server.url().toString());
        QTemporaryDir folder;
        std::vector<GameKind> offered;
        std::optional<std::vector<GameKind>> answer;
        ui::GameChoiceDialog::setAnswerer([&](const std::vector<GameKind>& ticked) {
            offered = ticked;
            return answer;
        });
        {
            TForm1 window(QDir(folder.path()));
            window.FormShow();
            findControl<QAction>(&window, "UpdateResultsItem")->trigger(); // cancelled
            QCOMPARE(offered, std::vector<GameKind>{GameKind::Game649});
            answer = std::vector<GameKind>{GameKind::Game642, GameKind::Game535};
            findControl<QAction>(&window, "UpdateResultsItem")->trigger();
            answer.reset();
            findControl<QAction>(&window, "UpdateResultsItem")->trigger();
            QCOMPARE(offered, (std::vector<GameKind>{GameKind::Game642, GameKind::Game535}));
        }
        TForm1 again(QDir(folder.path()));
        again.FormShow();
        findControl<QAction>(&again, "UpdateResultsItem")->trigger();
        QCOMPARE(offered, (std::vector<GameKind>{GameKind::Game642, GameKind::Game535}));
        writeSetting(QStringLiteral("update/games"), QStringLiteral("7/77 x"));
        findControl<QAction>(&again, "UpdateResultsItem")->trigger();
        QCOMPARE(offered, std::vector<GameKind>{GameKind::Game649});
    }

    // An answer that is not results: the statistics page is offered in the browser.
    void aBotCheckOffersTheStatisticsPage() {
        LocalHttpServer server;
        serveSite(server);
        server.set(QStringLiteral("/f/649_2025.txt"),
                   HttpAnswer(200, "<html><body>Не сте робот?</body></html>"));
        writeSetting(QStringLiteral("update/source"), server.url().toString());
        QTemporaryDir folder;
        TForm1 window(QDir(folder.path()));
        QList<QUrl> opened;
        window.setUrlOpener([&](const QUrl& url) { opened << url; });
        answers_ = {QMessageBox::Yes};

        findControl<QAction>(&window, "UpdateResultsItem")->trigger();
        QCOMPARE(questions_.size(), 1);
        QVERIFY(questions_[0].startsWith(QStringLiteral("Сайтът не даде резултати на 6/49.")));
        QCOMPARE(opened, QList<QUrl>{server.url().resolved(QUrl(QStringLiteral("/statistika/6x49")))});
        QVERIFY(memoText(&window).contains(QStringLiteral("Спряно, нищо не е записано: ")));
        QVERIFY(!QFileInfo::exists(QDir(folder.path()).filePath(QStringLiteral("649.dat"))));
    }

    // Cancel in the progress dialog ends a request that gets no answer, and stores nothing.
    void cancelStopsTheUpdate() {
        LocalHttpServer server;
        serveSite(server);
        server.set(QStringLiteral("/statistika/6x49"), silentAnswer());
        writeSetting(QStringLiteral("update/source"), server.url().toString());
        QTemporaryDir folder;
        TForm1 window(QDir(folder.path()));
        window.FormShow();
        const QByteArray before = readFile(folder.path(), QStringLiteral("649.dat"));
        ui::GameChoiceDialog::setAnswerer([](const std::vector<GameKind>&) {
            return std::optional(std::vector<GameKind>(AllGames.begin(), AllGames.end()));
        });
        // Runs once the update waits for the site, in its event loop.
        QTimer::singleShot(0, &window, [&] {
            findControl<QProgressDialog>(&window, "UpdateProgress")->findChild<QPushButton*>()->click();
        });

        findControl<QAction>(&window, "UpdateResultsItem")->trigger();
        QVERIFY(memoText(&window).endsWith(
            QStringLiteral("Обновяването е прекъснато; недовършената игра не е променена")));
        QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")), before);
    }
};

// The test has its own main() because the window is to run under KavroApplication, which must
// exist before any widget. qExec() returns the number of failed tests, which becomes the exit
// code.
int main(int argc, char** argv) {
    kavro::ui::KavroApplication application(argc, argv);
    TestResultsWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_results_window.moc"
