// SPDX-License-Identifier: GPL-3.0-or-later
// kavro-cli's init, import, export and update end to end: exit statuses, where export may write, an
// import of many faulty lines in little memory, and the update program that kavro-cli starts.
#include "sidefiles/draw_dates.h"
#include "support/archive_fixture.h"
#include "support/cli_run.h"
#include "support/local_http_server.h"
#ifndef Q_OS_WIN
#include "support/other_user.h"
#endif

#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#ifndef Q_OS_WIN
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace kavro;
using namespace kavro::test;

#ifdef Q_OS_WIN
const QString ExeSuffix = QStringLiteral(".exe");
#else
const QString ExeSuffix;
#endif

class TestExchangeCli : public QObject {
    Q_OBJECT

private slots:
    // init, export to standard output, and import's exit status: 0 when every line was taken, else 1.
    void exchangeCommands() {
        QTemporaryDir folder;
        QCOMPARE(runCli({"--dir", folder.path(), "init"}).status, 0);
        const Run exported = runCli({"--dir", folder.path(), "export", "5/35"});
        QCOMPARE(exported.status, 0);
        QVERIFY(exported.out.startsWith(QStringLiteral("year,draw,drawing,n1,n2,n3,n4,n5\n1989,1,1,")));
        QCOMPARE(exported.out.count(u'\n'), 1 + 7896);

        writeFile(folder.path(), QStringLiteral("good.txt"), "Тираж 85/2026, Теглене 1: 1 2 3 4 5 6\n");
        writeFile(folder.path(), QStringLiteral("bad.txt"), "Тираж 86/2026, Теглене 1: 1 2 3 4 5\n");
        const struct {
            QStringList arguments;
            int status;
            const char* lastLine;
        } runs[] = {
            {{"good.txt", "--dry-run"}, 0, "Пробно четене: нищо не е записано"},
            {{"bad.txt", "good.txt"}, 1, "Записани 1 теглене в 649.dat, запис 10093"},
            {{"good.txt"}, 0, "Няма нови тегления: 649.dat не е променен"},
        };
        for (const auto& run : runs) {
            QStringList arguments = {"--dir", folder.path(), "import", "6/49"};
            for (const QString& argument : run.arguments)
                arguments << (argument.endsWith(QLatin1String(".txt")) ? folder.filePath(argument)
                                                                       : argument);
            const Run result = runCli(arguments);
            QCOMPARE(result.status, run.status);
            QCOMPARE(result.out.trimmed().split(u'\n').last(), QString::fromUtf8(run.lastLine));
        }

        // init again brings nothing: the imported drawing stays, 5/35's missing file is written.
        QVERIFY(QFile::remove(folder.filePath(QStringLiteral("535.dat"))));
        const QByteArray held = readFile(folder.path(), QStringLiteral("649.dat"));
        const Run again = runCli({"--dir", folder.path(), "init"});
        QCOMPARE(again.status, 0);
        QVERIFY2(again.out.contains(QStringLiteral("649.dat: Няма нови тегления: 649.dat не е променен\n")) &&
                     again.out.contains(QStringLiteral("535.dat: записани 7896 тегления, 1989–2026\n")),
                 qPrintable(again.out));
        QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")), held);
    }

    // export writes only where the save routine allows: never over an archive of any folder, through
    // another user's link or into a pipe; the file stays as it was and the reason is named.
    void exportWritesOnlyWhereItMay_data() {
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("refusal"); // empty: written

        QTest::newRow("a new file") << QString() << QString();
        QTest::newRow("another folder's archive") << "archive" << QStringLiteral("файл на архив на KAVRO");
#ifdef Q_OS_WIN // no named pipe in a folder, no owner or sticky folder of POSIX's: a folder is no file
        QTest::newRow("a folder") << "folder" << QStringLiteral("не е обикновен файл");
#else
        QTest::newRow("a pipe") << "fifo" << QStringLiteral("не е обикновен файл");
        QTest::newRow("another user's link in a sticky folder")
            << "otherslink" << QStringLiteral("връзка на друг потребител (65534)");
#endif
    }

    void exportWritesOnlyWhereItMay() {
        QFETCH(QString, made);
        QFETCH(QString, refusal);
#ifndef Q_OS_WIN
        if (made == QLatin1String("otherslink") && geteuid() != 0)
            QSKIP("planting another user's link takes root");
#endif
        QTemporaryDir folder;
        const QDir dir(folder.path());
        writeFile(dir, QStringLiteral("649.dat"), imageOf(occupiedRange(0, 2)));
        QVERIFY(dir.mkdir(QStringLiteral("shared")) && dir.mkdir(QStringLiteral("private")));
        const QByteArray secret("root's own\n");
        writeFile(dir.filePath(QStringLiteral("private")), QStringLiteral("secret"), secret);
        const QString target =
            dir.filePath(made == QLatin1String("archive") ? QStringLiteral("shared/649.dat")
                                                          : QStringLiteral("shared/out.csv"));
        const QByteArray archiveBytes = imageOf(occupiedRange(0, 5));
        if (made == QLatin1String("archive"))
            writeFile(dir.filePath(QStringLiteral("shared")), QStringLiteral("649.dat"), archiveBytes);
#ifdef Q_OS_WIN
        else if (made == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(target));
        const bool existed = QFileInfo::exists(target);
#else
        const QByteArray targetName = QFile::encodeName(target);
        if (made == QLatin1String("fifo"))
            QCOMPARE(mkfifo(targetName.constData(), 0600), 0);
        else if (made == QLatin1String("otherslink")) {
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("private/secret")), target));
            QCOMPARE(lchown(targetName.constData(), Nobody, Nobody), 0);
            QCOMPARE(chmod(QFile::encodeName(dir.filePath(QStringLiteral("shared"))).constData(), 01777), 0);
        }
        struct stat before {};
        const bool existed = lstat(targetName.constData(), &before) == 0;
#endif

        const Run run = runCli({"--dir", folder.path(), "export", "6/49", target});
        if (refusal.isEmpty()) {
            QCOMPARE(run.status, 0);
            QCOMPARE(readFile(dir.filePath(QStringLiteral("shared")), QStringLiteral("out.csv")).count('\n'),
                     4);
            return;
        }
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(QDir::toNativeSeparators(target)) && run.err.contains(refusal),
                 qPrintable(run.err));
        QVERIFY(existed);
#ifdef Q_OS_WIN
        QCOMPARE(QFileInfo(target).isDir(), made == QLatin1String("folder"));
#else
        struct stat after {};
        QCOMPARE(lstat(targetName.constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
#endif
        if (made == QLatin1String("archive"))
            QCOMPARE(readFile(dir.filePath(QStringLiteral("shared")), QStringLiteral("649.dat")),
                     archiveBytes);
        QCOMPARE(readFile(dir.filePath(QStringLiteral("private")), QStringLiteral("secret")), secret);
    }

    // 64 MB of faulty lines: all counted, twenty listed, and memory flat whatever their number. Under a
    // 1 GB address-space limit the import ends with its summary, not an abort. AddressSanitizer reserves
    // far more address space than that, so a sanitized build runs this only on a plain kavro-cli named
    // by KAVRO_PLAIN_CLI.
#ifndef Q_OS_WIN // an address-space limit is a POSIX one
    void importOfManyFaultyLinesStaysWithinMemory() {
        QString cli = qEnvironmentVariable("KAVRO_PLAIN_CLI");
#if !defined(__SANITIZE_ADDRESS__)
        if (cli.isEmpty())
            cli = QStringLiteral(KAVRO_CLI_PATH);
#endif
        if (cli.isEmpty())
            QSKIP("a sanitized kavro-cli cannot run under an address-space limit; set KAVRO_PLAIN_CLI");
        QTemporaryDir folder;
        const QString path = QDir(folder.path()).filePath(QStringLiteral("649_2005.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const qint64 lines = 64 * 1024 * 1024 / 3;
        const QByteArray chunk = QByteArray("1,\n").repeated(1024 * 1024);
        for (qint64 written = 0; written < lines; written += 1024 * 1024)
            QVERIFY(file.write(chunk.left(3 * std::min<qint64>(1024 * 1024, lines - written))) > 0);
        file.close();

        QProcess process;
        process.setChildProcessModifier([] {
            const rlimit limit{rlim_t(1) << 30, rlim_t(1) << 30};
            setrlimit(RLIMIT_AS, &limit);
        });
        process.start(cli, {QStringLiteral("--dir"), folder.path(), QStringLiteral("import"),
                            QStringLiteral("6/49"), path});
        QVERIFY(process.waitForFinished(600000));
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(out.contains(QStringLiteral("  ред 20: ")) && !out.contains(QStringLiteral("  ред 21: ")) &&
                     out.contains(QStringLiteral("  … и още %1 реда").arg(lines - 20)),
                 qPrintable(out.left(2000)));
    }
#endif

    // update against a local site: a dry run writes nothing, the update writes 6/42 alone; no site at all
    // is one line and exit status 1.
    void updateCommand() {
        LocalHttpServer server;
        serveSmallSite(server, QStringLiteral("6x42"), QStringLiteral("642_2026.txt"),
                       "1,1,2,3,4,5,6\n2,7,8,9,10,11,12\n", QStringLiteral("Тираж 2 - 08.01.2026"),
                       {7, 8, 9, 10, 11, 12});
        QTemporaryDir folder;
        const QString source = server.url().toString();
        Run run = runCli({"--dir", folder.path(), "update", "6/42", "--dry-run", "--source", source});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains(QStringLiteral("6/42: нови тегления: 2 (2026: тиражи 1–2)\n")),
                 qPrintable(run.out));
        QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());

        run = runCli({"--dir", folder.path(), "update", "--source=" + source, "6/42"});
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.endsWith(QStringLiteral("Последното теглене в архива: тираж 2/2026, теглене 1\n")));
        // The page dates a draw otherwise than the shipped dates: named, and the known date kept.
        QVERIFY2(
            run.out.contains(QStringLiteral("тираж 2/2026: страницата дава дата 08.01.2026, а известната е "
                                            "11.01.2026; датата не е променена\n")),
            qPrintable(run.out));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), (QStringList{QStringLiteral("642.dat")}));
        QCOMPARE(LoadDrawDates(folder.path()).Dates.date(2026, 2), std::optional(QDate(2026, 1, 11)));

        run = runCli({"--dir", folder.path(), "update", "--source",
                      QStringLiteral("http://127.0.0.1:%1").arg(closedLocalPort())});
        QCOMPARE(run.status, 1);
        QVERIFY(run.out.isEmpty());
        QCOMPARE(run.err.count(u'\n'), 1);
        QVERIFY(run.err.startsWith(QStringLiteral("kavro-cli: Няма връзка със сайта: ")));
    }

    // kavro-cli hands the update to kavro-cli-update beside it: the same lines and exit status as the
    // update run here, while kavro-cli itself does not load the network libraries. A kavro-cli without
    // that program refuses the update with the reason.
    void updateRunsInItsOwnProgram() {
        QFile program(QStringLiteral(KAVRO_CLI_PATH));
        QVERIFY(program.open(QIODevice::ReadOnly));
#ifdef Q_OS_WIN
        QVERIFY(!program.readAll().contains("Qt6Network.dll"));
#else
        QVERIFY(!program.readAll().contains("libQt6Network"));
#endif

        LocalHttpServer server;
        serveSmallSite(server, QStringLiteral("6x42"), QStringLiteral("642_2026.txt"),
                       "1,1,2,3,4,5,6\n2,7,8,9,10,11,12\n", QStringLiteral("Тираж 2 - 08.01.2026"),
                       {7, 8, 9, 10, 11, 12});
        QTemporaryDir folder;
        const QStringList arguments{"--dir",    folder.path(),          "update", "6/42", "--dry-run",
                                    "--source", server.url().toString()};
        // The site answers from this process's event loop while the program runs.
        const auto run = [&](const QString& program) {
            auto process = std::make_unique<QProcess>();
            QEventLoop loop;
            connect(process.get(), &QProcess::finished, &loop, &QEventLoop::quit);
            QTimer::singleShot(60000, &loop, &QEventLoop::quit);
            process->start(program, arguments);
            loop.exec();
            return process;
        };
        const auto updated = run(QStringLiteral(KAVRO_CLI_PATH));
        QCOMPARE(updated->exitCode(), 0);
        QCOMPARE(QString::fromUtf8(updated->readAllStandardOutput()), runCli(arguments).out);

        QTemporaryDir alone;
        const QString lonely = alone.filePath(QStringLiteral("kavro-cli") + ExeSuffix);
        QVERIFY(QFile::copy(QStringLiteral(KAVRO_CLI_PATH), lonely));
        const auto refused = run(lonely);
        QCOMPARE(refused->exitCode(), 1);
        QVERIFY(refused->readAllStandardOutput().isEmpty());
        QVERIFY(refused->readAllStandardError().startsWith(
            (QStringLiteral("kavro-cli: kavro-cli-update") + ExeSuffix +
             QStringLiteral(" не може да бъде стартиран за обновяването: не е намерен"))
                .toUtf8()));
    }

    // The update program is started only where no other user could have put or changed it: a
    // regular file of root or this user, writable by no one else, in folders no one else may write.
#ifdef Q_OS_WIN
    // On Windows, the helper beside kavro-cli.exe in a folder of this user's own is started with the
    // command line whole. (Whom its access list lets write it is not something Wine keeps.)
    void updateHelperIsStartedWithTheCommandLine() {
        QTemporaryDir top;
        const QString program = QDir(top.path()).filePath(QStringLiteral("kavro-cli.exe"));
        QVERIFY(QFile::copy(QStringLiteral(KAVRO_CLI_PATH), program));
        QVERIFY(QFile::copy(QFileInfo(QStringLiteral(KAVRO_CLI_PATH)).path() +
                                QStringLiteral("/kavro-cli-update.exe"),
                            QDir(top.path()).filePath(QStringLiteral("kavro-cli-update.exe"))));
        QProcess process;
        process.start(program, {"update", "--no-such-option"});
        QVERIFY(process.waitForFinished(20000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitCode(), 2); // the helper read the command line and found the option
        QVERIFY2(err.contains(QStringLiteral("--no-such-option")), qPrintable(err));
    }
#else
    void updateHelperMustBeBeyondOthersReach_data() {
        QTest::addColumn<int>("helperMode");
        QTest::addColumn<bool>("othersHelper"); // as root: the helper belongs to nobody
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<QString>("refusal"); // empty: started

        QTest::newRow("own helper") << 0755 << false << 0700 << QString();
        QTest::newRow("own helper, sticky shared folder") << 0755 << false << 01777 << QString();
        QTest::newRow("cannot be run") << 0644 << false << 0700 << QStringLiteral("не може да се изпълни");
        QTest::newRow("others may change it")
            << 0775 << false << 0700 << QStringLiteral("друг потребител може да го промени");
        QTest::newRow("folder others may write")
            << 0755 << false << 0777 << QStringLiteral("друг потребител може да пише");
        QTest::newRow("another user's helper")
            << 0755 << true << 0755 << QStringLiteral("принадлежи на друг потребител (65534)");
    }

    void updateHelperMustBeBeyondOthersReach() {
        QFETCH(int, helperMode);
        QFETCH(bool, othersHelper);
        QFETCH(int, folderMode);
        QFETCH(QString, refusal);
        if (othersHelper && geteuid() != 0)
            QSKIP("giving the helper to another user takes root");
        QTemporaryDir top;
        const QDir dir(top.path());
        QVERIFY(dir.mkdir(QStringLiteral("bin")));
        const QString bin = dir.filePath(QStringLiteral("bin"));
        const QString program = bin + QStringLiteral("/kavro-cli");
        const QString helper = bin + QStringLiteral("/kavro-cli-update");
        QVERIFY(QFile::copy(QStringLiteral(KAVRO_CLI_PATH), program));
        QVERIFY(QFile::copy(
            QFileInfo(QStringLiteral(KAVRO_CLI_PATH)).path() + QStringLiteral("/kavro-cli-update"), helper));
        QCOMPARE(chmod(QFile::encodeName(program).constData(), 0755), 0);
        QCOMPARE(chmod(QFile::encodeName(helper).constData(), mode_t(helperMode)), 0);
        if (othersHelper)
            QCOMPARE(chown(QFile::encodeName(helper).constData(), Nobody, Nobody), 0);
        QCOMPARE(chmod(QFile::encodeName(bin).constData(), mode_t(folderMode)), 0);

        QProcess process;
        process.start(program, {"update", "--no-such-option"});
        QVERIFY(process.waitForFinished(20000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        if (refusal.isEmpty()) {
            QCOMPARE(process.exitCode(), 2); // the helper read the command line and found the option
            QVERIFY2(err.contains(QStringLiteral("--no-such-option")), qPrintable(err));
        } else {
            QCOMPARE(process.exitCode(), 1);
            QVERIFY2(
                err.startsWith(QStringLiteral("kavro-cli: kavro-cli-update не може да бъде стартиран")) &&
                    err.contains(helper) && err.contains(refusal),
                qPrintable(err));
        }
    }
#endif
};

QTEST_GUILESS_MAIN(TestExchangeCli)
#include "test_exchange_cli.moc"
