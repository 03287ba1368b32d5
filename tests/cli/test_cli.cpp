// SPDX-License-Identifier: GPL-3.0-or-later
// kavro-cli: argument handling, exit statuses, and the status and search commands end to end.
#include "cli/cli.h"
#include "support/archive_fixture.h"
#include "support/cli_run.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using namespace kavro;
using namespace kavro::test;

// Runs the command line end to end against a small archive folder that is written once and shared
// by every test, checking exit status, standard output and standard error. Qt Test calls
// initTestCase first, then each private slot in turn; a slot with a matching _data function runs
// once per row of its table. Most tests go through the runCli helper, while two start the built
// program, because a locale and a removed working directory belong to a process of its own. The
// expected counts depend on the folder staying as first written, so a row for a command that
// changes the archive has to be refused before it does its work.
class TestCli : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

private slots:
    // Indexes 0 to 41 make 42 records of 6/49. The only 5/35 record sits at index 15000, and no
    // file is written for 6/42, so the tests also cover a game whose file is absent.
    void initTestCase() {
        writeFile(folder_.path(), QStringLiteral("649.dat"), imageOf(occupiedRange(0, 41)));
        writeFile(folder_.path(), QStringLiteral("535.dat"), imageOf({{15000, record(2020, 1, 1, {})}}));
    }

    void statusPrintsTheThreeStatusTexts() {
        const Run run = runCli({QStringLiteral("--dir"), folder_.path(), QStringLiteral("status")});
        QCOMPARE(run.status, 0);
        // The 5/35 count is 15001, that is 15000 + 1: it follows the position of the last record,
        // not how many records are filled in. The absent 6/42 file counts as 0 and is no error.
        QCOMPARE(run.out, QStringLiteral("6/49   42 записа\n6/42   0 записа\n5/35   15001 записа\n"));
        // The 5/35 record has no numbers: it is named on standard error, the counts stay as they are.
        QCOMPARE(run.err, QStringLiteral("kavro-cli: Файлът „%1“ е повреден: 1 запис в него не е теглене на "
                                         "5/35.\nkavro-cli: Година, тираж, теглене или число в тях е извън "
                                         "допустимото; справките ги четат такива, каквито са.\n")
                              .arg(QDir::toNativeSeparators(folder_.path() + QStringLiteral("/535.dat"))));

        // The joined form --dir=FOLDER must give the same text as --dir followed by a separate
        // argument.
        const Run same = runCli({QStringLiteral("--dir=") + folder_.path(), QStringLiteral("status")});
        QCOMPARE(same.out, run.out);
    }

    void helpPrintsTheUsage() {
        // The folder does not exist, so this passes only if help is answered before the folder is
        // examined.
        QCOMPARE(runCli({"--dir", "/no/such/folder", "-h"}).out, cli::usageText());
        QCOMPARE(runCli({"help"}).out, cli::usageText());
        const Run run = runCli({QStringLiteral("--help")});
        QCOMPARE(run.status, 0);
        // These literals must match the usage text letter for letter, argument names included. A
        // renamed argument in the usage has to be renamed here too.
        for (const char* command :
             {"status", "frequencies ИГРА", "year-drawings ИГРА ГОДИНА", "search ИГРА ЧИСЛО...",
              "store ИГРА ЗАПИС ГОДИНА ТИРАЖ ТЕГЛЕНЕ ЧИСЛО...", "delete ИГРА ЗАПИС", "help КОМАНДА"})
            QVERIFY2(run.out.contains(QString::fromUtf8(command)), command);
    }

    // "help COMMAND" and "COMMAND --help" (anywhere after it) print the command's usage with an example,
    // whatever the folder; every command has one.
    void helpOfACommand_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("usage");
        QTest::addColumn<QString>("example");
        // The usage and example columns are matched as fragments of the output, so a row may give
        // a whole line or just the part that tells this command apart.
        QTest::newRow("help year-drawings") << QStringList{"help", "year-drawings"}
                                            << "употреба: kavro-cli [--dir ПАПКА] year-drawings ИГРА ГОДИНА\n"
                                            << "пример:\n  kavro-cli year-drawings 6/49 2025\n";
        QTest::newRow("store --help") << QStringList{"--dir", "/no/such/folder", "store", "--help"}
                                      << "store ИГРА ЗАПИС ГОДИНА ТИРАЖ ТЕГЛЕНЕ ЧИСЛО..."
                                      << "kavro-cli store 6/49";
        QTest::newRow("--help after arguments")
            << QStringList{"backtest", "6/49", "hot:5", "--help"} << "ПРАВИЛО е fixed:ЧИСЛА"
            << "kavro-cli backtest 6/49 hot:100";
        QTest::newRow("help update") << QStringList{"help", "update"}
                                     << "[ИГРА...] [--dry-run] [--source АДРЕС]"
                                     << "kavro-cli update 6/49 --dry-run";
    }

    void helpOfACommand() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, usage);
        QFETCH(QString, example);
        const Run run = runCli(arguments);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.err, QString());
        QVERIFY2(run.out.contains(usage) && run.out.contains(example), qPrintable(run.out));
        // Command lines in the usage are recognised by their layout: two blanks, then a lower-case
        // Latin letter. A change of indentation there would leave this list empty.
        const QStringList names =
            cli::usageText().split(u'\n').filter(QRegularExpression(QStringLiteral("^  [a-z]")));
        // Without a minimum, an empty list would let the loop below pass having checked nothing.
        QVERIFY(names.size() > 20);
        for (const QString& line : names) {
            // Takes the first word: "  year-drawings ИГРА ГОДИНА" gives "year-drawings".
            const QString name = line.trimmed().section(u' ', 0, 0);
            // An example either has arguments, so a blank follows the name, or is the bare
            // command, so the name ends the text. Matching the blank or newline as well keeps a
            // longer name with the same beginning from passing for this one. The help command
            // itself is exempt.
            QVERIFY2(
                cli::commandUsageText(name).contains(QStringLiteral("пример:\n  kavro-cli ") + name + u' ') ||
                    cli::commandUsageText(name).endsWith(QStringLiteral("kavro-cli ") + name + u'\n') ||
                    name == QLatin1String("help"),
                qPrintable(name));
        }
    }

    // --dir may stand anywhere on the line, before or after the command and its arguments.
    void folderAnywhereOnTheLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("first") << QStringList{"--dir", "@", "year-drawings", "6/49", "2000"};
        QTest::newRow("after the command") << QStringList{"year-drawings", "--dir", "@", "6/49", "2000"};
        QTest::newRow("last") << QStringList{"year-drawings", "6/49", "2000", "--dir", "@"};
        QTest::newRow("joined, last") << QStringList{"year-drawings", "6/49", "2000", "--dir=@"};
    }

    void folderAnywhereOnTheLine() {
        QFETCH(QStringList, arguments);
        // Replaces "@" wherever it occurs in an argument, which the joined "--dir=@" row needs.
        arguments.replaceInStrings(QStringLiteral("@"), folder_.path());
        const Run run = runCli(arguments);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        // The heading and the blank line after it end in 2 newlines, and the 42 records add one
        // each, so 44 in all. A second copy of --dir or its value taken for an argument would show
        // up as an error instead.
        QVERIFY2(run.out.startsWith(QStringLiteral("Преглед на тиражите от 6/49 от 2000 година\n\n")) &&
                     run.out.count(u'\n') == 2 + 42,
                 qPrintable(run.out));
    }

    // A year without drawings says so after its heading; the window's report of it is unchanged.
    void yearWithoutDrawings() {
        // The only 5/35 record is dated 2020, so 1999 is empty. An empty year is a normal answer
        // with status 0, not a failure.
        const Run run = runCli({"--dir", folder_.path(), "year-drawings", "5/35", "1999"});
        QCOMPARE(run.status, 0);
        QCOMPARE(
            run.out,
            QStringLiteral("Преглед на тиражите от 5/35 от 1999 година\n\nНяма тегления от 1999 година.\n"));
    }

    // "@" stands for the fixture's folder.
    void badArgumentsAreUsageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");

        QTest::newRow("nothing") << QStringList{} << "не е дадена команда";
        QTest::newRow("--dir without folder") << QStringList{"--dir"} << "след --dir трябва да има папка";
        QTest::newRow("--dir last without folder")
            << QStringList{"status", "--dir"} << "след --dir трябва да има папка";
        QTest::newRow("two folders") << QStringList{"--dir", "@", "status", "--dir=@"}
                                     << "--dir е дадено повече от веднъж";
        QTest::newRow("only --dir") << QStringList{"--dir", "@"} << "не е дадена команда";
        QTest::newRow("missing folder") << QStringList{"--dir", "/no/such/folder", "status"}
                                        << QDir::toNativeSeparators("/no/such/folder: няма такава папка");
        // Only the end of the path is expected, because the temporary folder's name differs from
        // run to run.
        QTest::newRow("a file as the folder") << QStringList{"--dir", "@/649.dat", "status"}
                                              << QDir::toNativeSeparators("/649.dat: не е папка");
        QTest::newRow("a swapped letter")
            << QStringList{"--dir", "@", "statsu"} << "Няма такава команда „statsu“. Може би „status“?";
        QTest::newRow("a missing letter")
            << QStringList{"--dir", "@", "genral"} << "Няма такава команда „genral“. Може би „general“?";
        QTest::newRow("the start of a name")
            << QStringList{"year-d"} << "Няма такава команда „year-d“. Може би „year-drawings“?";
        // The newline straight after the full stop is part of the check: it proves that no
        // suggestion follows when no command name is close.
        QTest::newRow("nothing near")
            << QStringList{"--dir", "@", "xyzzy"} << "Няма такава команда „xyzzy“.\n";
        QTest::newRow("help of no command")
            << QStringList{"help", "tryy"} << "Няма такава команда „tryy“. Може би „try“?";
        QTest::newRow("no game") << QStringList{"--dir", "@", "frequencies"}
                                 << "frequencies иска игра: 6/49, 6/42 или 5/35";
        QTest::newRow("unknown game") << QStringList{"--dir", "@", "general", "6/45"} << "няма игра „6/45“";
        QTest::newRow("status with a game")
            << QStringList{"--dir", "@", "status", "6/49"} << "status не приема аргументи";
        QTest::newRow("year missing") << QStringList{"--dir", "@", "year-drawings", "6/49"}
                                      << "употреба: kavro-cli year-drawings ИГРА ГОДИНА";
        QTest::newRow("one too many") << QStringList{"--dir", "@", "delete", "5/35", "1", "2"}
                                      << "употреба: kavro-cli delete ИГРА ЗАПИС";
        // Seven numbers are more than any game's search takes, so this is a usage error with
        // status 2. Six numbers for 5/35 get past the argument count and are refused by the search
        // itself with status 1; see searches_data.
        QTest::newRow("seven search fields")
            << QStringList{"search", "6/49", "1", "2", "3", "4", "5", "6", "7"} << "search ИГРА ЧИСЛО...";
        QTest::newRow("store too short")
            << QStringList{"--dir", "@", "store", "6/49", "1", "2020", "1"} << "store ИГРА ЗАПИС";
        // The trailing letter must spoil the whole argument; reading the leading digits as 1990
        // would accept it.
        QTest::newRow("year not a number")
            << QStringList{"--dir", "@", "year-drawings", "6/49", "1990a"} << "годината трябва да е";
        // 65536 is 2 to the 16th, one more than the largest 16-bit value, 65535. Cut to 16 bits it
        // would turn into year 0.
        QTest::newRow("year beyond 16 bits")
            << QStringList{"--dir", "@", "year-frequencies", "5/35", "65536"} << "годината трябва да е";
        QTest::newRow("import without a file")
            << QStringList{"--dir", "@", "import", "6/49", "--dry-run"} << "import иска поне един файл";
        // The message expected is about the year, although the test creates no r.txt: the options
        // are judged before the file is looked for.
        QTest::newRow("import with a two-digit year")
            << QStringList{"--dir", "@", "import", "6/49", "r.txt", "--year", "58"}
            << "--year трябва да е година";
        QTest::newRow("import with an unknown option")
            << QStringList{"--dir", "@", "import", "6/49", "--force", "r.txt"}
            << "няма такава възможност „--force“";
        QTest::newRow("update from a file's address")
            << QStringList{"--dir", "@", "update", "--source", "file:///tmp"} << "--source трябва да е адрес";
        QTest::newRow("update of an unknown game")
            << QStringList{"--dir", "@", "update", "7/77"} << "няма такава игра или възможност „7/77“";
        QTest::newRow("init with a game")
            << QStringList{"--dir", "@", "init", "6/49"} << "init не приема аргументи";
        QTest::newRow("export to two files")
            << QStringList{"--dir", "@", "export", "6/49", "a.csv", "b.csv"} << "export ИГРА [ФАЙЛ]";
        // An unknown option must be refused, not taken as the name of the file to write.
        QTest::newRow("export to an option")
            << QStringList{"--dir", "@", "export", "6/49", "--csv"} << "няма такава възможност „--csv“";
    }

    void badArgumentsAreUsageErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // Only a leading "@" is replaced, which covers "@" and "@/649.dat". The "--dir=@" in the
        // "two folders" row stays as it is, which does no harm since the repeated option is
        // refused whatever the folder.
        arguments.replaceInStrings(QRegularExpression(QStringLiteral("^@")), folder_.path());
        const Run run = runCli(arguments);
        // Status 2 marks a usage error, with the message on standard error and nothing on standard
        // output.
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

        // The numbers are given in descending order to show that order does not matter. The count
        // is the heading, one line for each of the 42 records, and 2 closing lines: 45.
        QTest::newRow("search") << QStringList{"--dir", "@", "search", "6/49", "6", "5", "4", "3", "2", "1"}
                                << 0 << "Търсене 6/49" << 1 + 42 + 2;
        QTest::newRow("search for three numbers")
            << QStringList{"--dir", "@", "search", "6/49", "1", "2", "3"} << 0 << "Търсене 6/49"
            << 1 + 42 + 2;
        QTest::newRow("search for a repeated number")
            << QStringList{"--dir", "@", "search", "6/49", "1", "1", "2", "3", "4", "5"} << 1
            << "Моля въведете от 1 до 6 различни числа от 1 до 49: 1 е въведено повече от веднъж" << 1;
        QTest::newRow("search 5/35 for six numbers")
            << QStringList{"--dir", "@", "search", "5/35", "1", "2", "3", "4", "5", "6"} << 1
            << "Моля въведете от 1 до 5 различни числа от 1 до 35: дадени са 6 числа" << 1;
        // After search, "-h" is read as a number that fails to parse, not as a request for help.
        QTest::newRow("-h as a TEXT")
            << QStringList{"--dir", "@", "search", "5/35", "-h"} << 1
            << "Моля въведете от 1 до 5 различни числа от 1 до 35: „-h“ не е цяло число" << 1;
        QTest::newRow("repeated, no records") << QStringList{"--dir", "@", "repeated", "6/42"} << 0
                                              << "Търсене на повтарящи се тегления в 6/42" << 1;
        // 42 equal records give 41 groups of 42, 41, ... down to 2 lines, and (42 + 2) * 41 / 2 =
        // 902 is their sum. One extra line per group and the heading make 1 + 41 + 902 = 944.
        QTest::newRow("repeated") << QStringList{"--dir", "@", "repeated", "6/49"} << 0
                                  << "Търсене на повтарящи се тегления в 6/49" << 1 + 41 + (42 + 2) * 41 / 2;
        // Only the heading and the number of lines are compared, not the numbers offered.
        QTest::newRow("try") << QStringList{"--dir", "@", "try", "5/35"} << 0 << "Опитайте числата" << 3;
    }

    void searches() {
        QFETCH(QStringList, arguments);
        arguments.replaceInStrings(QRegularExpression(QStringLiteral("^@$")), folder_.path());
        const Run run = runCli(arguments);
        QTEST(run.status, "status");
        // A search refused with status 1 still explains itself on standard output, so standard
        // error stays empty in every row, unlike the usage errors above.
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        QVERIFY(run.out.endsWith(u'\n'));
        // The final newline is cut first, since splitting "a\nb\n" would otherwise give a third,
        // empty line and put every count off by one.
        const QStringList lines = run.out.chopped(1).split(u'\n');
        QTEST(lines.first(), "firstLine");
        // QTEST needs the same type as the column, which is int, while size() returns a wider
        // type.
        QTEST(int(lines.size()), "lineCount");
    }

    void outputThatCannotBeWrittenFails() {
        // On Linux this device opens normally but fails every write as if the disk were full.
        // Output is buffered, so the failure may appear only on flushing, after the command has
        // produced its text.
        QFile full(QStringLiteral("/dev/full"));
        if (!full.open(QIODevice::WriteOnly))
            QSKIP("no /dev/full here");
        QTextStream out(&full);
        QString errors;
        QTextStream err(&errors);
        // Calls the library function directly, because the test has to supply its own output
        // stream. The status is 1, not 2: the arguments were sound and the work failed.
        QCOMPARE(cli::runCli({QStringLiteral("--dir"), folder_.path(), QStringLiteral("status")}, out, err),
                 1);
        QVERIFY(errors.contains(QStringLiteral("изходът не може да бъде записан")));
    }

    void programPrintsUtf8WhateverTheLocale() {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LC_ALL overrides the other locale variables, so the child starts in the plain C locale
        // whatever the machine uses.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        process.setProcessEnvironment(environment);
        // No --dir is passed below, so this also checks that the working directory serves as the
        // archive folder.
        process.setWorkingDirectory(folder_.path());
        process.start(QStringLiteral(KAVRO_CLI_PATH), {QStringLiteral("status")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        // Compares raw bytes, so that decoding the output cannot hide a wrong encoding.
        QCOMPARE(process.readAllStandardOutput(),
                 QStringLiteral("6/49   42 записа\n6/42   0 записа\n5/35   15001 записа\n").toUtf8());
    }

#ifndef Q_OS_WIN // Windows removes no folder that is a process's working directory
    // A working directory removed under the tool is named, with the reason.
    void removedWorkingDirectoryIsNamed() {
        QTemporaryDir parent;
        const QString gone = QDir(parent.path()).filePath(QStringLiteral("gone"));
        QVERIFY(QDir().mkdir(gone));
        QProcess process;
        process.setWorkingDirectory(gone);
        // Encoded before the process starts, so that the child has only a single system call to
        // make between fork and exec, where allocating memory is not dependable.
        const QByteArray goneName = QFile::encodeName(gone);
        // The modifier runs in the child once it has entered the directory and before the program
        // is loaded. Removing the directory any earlier would make the start itself fail. rmdir
        // works here because the directory is empty.
        process.setChildProcessModifier([&goneName] { ::rmdir(goneName.constData()); });
        process.start(QStringLiteral(KAVRO_CLI_PATH), {QStringLiteral("status")});
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitCode(), 2);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.contains(
                     QStringLiteral("работната папка: не може да се прочете (няма такъв файл или папка)")),
                 qPrintable(err));
    }
#endif

    void realArchives() {
        // The real archives are optional, so a checkout without them skips this test instead of
        // failing.
        const QString sample = sampleDataFolder();
        if (sample.isEmpty())
            QSKIP("no real archives beside the project (../shared/data)");
        const Run run = runCli({QStringLiteral("--dir"), sample, QStringLiteral("status")});
        // The counts are exact, so they must be updated whenever the sample archives change.
        QCOMPARE(run.out, QStringLiteral("6/49   10093 записа\n6/42   5900 записа\n5/35   7896 записа\n"));
    }
};

// Supplies a main with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
