// SPDX-License-Identifier: GPL-3.0-or-later
// What the window keeps and where it starts: its settings between runs (and a settings file that is
// none of its own left alone), its size on the screen, its texts, its archive folder and desktop theme.
#include "support/fresh_window_fixture.h"
#include "ui/shell/desktop_palette.h"
#include "ui/shell/kavro_application.h"
#include "ui/shell/start_options.h"
#include "ui/shell/welcome_text.h"

#include <QFrame>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace kavro;
using namespace kavro::test;
using kavro::ui::TForm1;

// Drives a real window through the test fixture and checks what survives a close and a reopen,
// what size the window takes, and where its archive folder comes from. The settings tests share
// one path: a file is put under windowSettingsFile(), or the window writes it on close(), then
// reopenWindow() starts a new window to look at. A test that prepares the file itself first drops
// the window that init() opened. The theme and command line tests call their functions directly.
// GameKind is declared as a metatype so that it can be a column in a QTest data table.
Q_DECLARE_METATYPE(kavro::GameKind)

class TestWindowSettings : public QObject, protected FreshWindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { answerBoxes(); }

    void init() { openWindow(); }

    void cleanup() { closeWindow(); }

    void settingsAreRememberedBetweenRuns_data() {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<GameKind>("game");
        QTest::addColumn<QString>("chosenYear"); // the year view follows the remembered game
        // Only this row can show that the game was remembered: 6/49 is also what a window selects
        // without readable settings, as settingsLargerThanTheLimitAreNotRead() expects.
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
        window_->close();
        QVERIFY(QFileInfo::exists(ui::windowSettingsFile()));
        QVERIFY(ui::windowSettingsFile().startsWith(configFolder_.path()));

        reopenWindow();
        QCOMPARE(window_->state().SelectedGame, game);
        QVERIFY(find<QToolButton>(qPrintable(selector))->isChecked());
        QVERIFY(find<QFrame>("Panel1")->isHidden());
        QVERIFY(!find<QFrame>("Panel2")->isHidden() && !find<QFrame>("Panel3")->isHidden());
        QVERIFY(!find<QFrame>("SharedPanel")->isHidden());
        // Asked with findChild because null is the wanted answer. Panel1 exists but is hidden,
        // whereas a ticket panel that was not opened must not have been created at all.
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
        window_.reset();
        const QString path = ui::windowSettingsFile();
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        // For "link-fifo" the pipe gets the settings path with ".made" added and the path itself
        // becomes the link; for "fifo" both names are the same, which is what the made != path
        // tests below rely on.
        const QString made = kind.startsWith(QLatin1String("link")) ? path + QStringLiteral(".made") : path;
        const QByteArray madeName = QFile::encodeName(made);
        const bool device = kind.endsWith(QLatin1String("device"));
        if (device) {
            if (::mknod(madeName.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                QSKIP("no device node can be made here (it takes root)");
        } else {
            QCOMPARE(::mkfifo(madeName.constData(), 0600), 0);
        }
        // QVERIFY and QCOMPARE leave the function when they fail, so removal is tied to the scope.
        // The guard is set only after the node was made, so a skipped row removes nothing.
        const auto removeMade = qScopeGuard([&] { ::unlink(madeName.constData()); });
        if (made != path)
            QVERIFY(QFile::link(made, path));

        reopenWindow(); // a pipe opened for reading would hold the window back here
        window_->close();
        struct stat status {};
        QCOMPARE(::stat(madeName.constData(), &status), 0);
        QVERIFY(device ? S_ISCHR(status.st_mode) : S_ISFIFO(status.st_mode));
        // A save that renamed a new file over the path would leave the link's target untouched and
        // pass the checks above; it is caught here because the path would no longer be a link.
        QCOMPARE(QFileInfo(path).isSymLink(), made != path);
    }

    void settingsLargerThanTheLimitAreNotRead() {
        window_.reset();
        const QString path = ui::windowSettingsFile();
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        // These 19 bytes are valid settings, and LargestSettingsFile fillers follow, so the file
        // is 19 bytes over the limit. The game differs from the 6/49 expected below, so reading
        // even the start of the file would show.
        QByteArray bytes = "[window]\ngame=6/42\n";
        bytes.append(ui::LargestSettingsFile, '#');
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        file.close();
        reopenWindow();
        QCOMPARE(window_->state().SelectedGame, GameKind::Game649);
        // Said once, and the file is kept as it was: the player's settings are not lost.
        const QString said =
            QStringLiteral("Настройките на прозореца няма да бъдат запазени: %1: по-голям от 64 KB")
                .arg(QDir::toNativeSeparators(path));
        QCOMPARE(memoText(window_.get()).count(said), 1);
        // Choosing another game gives the window something new to save, so the byte comparison
        // after close() tests that it refrains from writing.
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
        const QSize usual = window_->size();
        window_.reset();
        QWidget probe;
        probe.setGeometry(remembered);
        {
            // The inner block matters: QSettings writes its changes at the latest in its
            // destructor, so the file is complete before reopenWindow() starts the next window.
            QSettings file(ui::windowSettingsFile(), QSettings::IniFormat);
            file.setValue(QStringLiteral("window/geometry"), probe.saveGeometry());
        }
        reopenWindow();
        if (usualSize)
            QCOMPARE(window_->size(), usual);
        QVERIFY(window_->width() >= window_->minimumSizeHint().width());
        const QRect screen = window_->screen()->availableGeometry();
        QVERIFY(screen.intersects(window_->geometry()));
    }

    void minimumSizeKeepsEveryPanelsControlsInView() {
        trigger("N12");
        trigger("N14");
        trigger("N5");
        trigger("CheckTicketAction");
        trigger("SharedAction");
        window_->resize(120, 120);
        // Retried while events are processed, because the new minimum may reach the window only
        // after the layout has been worked out again.
        QTRY_VERIFY(window_->width() >= window_->minimumSizeHint().width());
        for (const char* panel : {"Panel1", "Panel2", "Panel3", "TicketPanel", "SharedPanel"}) {
            // Direct children only: parts inside a compound control may rightly be scrolled or
            // clipped by it, and would fail the check for no reason.
            for (QWidget* control : find<QFrame>(panel)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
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
        for (const QString& line : ui::welcomeText())
            widest = std::max(widest, metrics.horizontalAdvance(line));
        // The viewport is measured, not the widget, since a frame and scroll bars take room from
        // the text. Margin counts twice, once for each side.
        QVERIFY2(memo->viewport()->width() >= widest + 2 * ui::LineView::Margin,
                 qPrintable(QString::number(memo->viewport()->width())));
        QVERIFY(memo->viewport()->height() >= int(ui::welcomeText().size()) * metrics.height());

        for (const char* item : {"N12", "N14", "N5", "CheckTicketAction", "SharedAction", "StrategyAction"})
            trigger(item);
        const int room = window_->screen()->availableGeometry().width();
        QVERIFY2(window_->minimumSizeHint().width() <= room,
                 qPrintable(QStringLiteral("%1 > %2").arg(window_->minimumSizeHint().width()).arg(room)));
    }

    void qtTextsAreInBulgarian() {
        // translate() returns its source text when no translation is loaded, so an unchanged
        // "&Yes" is taken as a sign that the translations are absent, and the test is skipped.
        if (QCoreApplication::translate("QPlatformTheme", "&Yes") == QLatin1String("&Yes"))
            QSKIP("Qt's Bulgarian translations are not installed");
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Да"));
        QVERIFY(QCoreApplication::translate("QWidgetTextControl", "&Copy") != QLatin1String("&Copy"));
    }

    // Folder names are bytes: one that is no valid UTF-8 is entered and used as ".".
    void folderNamedByBytesOpensAndSaves() {
        QTemporaryDir root;
        // The bytes ff and fe never occur in UTF-8, so this name cannot be relied on to pass
        // through QString and back unchanged. The folder and its file are therefore made with
        // mkdir and fopen.
        QByteArray folder = QFile::encodeName(root.path()) + "/archive\xff\xfe";
        QVERIFY(::mkdir(folder.constData(), 0700) == 0);
        const QByteArray image = imageOf(occupiedRange(0, 9));
        FILE* file = std::fopen((folder + "/649.dat").constData(), "wb");
        QVERIFY(file && std::fwrite(image.constData(), 1, image.size(), file) == size_t(image.size()));
        std::fclose(file);
        const QString previous = QDir::currentPath();
        // QTemporaryDir cannot remove what it cannot name as text.
        const auto back = qScopeGuard([&] {
            // The order counts: the process leaves the folder and the window is gone before the
            // file and folder are removed. The guard is declared after root, so it runs before
            // QTemporaryDir deletes its own folder.
            QDir::setCurrent(previous);
            window_.reset();
            ::unlink((folder + "/649.dat").constData());
            ::rmdir(folder.constData());
        });

        char program[] = "kavro", dir[] = "--dir";
        char* argv[] = {program, dir, folder.data()};
        const ui::StartOptions options = ui::readStartOptions(ui::startArguments(3, argv));
        QCOMPARE(options.Error, QString());
        window_ = std::make_unique<TForm1>(options.ArchiveFolder);
        window_->show();
        QCOMPARE(window_->state().archive(GameKind::Game649).RecordCount, quint16(10));
        trigger("N5");
        click("NextRecordButton");
        // Each field gets the number in its own name: mid(4) cuts "Edit", so Edit8 holds 8 and
        // Edit13 holds 13, six different numbers within 6/49.
        for (const char* name : {"Edit8", "Edit9", "Edit10", "Edit11", "Edit12", "Edit13"})
            field(name)->setText(QString::number(QByteArray(name).mid(4).toInt()));
        click("Button7");
        QCOMPARE(output().first(), QStringLiteral("Записът беше добавен"));
        // Records 0 to 9 fill 10 * 18 = 180 bytes, so the added record starts at offset 180. The
        // file is read through "." because its folder cannot be named as text.
        QCOMPARE(readFile(QDir(QStringLiteral(".")), QStringLiteral("649.dat")).mid(10 * 18, 2),
                 QByteArray("\xd0\x07"));
    }

    // A GTK desktop names its dark theme in GTK_THEME; the window then takes a dark palette.
    void darkDesktopThemeIsRecognised_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("dark");
        QTest::newRow("variant") << "Adwaita:dark" << true;
        QTest::newRow("in the name") << "Yaru-dark" << true;
        // The variant after the colon outweighs the name: "Dark" stands before it, yet the answer
        // is light, so searching the whole string would not do.
        QTest::newRow("light variant of a dark name") << "Dark-Theme:light" << false;
        QTest::newRow("light") << "Adwaita" << false;
        QTest::newRow("unset") << "" << false;
    }

    void darkDesktopThemeIsRecognised() {
        QFETCH(QString, theme);
        QTEST(ui::themePrefersDark(theme), "dark");
        QVERIFY(ui::darkPalette().color(QPalette::Window).lightness() < 128);
        QVERIFY(ui::darkPalette().color(QPalette::Text).lightness() >= 128);
    }

    void commandLineChoosesTheArchiveFolder_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>(
            "folder"); // relative to the test's temporary folder; "." the working directory
        QTest::addColumn<QString>("error");
        QTest::newRow("none, an archive file here") << QStringList{} << "."
                                                    << "";
        // Nothing in the test makes data/kavro; that it must exist afterwards means that
        // readStartOptions() has to create it.
        QTest::newRow("none, no archive file here") << QStringList{} << "data/kavro"
                                                    << "";
        // The "@" stands for the temporary folder, whose name is not known until the test runs; it
        // is replaced in the arguments and in the expected error.
        QTest::newRow("--dir") << QStringList{"--dir", "@/archives"} << "archives"
                               << "";
        QTest::newRow("--dir=") << QStringList{"--dir=@/archives"} << "archives"
                                << "";
        QTest::newRow("--user-folder, made") << QStringList{"--user-folder"} << "data/kavro"
                                             << "";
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
        qputenv("XDG_DATA_HOME", QFile::encodeName(root.filePath(QStringLiteral("data"))));
        // Started in the temporary folder, which holds an archive file only where the row says so.
        const QString previous = QDir::currentPath();
        const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
        QDir::setCurrent(root.path());
        // The row's tag decides: "none, no archive file here" has "no", not "an", before the words
        // and so does not match. Renaming a row can change what it tests.
        if (QByteArray(QTest::currentDataTag()).contains("an archive file here"))
            writeFile(root.path(), QStringLiteral("642.dat"), QByteArray());
        arguments.replaceInStrings(QStringLiteral("@"), root.path());
        arguments.prepend(QStringLiteral("kavro"));

        const ui::StartOptions options = ui::readStartOptions(arguments);
        // Undone before the first check, because a failing check returns at once and would leave
        // the variable set for later rows.
        qunsetenv("XDG_DATA_HOME");
        QCOMPARE(options.Error, error.replace(u'@', root.path()));
        if (folder == QLatin1String("."))
            QCOMPARE(options.ArchiveFolder, QDir::current());
        else if (!folder.isEmpty())
            QCOMPARE(options.ArchiveFolder.absolutePath(), root.filePath(folder));
        if (!folder.isEmpty() && folder != QLatin1String("."))
            QVERIFY(QFileInfo(root.filePath(folder)).isDir());
    }
};

// Written out in place of QTEST_MAIN so that the tests run under KavroApplication. It must exist
// before qExec opens a window, and qExec's result, zero when all tests pass, becomes the exit
// code.
int main(int argc, char** argv) {
    kavro::ui::KavroApplication application(argc, argv);
    TestWindowSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_settings.moc"
