// kavro-cli: argument handling, exit statuses, and the status and search commands end to end.
#include "cli/cli.h"
#include "editor/editor_state.h"
#include "support/archive_fixture.h"
#include "support/cli_run.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace kavro;
using namespace kavro::test;

class TestCli : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

private slots:
    void initTestCase() {
        writeFile(folder_.path(), QStringLiteral("649.dat"), imageOf(occupiedRange(0, 41)));
        writeFile(folder_.path(), QStringLiteral("535.dat"), imageOf({{15000, record(2020, 1, 1, {})}}));
    }

    void statusPrintsTheThreeStatusTexts() {
        const Run run = runCli({QStringLiteral("--dir"), folder_.path(), QStringLiteral("status")});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QStringLiteral("6/49   42 записа\n6/42   0 записа\n5/35   15001 записа\n"));
        QVERIFY(run.err.isEmpty());

        const Run same = runCli({QStringLiteral("--dir=") + folder_.path(), QStringLiteral("status")});
        QCOMPARE(same.out, run.out);
    }

    void helpPrintsTheUsage() {
        QCOMPARE(runCli({"--dir", "/no/such/folder", "-h"}).out, cli::usageText());
        const Run run = runCli({QStringLiteral("--help")});
        QCOMPARE(run.status, 0);
        for (const char* command :
             {"status", "frequencies GAME", "year-drawings GAME YEAR", "search GAME TEXT...",
              "store GAME SLOT YEAR DRAW DRAWING TEXT...", "delete GAME SLOT"})
            QVERIFY2(run.out.contains(QLatin1String(command)), command);
    }

    // "@" stands for the fixture's folder.
    void badArgumentsAreUsageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");

        QTest::newRow("nothing") << QStringList{} << "no command";
        QTest::newRow("--dir without folder") << QStringList{"--dir"} << "--dir needs a folder";
        QTest::newRow("only --dir") << QStringList{"--dir", "@"} << "no command";
        QTest::newRow("missing folder")
            << QStringList{"--dir", "/no/such/folder", "status"} << "no such folder";
        QTest::newRow("unknown command") << QStringList{"--dir", "@", "stats"} << "unknown command 'stats'";
        QTest::newRow("no game") << QStringList{"--dir", "@", "frequencies"} << "needs a game";
        QTest::newRow("unknown game")
            << QStringList{"--dir", "@", "general", "6/45"} << "unknown game '6/45'";
        QTest::newRow("status with a game")
            << QStringList{"--dir", "@", "status", "6/49"} << "takes no arguments";
        QTest::newRow("year missing")
            << QStringList{"--dir", "@", "year-drawings", "6/49"} << "takes GAME YEAR";
        QTest::newRow("one too many")
            << QStringList{"--dir", "@", "delete", "5/35", "1", "2"} << "takes GAME SLOT";
        QTest::newRow("seven search fields")
            << QStringList{"search", "6/49", "1", "2", "3", "4", "5", "6", "7"} << "takes GAME TEXT...";
        QTest::newRow("store too short")
            << QStringList{"--dir", "@", "store", "6/49", "1", "2020", "1"} << "takes GAME SLOT";
        QTest::newRow("year not a number")
            << QStringList{"--dir", "@", "year-drawings", "6/49", "1990a"} << "YEAR must be";
        QTest::newRow("year beyond 16 bits")
            << QStringList{"--dir", "@", "year-frequencies", "5/35", "65536"} << "YEAR must be";
    }

    void badArgumentsAreUsageErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        arguments.replaceInStrings(QRegularExpression(QStringLiteral("^@$")), folder_.path());
        const Run run = runCli(arguments);
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }

    // "@" stands for the fixture's folder: 42 equal "6/49" records, no "6/42" record.
    void searches_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<int>("lineCount");

        QTest::newRow("search") << QStringList{"--dir", "@", "search", "6/49", "6", "5", "4", "3", "2", "1"}
                                << 0 << "Търсене 6/49" << 1 + 42 + 2;
        QTest::newRow("search with fields missing")
            << QStringList{"--dir", "@", "search", "6/49", "1", "2", "3"} << 1
            << "Моля въведете правилно 6 числа от 1 до 49" << 1;
        QTest::newRow("-h as a TEXT") << QStringList{"--dir", "@", "search", "5/35", "-h"} << 1
                                      << "Моля въведете правилно 5 числа от 1 до 35" << 1;
        QTest::newRow("repeated, no records") << QStringList{"--dir", "@", "repeated", "6/42"} << 0
                                              << "Търсене на повтарящи се тегления в 6/42" << 1;
        QTest::newRow("repeated") << QStringList{"--dir", "@", "repeated", "6/49"} << 0
                                  << "Търсене на повтарящи се тегления в 6/49" << 1 + 41 + (42 + 2) * 41 / 2;
        QTest::newRow("try") << QStringList{"--dir", "@", "try", "5/35"} << 0 << "Опитайте числата" << 3;
    }

    void searches() {
        QFETCH(QStringList, arguments);
        arguments.replaceInStrings(QRegularExpression(QStringLiteral("^@$")), folder_.path());
        const Run run = runCli(arguments);
        QTEST(run.status, "status");
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        QVERIFY(run.out.endsWith(u'\n'));
        const QStringList lines = run.out.chopped(1).split(u'\n');
        QTEST(lines.first(), "firstLine");
        QTEST(int(lines.size()), "lineCount");
    }

    void outputThatCannotBeWrittenFails() {
        QFile full(QStringLiteral("/dev/full"));
        if (!full.open(QIODevice::WriteOnly))
            QSKIP("no /dev/full here");
        QTextStream out(&full);
        QString errors;
        QTextStream err(&errors);
        QCOMPARE(cli::runCli({QStringLiteral("--dir"), folder_.path(), QStringLiteral("status")}, out, err),
                 1);
        QVERIFY(errors.contains(QStringLiteral("cannot write")));
    }

    void programPrintsUtf8WhateverTheLocale() {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder_.path());
        process.start(QStringLiteral(KAVRO_CLI_PATH), {QStringLiteral("status")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(process.readAllStandardOutput(),
                 QStringLiteral("6/49   42 записа\n6/42   0 записа\n5/35   15001 записа\n").toUtf8());
    }

    // show, store and delete on a folder of their own, one after the other as a user would run them.
    void editorCommandsChangeTheFile() {
        QTemporaryDir folder;
        const auto expect = [&](const QStringList& arguments, int status, const QString& out,
                                const QString& errPart = QString()) {
            const Run run = runCli(QStringList{QStringLiteral("--dir"), folder.path()} + arguments);
            QCOMPARE(run.status, status);
            QCOMPARE(run.out, out);
            QVERIFY2(errPart.isEmpty() ? run.err.isEmpty() : run.err.contains(errPart), qPrintable(run.err));
        };
        const QString thisYear = QString::number(latestEditableYear(QDate::currentDate().year()));
        const QString nextYear = QString::number(thisYear.toInt() + 1);

        expect({"show", "6/49", "0"}, 0,
               "Запис 0 (празен)\nГодина 1958\nТираж 0\nТеглене 1\nЧисла 0,0,0,0,0,0\n");
        expect({"store", "6/49", "0", thisYear, "5", "1", "1", "2", "3", "4", "5", "6"}, 0,
               "Записът беше добавен\n");
        expect({"show", "6/49", "0"}, 0,
               "Запис 0 (зает)\nГодина " + thisYear + "\nТираж 5\nТеглене 1\nЧисла 1,2,3,4,5,6\n");
        expect({"store", "6/49", "0", thisYear, "5", "2", "1", "2", "3", "4", "5", "6"}, 1, "",
               "holds a record");
        expect({"store", "6/49", "1", thisYear, "5", "2", "1", "2", "3", "4", "5", "50"}, 1,
               "Въвели сте грешно число\n");
        expect({"store", "6/49", "1", thisYear, "5", "2", "50", "ab"}, 1, "", "„ab“ не е цяло число.");
        expect({"store", "6/49", "1", "1957", "5", "2", "1"}, 1, "", "YEAR must be from 1958 to " + thisYear);
        expect({"store", "6/49", "1", nextYear, "5", "2", "1"}, 1, "", "YEAR must be from 1958");
        expect({"store", "6/49", "1", thisYear, "1000", "2", "1"}, 1, "", "DRAW must be from 0 to 999");
        expect({"store", "6/49", "1", thisYear, "5", "5", "1"}, 1, "", "DRAWING must be from 1 to 4");
        expect({"store", "6/49", "15001", thisYear, "5", "1", "1"}, 1, "", "SLOT must be from 0 to 15000");
        expect({"store", "6/49", "1", thisYear, "5", "1", "1", "2", "3", "4", "5", "007"}, 1, "",
               "'007': a number field holds at most 2 characters");
        expect({"search", "6/49", "1", "2", "3", "4", "5", "+06"}, 1, "", "'+06'");
        expect({"store", "6/49", "x", thisYear, "5", "1", "1"}, 2, "", "SLOT must be a whole number");
        expect({"store", "5/35", "2", "2021", "1", "1", "31", "32", "33", "34", "35", "ab"}, 0,
               "Записът беше добавен\n");
        expect({"show", "5/35", "2"}, 0,
               "Запис 2 (зает)\nГодина 2021\nТираж 1\nТеглене 1\nЧисла 31,32,33,34,35\n");
        expect({"status"}, 0, "6/49   1 записа\n6/42   0 записа\n5/35   3 записа\n");

        expect({"delete", "6/49", "1"}, 1, "", "slot 1 is empty");
        expect({"delete", "6/49", "0"}, 0, "");
        QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")), QByteArray(ArchiveImageSize, '\0'));

        // A 6/42 "file" that is a folder cannot be replaced: the store is reported as not saved.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("642.dat")));
        const Run blocked = runCli(
            {"--dir", folder.path(), "store", "6/42", "0", "2021", "1", "1", "1", "2", "3", "4", "5", "6"});
        QCOMPARE(blocked.status, 1);
        QVERIFY2(blocked.out.contains(QStringLiteral("само в паметта")) &&
                     blocked.out.contains(QStringLiteral("642.dat")),
                 qPrintable(blocked.out));
    }

    void realArchives() {
        const QString sample = sampleDataFolder();
        if (sample.isEmpty())
            QSKIP("no real archives beside the project (../shared/data)");
        const Run run = runCli({QStringLiteral("--dir"), sample, QStringLiteral("status")});
        QCOMPARE(run.out, QStringLiteral("6/49   9551 записа\n6/42   5561 записа\n5/35   7216 записа\n"));
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
