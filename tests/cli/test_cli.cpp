// SPDX-License-Identifier: GPL-3.0-or-later
// kavro-cli: argument handling, exit statuses, and the status and search commands end to end.
#include "archive/system_error.h"
#include "cli/cli.h"
#include "editor/editor_state.h"
#include "support/archive_fixture.h"
#include "support/cli_run.h"
#include "support/local_http_server.h"
#include "support/other_user.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kavro;
using namespace kavro::test;

namespace {

// How kavro-cli runs as a separate process: arguments as bytes, and what the system sets for it.
struct RawSetting {
    QByteArray workingFolder; // empty: this process's
    uid_t user = 0;           // 0: this process's user
    // The default doubles as "leave the limit alone". Another value becomes both the soft and the
    // hard limit of the child, so kavro-cli cannot raise it again.
    rlim_t fileSizeLimit = RLIM_INFINITY;
};

// Output is kept as raw bytes rather than as a QString, because folder names echoed by the tool
// may hold bytes that no decoding would preserve.
struct RawRun {
    int status = -1; // the exit status, or -1 when the process did not exit by itself
    QByteArray out;
    QByteArray err;
};

// Reads the file behind `fd` from its start to its end and leaves the descriptor open. The rewind
// is needed because a descriptor inherited over fork shares its offset with the parent: after the
// child has written, the offset stands at the end and a plain read would return nothing. A read
// error ends the loop as the end of the file does.
QByteArray readAllOf(int fd) {
    QByteArray bytes;
    lseek(fd, 0, SEEK_SET);
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, got);
    return bytes;
}

// Runs kavro-cli with `arguments` as the bytes the system passes on, which a QString could not carry.
RawRun runRawCli(const QByteArrayList& arguments, const RawSetting& setting = {}) {
    // The child writes into unnamed temporary files, not pipes. A pipe fills up, so a child with
    // much output would block on it while the parent sits in waitpid; a file takes it all and is
    // read afterwards.
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    // The vector holds bare pointers into `arguments`, which must stay unchanged until execv. It
    // is complete before the fork, so the child allocates nothing. execv asks for non-const
    // pointers but does not write through them, hence the casts.
    std::vector<char*> argv{const_cast<char*>(KAVRO_CLI_PATH)};
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    argv.push_back(nullptr);

    // In the child each failing preparation has its own exit status, 120 to 123, so a failed
    // comparison of the status tells a broken set-up from an answer of kavro-cli. The child leaves
    // by _exit, which skips the exit handlers and stream buffers copied from the test process.
    const pid_t child = fork();
    if (child == 0) {
        dup2(fileno(out), 1);
        dup2(fileno(err), 2);
        // Done before the user is switched, so entering the folder takes the rights of the test
        // process and not those of the target user.
        if (!setting.workingFolder.isEmpty() && chdir(setting.workingFolder.constData()) != 0)
            _exit(120);
        const rlimit limit{setting.fileSizeLimit, setting.fileSizeLimit};
        // The limit survives execv and covers every regular file the child writes, the two output
        // files included. Exceeding it raises SIGXFSZ, which by default ends the process; the
        // tests expect an exit status and an EFBIG text instead, so kavro-cli has to outlive that
        // signal.
        if (setting.fileSizeLimit != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(121);
        // The group goes first, because after setuid the process would no longer have the right to
        // change it. The user's number serves as the group's number too.
        if (setting.user && (setgid(setting.user) != 0 || setuid(setting.user) != 0))
            _exit(122);
        // execv returns only when it failed, so reaching the next line means that the program was
        // not started.
        execv(argv[0], argv.data());
        _exit(123);
    }
    RawRun run;
    int status = 0;
    // A failed fork and a child ended by a signal both leave the status at -1, which equals no
    // real exit status, so a crash cannot pass for an expected failure.
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    run.out = readAllOf(fileno(out));
    run.err = readAllOf(fileno(err));
    std::fclose(out);
    std::fclose(err);
    return run;
}

} // namespace

// Qt Test calls initTestCase first and then the slots in the order they are declared; a slot
// ending in _data fills the rows for the slot of the same name. The tests share `folder_` and
// leave its files as they are, while a test that stores, imports or updates makes a folder of its
// own. runCli runs the commands inside this process; runRawCli and QProcess start the built
// program where the process itself matters.
class TestCli : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

private slots:
    // Three different archives for the read-only tests: 6/49 has records in slots 0 to 41, 5/35
    // has a single record without numbers in slot 15000, the last slot there is, and 6/42 has no
    // file at all.
    void initTestCase() {
        writeFile(folder_.path(), QStringLiteral("649.dat"), imageOf(occupiedRange(0, 41)));
        writeFile(folder_.path(), QStringLiteral("535.dat"), imageOf({{15000, record(2020, 1, 1, {})}}));
    }

    // The count runs up to the highest occupied slot and does not add up the occupied ones: the
    // lone 5/35 record in slot 15000 gives 15001. The missing 6/42 file counts as 0 and is no
    // error.
    void statusPrintsTheThreeStatusTexts() {
        const Run run = runCli({QStringLiteral("--dir"), folder_.path(), QStringLiteral("status")});
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, QStringLiteral("6/49   42 записа\n6/42   0 записа\n5/35   15001 записа\n"));
        QVERIFY(run.err.isEmpty());

        // The joined spelling --dir=FOLDER has to give the same output as the two separate
        // arguments.
        const Run same = runCli({QStringLiteral("--dir=") + folder_.path(), QStringLiteral("status")});
        QCOMPARE(same.out, run.out);
    }

    void helpPrintsTheUsage() {
        // The folder does not exist, yet the usage is printed: a request for help is answered
        // before the folder is looked at.
        QCOMPARE(runCli({"--dir", "/no/such/folder", "-h"}).out, cli::usageText());
        QCOMPARE(runCli({"help"}).out, cli::usageText());
        const Run run = runCli({QStringLiteral("--help")});
        QCOMPARE(run.status, 0);
        for (const char* command :
             {"status", "frequencies ИГРА", "year-drawings ИГРА ГОДИНА", "search ИГРА ЧИСЛО...",
              "store ИГРА ЗАПИС ГОДИНА ТИРАЖ ТЕГЛЕНЕ ЧИСЛО...", "delete ИГРА ЗАПИС", "help КОМАНДА"})
            QVERIFY2(run.out.contains(QString::fromUtf8(command)), command);
    }

    // "help COMMAND" and "COMMAND --help" (anywhere after it) print the command's usage with an example,
    // whatever the folder; every command has one.
    void helpOfACommand_data() {
        QTest::addColumn<QStringList>("arguments");
        // Both texts are parts that the output must contain, not the whole of it.
        QTest::addColumn<QString>("usage");
        QTest::addColumn<QString>("example");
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
        // Picks the command lines out of the general usage: exactly two spaces, then a small Latin
        // letter. Deeper indented lines and lines in Bulgarian do not match. The list comes from
        // the usage text itself, so a new command listed there is checked without a change here.
        const QStringList names =
            cli::usageText().split(u'\n').filter(QRegularExpression(QStringLiteral("^  [a-z]")));
        // Guards the loop below. If the layout of the usage changed and the filter matched
        // nothing, the loop would pass without checking one command.
        QVERIFY(names.size() > 20);
        for (const QString& line : names) {
            const QString name = line.trimmed().section(u' ', 0, 0);
            // A command with arguments has its name followed by a space in the example, as in
            // "kavro-cli year-drawings 6/49 2025"; one without arguments ends its usage with the
            // name and a line break. help itself is excused from having an example.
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
        // Replaces "@" wherever it stands inside an argument, so that the joined form "--dir=@" is
        // filled in as well.
        arguments.replaceInStrings(QStringLiteral("@"), folder_.path());
        const Run run = runCli(arguments);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        // Two line breaks belong to the heading and the empty line after it, then comes one line
        // for each of the 42 records in the fixture, which are all drawings of 2000.
        QVERIFY2(run.out.startsWith(QStringLiteral("Преглед на тиражите от 6/49 от 2000 година\n\n")) &&
                     run.out.count(u'\n') == 2 + 42,
                 qPrintable(run.out));
    }

    // A year without drawings says so after its heading; the window's report of it is unchanged.
    void yearWithoutDrawings() {
        // The 5/35 fixture holds one drawing, of 2020, so the archive is readable and not empty
        // but has nothing for 1999. This is a valid answer with status 0.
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
        QTest::newRow("missing folder")
            << QStringList{"--dir", "/no/such/folder", "status"} << "/no/such/folder: няма такава папка";
        // The expected text starts at the file name, because the path before it is a temporary one
        // that differs from run to run.
        QTest::newRow("a file as the folder")
            << QStringList{"--dir", "@/649.dat", "status"} << "/649.dat: не е папка";
        QTest::newRow("a swapped letter")
            << QStringList{"--dir", "@", "statsu"} << "Няма такава команда „statsu“. Може би „status“?";
        QTest::newRow("a missing letter")
            << QStringList{"--dir", "@", "genral"} << "Няма такава команда „genral“. Може би „general“?";
        // The start of a name is enough for a suggestion when it fits: "year-d" fits year-drawings
        // but not year-frequencies.
        QTest::newRow("the start of a name")
            << QStringList{"year-d"} << "Няма такава команда „year-d“. Може би „year-drawings“?";
        // The line break right after the closing quote and full stop is part of the expectation: a
        // suggestion appended to the message would break the match.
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
        // Too many numbers is a usage error with status 2, while too few is answered by the search
        // itself with status 1, as the rows of searches show.
        QTest::newRow("seven search fields")
            << QStringList{"search", "6/49", "1", "2", "3", "4", "5", "6", "7"} << "search ИГРА ЧИСЛО...";
        QTest::newRow("store too short")
            << QStringList{"--dir", "@", "store", "6/49", "1", "2020", "1"} << "store ИГРА ЗАПИС";
        QTest::newRow("year not a number")
            << QStringList{"--dir", "@", "year-drawings", "6/49", "1990a"} << "годината трябва да е";
        // 65536 is 2 to the power of 16, one more than a 16-bit number holds. Narrowed without a
        // check it would become year 0, so the refusal must come before any narrowing.
        QTest::newRow("year beyond 16 bits")
            << QStringList{"--dir", "@", "year-frequencies", "5/35", "65536"} << "годината трябва да е";
        // An option does not count as a file: with --dry-run alone after the game the list of
        // files is still empty.
        QTest::newRow("import without a file")
            << QStringList{"--dir", "@", "import", "6/49", "--dry-run"} << "import иска поне един файл";
        // Two digits are not completed to a century: 58 is refused and not read as 1958.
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
    }

    void badArgumentsAreUsageErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // Only an "@" at the start of an argument is replaced, which covers both "@" and
        // "@/649.dat". The "--dir=@" of the "two folders" row keeps its "@", which does no harm
        // there: the second --dir is refused whatever it names.
        arguments.replaceInStrings(QRegularExpression(QStringLiteral("^@")), folder_.path());
        const Run run = runCli(arguments);
        // Status 2 marks a command line that cannot be understood; a command that was understood
        // but could not be carried out ends with 1. Scripts can tell the two apart, and standard
        // output stays empty so that nothing is taken for a result.
        QCOMPARE(run.status, 2);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }

    // init, export to standard output, and import's exit status: 0 when every line was taken, else 1.
    void exchangeCommands() {
        QTemporaryDir folder;
        QCOMPARE(runCli({"--dir", folder.path(), "init"}).status, 0);
        const Run exported = runCli({"--dir", folder.path(), "export", "5/35"});
        QCOMPARE(exported.status, 0);
        QVERIFY(exported.out.startsWith(QStringLiteral("year,draw,drawing,n1,n2,n3,n4,n5\n1989,1,1,")));
        // One heading line and 7216 drawings, the same number that init reports further down when
        // it writes 535.dat again.
        QCOMPARE(exported.out.count(u'\n'), 1 + 7216);

        writeFile(folder.path(), QStringLiteral("good.txt"), "Тираж 85/2026, Теглене 1: 1 2 3 4 5 6\n");
        // Five numbers where 6/49 needs six, which makes this the faulty line.
        writeFile(folder.path(), QStringLiteral("bad.txt"), "Тираж 86/2026, Теглене 1: 1 2 3 4 5\n");
        // The order matters, since the runs share one folder. The dry run must leave the archive
        // alone, or the second run would find nothing new. The second run stores the good drawing
        // despite the faulty file and still ends with 1. The third run then meets a drawing
        // already held and changes nothing.
        const struct {
            QStringList arguments;
            int status;
            const char* lastLine;
        } runs[] = {
            {{"good.txt", "--dry-run"}, 0, "Пробно четене: нищо не е записано"},
            {{"bad.txt", "good.txt"}, 1, "Записани 1 теглене в 649.dat, запис 10092"},
            {{"good.txt"}, 0, "Няма нови тегления: 649.dat не е променен"},
        };
        for (const auto& run : runs) {
            QStringList arguments = {"--dir", folder.path(), "import", "6/49"};
            // File names turn into full paths in the test's folder, while options such as
            // --dry-run pass through unchanged.
            for (const QString& argument : run.arguments)
                arguments << (argument.endsWith(QLatin1String(".txt")) ? folder.filePath(argument)
                                                                       : argument);
            const Run result = runCli(arguments);
            QCOMPARE(result.status, run.status);
            // Earlier lines, such as reports of faulty lines, may vary; the closing line is the
            // summary and is compared in full.
            QCOMPARE(result.out.trimmed().split(u'\n').last(), QString::fromUtf8(run.lastLine));
        }

        // init again brings nothing: the imported drawing stays, 5/35's missing file is written.
        QVERIFY(QFile::remove(folder.filePath(QStringLiteral("535.dat"))));
        // Taken after the import, so that comparing with it shows the second init leaving the
        // imported drawing in place down to the last byte.
        const QByteArray held = readFile(folder.path(), QStringLiteral("649.dat"));
        const Run again = runCli({"--dir", folder.path(), "init"});
        QCOMPARE(again.status, 0);
        QVERIFY2(again.out.contains(QStringLiteral("649.dat: Няма нови тегления: 649.dat не е променен\n")) &&
                     again.out.contains(QStringLiteral("535.dat: записани 7216 тегления, 1989–2022\n")),
                 qPrintable(again.out));
        QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")), held);
    }

    // "@" stands for the fixture's folder: 42 equal "6/49" records, no "6/42" record.
    void searches_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<int>("lineCount");

        // The numbers are given in reverse, and all 42 records holding 1 to 6 are still found: the
        // order of the numbers does not matter. One heading, 42 records and two more lines make
        // 45.
        QTest::newRow("search") << QStringList{"--dir", "@", "search", "6/49", "6", "5", "4", "3", "2", "1"}
                                << 0 << "Търсене 6/49" << 1 + 42 + 2;
        QTest::newRow("search with fields missing")
            << QStringList{"--dir", "@", "search", "6/49", "1", "2", "3"} << 1
            << "Моля въведете правилно 6 числа от 1 до 49" << 1;
        // After search, -h is taken as one of the number fields and not as a request for help, so
        // the answer is about the missing numbers.
        QTest::newRow("-h as a TEXT") << QStringList{"--dir", "@", "search", "5/35", "-h"} << 1
                                      << "Моля въведете правилно 5 числа от 1 до 35" << 1;
        QTest::newRow("repeated, no records") << QStringList{"--dir", "@", "repeated", "6/42"} << 0
                                              << "Търсене на повтарящи се тегления в 6/42" << 1;
        // The lines grow with the square of the equal records. The last term is the sum 42 + 41 +
        // ... + 2 = 44 * 41 / 2 = 902; with 41 further lines and the heading that makes 944. A
        // change in how repeats are grouped shows up in this count.
        QTest::newRow("repeated") << QStringList{"--dir", "@", "repeated", "6/49"} << 0
                                  << "Търсене на повтарящи се тегления в 6/49" << 1 + 41 + (42 + 2) * 41 / 2;
        QTest::newRow("try") << QStringList{"--dir", "@", "try", "5/35"} << 0 << "Опитайте числата" << 3;
    }

    void searches() {
        QFETCH(QStringList, arguments);
        // Here the whole argument must be "@", since no row uses it as a part of a longer one.
        arguments.replaceInStrings(QRegularExpression(QStringLiteral("^@$")), folder_.path());
        const Run run = runCli(arguments);
        QTEST(run.status, "status");
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        QVERIFY(run.out.endsWith(u'\n'));
        // The final line break is cut off first, because split would otherwise return an empty
        // element after it: 45 lines would be counted as 46.
        const QStringList lines = run.out.chopped(1).split(u'\n');
        // QTEST compares with the column of the current row by name, which is why these columns
        // are not fetched above.
        QTEST(lines.first(), "firstLine");
        QTEST(int(lines.size()), "lineCount");
    }

    void outputThatCannotBeWrittenFails() {
        // /dev/full can be opened for writing, but every write to it fails as if the disk were
        // full.
        QFile full(QStringLiteral("/dev/full"));
        if (!full.open(QIODevice::WriteOnly))
            QSKIP("no /dev/full here");
        QTextStream out(&full);
        QString errors;
        QTextStream err(&errors);
        // The function under test is called directly with both streams, because the helper used
        // elsewhere collects the output in memory, where a write cannot fail. QTextStream buffers,
        // so the error shows only once the text is flushed; the exit status has to be settled
        // after that.
        QCOMPARE(cli::runCli({QStringLiteral("--dir"), folder_.path(), QStringLiteral("status")}, out, err),
                 1);
        QVERIFY(errors.contains(QStringLiteral("изходът не може да бъде записан")));
    }

    void programPrintsUtf8WhateverTheLocale() {
        QProcess process;
        // The environment is copied and not started empty, so that the program still finds what it
        // needs to run. LC_ALL overrides the other locale variables, so setting it is enough.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        process.setProcessEnvironment(environment);
        // No --dir is given below, so this also covers the working directory as the default
        // folder.
        process.setWorkingDirectory(folder_.path());
        process.start(QStringLiteral(KAVRO_CLI_PATH), {QStringLiteral("status")});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        // Compared as bytes: decoding first could hide output written in another encoding.
        QCOMPARE(process.readAllStandardOutput(),
                 QStringLiteral("6/49   42 записа\n6/42   0 записа\n5/35   15001 записа\n").toUtf8());
    }

    // show, store and delete on a folder of their own, one after the other as a user would run them.
    void editorCommandsChangeTheFile() {
        QTemporaryDir folder;
        // Standard output has to match in full. An empty `errPart` demands an empty standard
        // error, while any other value need only occur in it. The checks return from the lambda
        // and not from the test, so after a failure the remaining steps still run.
        const auto expect = [&](const QStringList& arguments, int status, const QString& out,
                                const QString& errPart = QString()) {
            const Run run = runCli(QStringList{QStringLiteral("--dir"), folder.path()} + arguments);
            QCOMPARE(run.status, status);
            QCOMPARE(run.out, out);
            QVERIFY2(errPart.isEmpty() ? run.err.isEmpty() : run.err.contains(errPart), qPrintable(run.err));
        };
        // The upper limit moves with the calendar, so both years are computed; fixed ones would
        // make the test fail in a later year.
        const QString thisYear = QString::number(latestEditableYear(QDate::currentDate().year()));
        const QString nextYear = QString::number(thisYear.toInt() + 1);

        // No file exists yet, and every slot then reads as empty. An empty slot is shown with the
        // lowest year and drawing that store accepts, 1958 and 1.
        expect({"show", "6/49", "0"}, 0,
               "Запис 0 (празен)\nГодина 1958\nТираж 0\nТеглене 1\nЧисла 0,0,0,0,0,0\n");
        expect({"store", "6/49", "0", thisYear, "5", "1", "1", "2", "3", "4", "5", "6"}, 0,
               "Записът беше добавен\n");
        expect({"show", "6/49", "0"}, 0,
               "Запис 0 (зает)\nГодина " + thisYear + "\nТираж 5\nТеглене 1\nЧисла 1,2,3,4,5,6\n");
        // An occupied slot is not overwritten, even by a different drawing; it has to be deleted
        // first.
        expect({"store", "6/49", "0", thisYear, "5", "2", "1", "2", "3", "4", "5", "6"}, 1, "",
               "запис 0 е зает");
        // A number outside the game's range is refused on standard output, while the refusals that
        // follow go to standard error. Status 1 alone does not tell where the message is.
        expect({"store", "6/49", "1", thisYear, "5", "2", "1", "2", "3", "4", "5", "50"}, 1,
               "Въвели сте грешно число\n");
        // 50 is out of range and stands first, and numbers are missing too, yet "ab" is reported:
        // text that is no number is found before ranges and counts are looked at.
        expect({"store", "6/49", "1", thisYear, "5", "2", "50", "ab"}, 1, "", "„ab“ не е цяло число.");
        // This step and those after it give a single number. The year, draw, drawing and slot are
        // checked before the numbers, so the message names the field and not the missing numbers.
        expect({"store", "6/49", "1", "1957", "5", "2", "1"}, 1, "",
               "годината трябва да е от 1958 до " + thisYear);
        expect({"store", "6/49", "1", nextYear, "5", "2", "1"}, 1, "", "годината трябва да е от 1958");
        expect({"store", "6/49", "1", thisYear, "1000", "2", "1"}, 1, "", "тиражът трябва да е от 0 до 999");
        expect({"store", "6/49", "1", thisYear, "5", "5", "1"}, 1, "", "тегленето трябва да е от 1 до 4");
        expect({"store", "6/49", "15001", thisYear, "5", "1", "1"}, 1, "",
               "записът трябва да е от 0 до 15000");
        // 007 has the value 7 and would fit the game; it is its three characters that are refused.
        // The "+06" of the next step fails for its length in the same way.
        expect({"store", "6/49", "1", thisYear, "5", "1", "1", "2", "3", "4", "5", "007"}, 1, "",
               "„007“: в поле за число се побират най-много 2 знака");
        expect({"search", "6/49", "1", "2", "3", "4", "5", "+06"}, 1, "", "„+06“");
        // A slot that is no number is a usage error with status 2, whereas slot 15001 above is a
        // number outside the range and gives 1.
        expect({"store", "6/49", "x", thisYear, "5", "1", "1"}, 2, "", "записът трябва да е цяло число");
        // 5/35 has five numbers, so the sixth field does not stop the store although "ab" is no
        // number, and show lists five numbers afterwards.
        expect({"store", "5/35", "2", "2021", "1", "1", "31", "32", "33", "34", "35", "ab"}, 0,
               "Записът беше добавен\n");
        expect({"show", "5/35", "2"}, 0,
               "Запис 2 (зает)\nГодина 2021\nТираж 1\nТеглене 1\nЧисла 31,32,33,34,35\n");
        // Only slot 2 of 5/35 is occupied, but the count reaches up to it and gives 3.
        expect({"status"}, 0, "6/49   1 записа\n6/42   0 записа\n5/35   3 записа\n");

        // Each store into slot 1 was refused, so the slot must still be empty here.
        expect({"delete", "6/49", "1"}, 1, "", "запис 1 е празен");
        expect({"delete", "6/49", "0"}, 0, "Записът беше изтрит\n");
        // Slot 0 held the only record. Deleting it fills the slot with zeros and keeps the file at
        // its full size, which leaves an image of nothing but zeros.
        QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")), QByteArray(ArchiveImageSize, '\0'));

        // A 6/42 "file" that is a folder cannot be replaced: the store is reported as not saved.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("642.dat")));
        const Run blocked = runCli(
            {"--dir", folder.path(), "store", "6/42", "0", "2021", "1", "1", "1", "2", "3", "4", "5", "6"});
        QCOMPARE(blocked.status, 1);
        QVERIFY2(blocked.out.contains(QStringLiteral("Нищо не е записано")) &&
                     blocked.out.contains(QStringLiteral("642.dat")),
                 qPrintable(blocked.out));
    }

    // A folder whose name is no valid UTF-8, given by --dir or as the working directory.
    void folderNameInAnyBytes_data() {
        QTest::addColumn<bool>("asWorkingFolder");
        QTest::addColumn<bool>("folderLast");
        QTest::newRow("--dir FOLDER") << false << false;
        QTest::newRow("--dir FOLDER at the end") << false << true;
        QTest::newRow("working directory") << true << false;
    }

    void folderNameInAnyBytes() {
        QFETCH(bool, asWorkingFolder);
        QFETCH(bool, folderLast);
        QTemporaryDir parent;
        // The bytes FF and FE do not occur in UTF-8, so a QString cannot carry this name there and
        // back. That is why the test makes, writes and removes the folder through system calls and
        // starts the tool with runRawCli.
        const QByteArray folder = QFile::encodeName(parent.path()) + "/archive\xff\xfe";
        QCOMPARE(mkdir(folder.constData(), 0700), 0);
        const QByteArray image = imageOf({{0, record(2020, 1, 1, {1, 2, 3, 4, 5, 6})}});
        const int fd = open((folder + "/649.dat").constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0 && write(fd, image.constData(), size_t(image.size())) == image.size());
        close(fd);

        RawSetting setting;
        QByteArrayList where{"--dir", folder};
        if (asWorkingFolder) {
            setting.workingFolder = folder;
            where.clear();
        }
        const auto line = [&](const QByteArrayList& command) {
            // With the working directory in use `where` is empty and both orders give the same
            // line. Otherwise "folder last" puts --dir behind the numbers of store.
            return folderLast ? command + where : where + command;
        };
        const RawRun status = runRawCli(line({"status"}), setting);
        QCOMPARE(status.status, 0);
        QVERIFY2(status.out.startsWith(QByteArray("6/49   1 ") + "записа"), status.out + status.err);
        const RawRun stored =
            runRawCli(line({"store", "6/49", "1", "2020", "2", "1", "1", "2", "3", "4", "5", "6"}), setting);
        QCOMPARE(stored.status, 0);
        const int again = open((folder + "/649.dat").constData(), O_RDONLY);
        // The bytes are taken first, then the file and the folder are removed, and the comparison
        // comes last, since a failed comparison leaves the test at once and would leave the folder
        // behind. rmdir removes only an empty folder, so the file goes before it.
        const QByteArray after = readAllOf(again);
        close(again);
        // QTemporaryDir cannot name this folder either.
        unlink((folder + "/649.dat").constData());
        rmdir(folder.constData());
        // Records stand one after another without a file header, so slot 1 starts one record size
        // into the file.
        QCOMPARE(after.mid(DrawRecordSize, DrawRecordSize),
                 recordBytes(record(2020, 2, 1, {1, 2, 3, 4, 5, 6})));
    }

    // Two processes store at the same moment, on two slots or on the same one: every store reported
    // as done is in the file, and on one slot only one of them can be done.
    void storesAtOnceLoseNothing() {
        QTemporaryDir folder;
        // Slots 0 to 99 are occupied, so 100 and 101 are the first free ones and the writers have
        // something to damage in front of them.
        const QByteArray image = imageOf(occupiedRange(0, 99));
        for (int round = 0; round < 4; ++round) {
            writeFile(folder.path(), QStringLiteral("649.dat"), image);
            // Rounds 0 and 2 use slots 100 and 101, rounds 1 and 3 use slot 100 for both writers.
            const bool sameSlot = round % 2 == 1;
            QProcess writers[2];
            for (int i = 0; i < 2; ++i) {
                const QString slot = QString::number(sameSlot ? 100 : 100 + i);
                // Both writers are started before either is waited for, so that their reading and
                // saving can overlap. They store draw 1 and draw 2, which tells afterwards whose
                // record is in the file.
                writers[i].start(QStringLiteral(KAVRO_CLI_PATH),
                                 {"--dir", folder.path(), "store", "6/49", slot, "2020",
                                  QString::number(1 + i), "1", "1", "2", "3", "4", "5", "6"});
            }
            int done = 0;
            for (QProcess& writer : writers) {
                QVERIFY(writer.waitForFinished(30000));
                // Status 1 is allowed, because the writer that comes second on a shared slot finds
                // it occupied. Any other status is a failure of its own.
                QVERIFY2(writer.exitCode() == 0 || writer.exitCode() == 1, writer.readAllStandardError());
                done += writer.exitCode() == 0;
            }
            const QByteArray after = readFile(folder.path(), QStringLiteral("649.dat"));
            QCOMPARE(after.left(100 * DrawRecordSize), image.left(100 * DrawRecordSize));
            for (int i = 0; i < 2; ++i) {
                const qsizetype at = (sameSlot ? 100 : 100 + i) * DrawRecordSize;
                const bool kept = after.mid(at, DrawRecordSize) ==
                                  recordBytes(record(2020, quint16(1 + i), 1, {1, 2, 3, 4, 5, 6}));
                // Checks one direction only: a writer that reported success must find its record.
                // On a shared slot both look at the same place, where just one of the two draw
                // numbers can stand.
                QVERIFY2(writers[i].exitCode() != 0 || kept, "a store reported as done is missing");
            }
            // On different slots neither writer may be turned away, so waiting for the other
            // process must not end in a refusal. On one slot exactly one succeeds.
            QCOMPARE(done, sameSlot ? 1 : 2);
        }
    }

    // A store killed at a random moment leaves the old or the new file whole; the next save clears
    // what it left behind.
    void killedStoreLeavesOldOrNewBytes() {
        QTemporaryDir folder;
        const QByteArray before = imageOf(occupiedRange(0, 99));
        const QByteArray stored = recordBytes(record(2020, 7, 1, {1, 2, 3, 4, 5, 6}));
        QByteArray afterStore = before;
        afterStore.replace(100 * DrawRecordSize, DrawRecordSize, stored);
        // The kill falls anywhere within the time a whole store takes here.
        QElapsedTimer timer;
        timer.start();
        writeFile(folder.path(), QStringLiteral("649.dat"), before);
        QCOMPARE(runCli({"--dir", folder.path(), "store", "6/49", "100", "2020", "7", "1", "1", "2", "3", "4",
                         "5", "6"})
                     .status,
                 0);
        // One whole store, the writing of the file included, is timed as a measure for this
        // machine. The added millisecond keeps the value above zero, because the bound of a random
        // number has to be positive.
        const int storeMs = int(timer.elapsed()) + 1;
        int olds = 0;
        int news = 0;
        for (int round = 0; round < 10; ++round) {
            // Each round starts from the old bytes; otherwise a store that succeeded earlier would
            // leave slot 100 occupied and the writer would have nothing to save.
            writeFile(folder.path(), QStringLiteral("649.dat"), before);
            QProcess writer;
            writer.start(QStringLiteral(KAVRO_CLI_PATH), {"--dir", folder.path(), "store", "6/49", "100",
                                                          "2020", "7", "1", "1", "2", "3", "4", "5", "6"});
            QVERIFY(writer.waitForStarted());
            // The wait ends early when the store is done, else after a random time of up to three
            // times the measured one, so that kills can fall before, during and after the save.
            writer.waitForFinished(QRandomGenerator::global()->bounded(storeMs * 3));
            // kill sends SIGKILL, which a program cannot catch, so the store gets no chance to
            // tidy up or to finish writing.
            writer.kill();
            writer.waitForFinished();
            const QByteArray after = readFile(folder.path(), QStringLiteral("649.dat"));
            // The file must equal one of two complete images. A mixture, a shorter file or a
            // half-written record equals neither.
            QVERIFY2(after == before || after == afterStore, "a torn file");
            (after == before ? olds : news)++;
        }
        // Slot 0 is occupied in both possible images, so this delete succeeds whatever the last
        // kill left. The search below includes hidden files, where an unfinished save could stay
        // unnoticed.
        const Run next = runCli({"--dir", folder.path(), "delete", "6/49", "0"});
        QCOMPARE(next.status, 0);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("kavro-")),
                 QStringList());
        // How often each outcome occurred depends on timing, so it is printed for the reader and
        // not checked.
        qInfo("old file %d times, new file %d times", olds, news);
    }

    // export writes only where the save routine allows: never over an archive of any folder, through
    // another user's link or into a pipe; the file stays as it was and the reason is named.
    void exportWritesOnlyWhereItMay_data() {
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("refusal"); // empty: written

        QTest::newRow("a new file") << QString() << QString();
        QTest::newRow("another folder's archive") << "archive" << QStringLiteral("файл на архив на KAVRO");
        QTest::newRow("a pipe") << "fifo" << QStringLiteral("не е обикновен файл");
        QTest::newRow("another user's link in a sticky folder")
            << "otherslink" << QStringLiteral("връзка на друг потребител (65534)");
    }

    void exportWritesOnlyWhereItMay() {
        QFETCH(QString, made);
        QFETCH(QString, refusal);
        // Giving a link to another user is reserved to root, so without it this row cannot be set
        // up.
        if (made == QLatin1String("otherslink") && geteuid() != 0)
            QSKIP("planting another user's link takes root");
        QTemporaryDir folder;
        const QDir dir(folder.path());
        writeFile(dir, QStringLiteral("649.dat"), imageOf(occupiedRange(0, 2)));
        QVERIFY(dir.mkdir(QStringLiteral("shared")) && dir.mkdir(QStringLiteral("private")));
        const QByteArray secret("root's own\n");
        writeFile(dir.filePath(QStringLiteral("private")), QStringLiteral("secret"), secret);
        // The archive row aims at a file named 649.dat in a folder other than the one given by
        // --dir, so comparing with the tool's own folder would not be enough to refuse it.
        const QString target = dir.filePath(made == QLatin1String("archive") ? QStringLiteral("shared/649.dat")
                                                                             : QStringLiteral("shared/out.csv"));
        const QByteArray targetName = QFile::encodeName(target);
        const QByteArray archiveBytes = imageOf(occupiedRange(0, 5));
        if (made == QLatin1String("archive"))
            writeFile(dir.filePath(QStringLiteral("shared")), QStringLiteral("649.dat"), archiveBytes);
        else if (made == QLatin1String("fifo"))
            QCOMPARE(mkfifo(targetName.constData(), 0600), 0);
        else if (made == QLatin1String("otherslink")) {
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("private/secret")), target));
            // lchown changes the owner of the link itself; chown would follow it and give away the
            // secret file instead.
            QCOMPARE(lchown(targetName.constData(), Nobody, Nobody), 0);
            // Mode 01777 makes a folder like /tmp: everyone may create entries, but may remove or
            // rename just their own.
            QCOMPARE(chmod(QFile::encodeName(dir.filePath(QStringLiteral("shared"))).constData(), 01777), 0);
        }
        struct stat before {};
        // lstat describes the link and not the file behind it. For a new file it fails, which is
        // expected, and `existed` is checked only in the rows with a refusal.
        const bool existed = lstat(targetName.constData(), &before) == 0;

        // In the pipe row an ordinary open for writing would wait for a reader that never comes,
        // so a missing check would show as a test that hangs.
        const Run run = runCli({"--dir", folder.path(), "export", "6/49", target});
        if (refusal.isEmpty()) {
            QCOMPARE(run.status, 0);
            // A heading and the three records of slots 0 to 2 give four line breaks.
            QCOMPARE(readFile(dir.filePath(QStringLiteral("shared")), QStringLiteral("out.csv")).count('\n'), 4);
            return;
        }
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains(target) && run.err.contains(refusal), qPrintable(run.err));
        struct stat after {};
        QCOMPARE(lstat(targetName.constData(), &after), 0);
        QVERIFY(existed);
        // The same inode and mode show that the target was not deleted and made anew, which equal
        // contents alone would not reveal.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        if (made == QLatin1String("archive"))
            QCOMPARE(readFile(dir.filePath(QStringLiteral("shared")), QStringLiteral("649.dat")), archiveBytes);
        // Had the export followed the link, the text of this file would have been replaced.
        QCOMPARE(readFile(dir.filePath(QStringLiteral("private")), QStringLiteral("secret")), secret);
    }

    // What the system refuses a store shows as its reason; the file stays as it was.
    void systemRefusalsAreReported_data() {
        QTest::addColumn<bool>("asNobody"); // as root, switch to nobody: root passes every permission
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::addColumn<int>("fileSize");
        QTest::addColumn<int>("fileSizeLimit"); // bytes; 0: none
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");

        // The limit of 102400 bytes is below the size of a full image, so the save breaks off
        // partway. It binds root as well, so no switch of user is needed.
        QTest::newRow("file too large") << false << 0644 << false << int(ArchiveImageSize) << 102400 << 1
                                        << systemErrorText(EFBIG);
        QTest::newRow("unreadable file")
            << true << 0200 << false << int(ArchiveImageSize) << 0 << 1 << "не може да се отвори";
        QTest::newRow("read-only file")
            << true << 0444 << false << int(ArchiveImageSize) << 0 << 1 << "само за четене";
        // No new file can be created in this folder, so the save cannot prepare a replacement
        // beside the archive and has to write into the existing file. That is expected to succeed.
        QTest::newRow("read-only folder, in place")
            << true << 0644 << true << int(ArchiveImageSize) << 0 << 0 << "";
        QTest::newRow("read-only folder, short file, in place")
            << true << 0644 << true << 100 << 0 << 0 << "";
        // Here the file has to grow from 100 bytes to a full image and meets the limit on the way.
        // The comparison with the old bytes demands that it is back at 100 bytes afterwards.
        QTest::newRow("read-only folder, short file, too large")
            << true << 0644 << true << 100 << 102400 << 1 << systemErrorText(EFBIG);
    }

    void systemRefusalsAreReported() {
        QFETCH(bool, asNobody);
        QFETCH(int, mode);
        QFETCH(bool, readOnlyFolder);
        QFETCH(int, fileSize);
        QFETCH(int, fileSizeLimit);
        QFETCH(int, status);
        QFETCH(QString, reason);
        // Without root the permissions already bind the test's own user, so the switch to another
        // user is left out and the rows still mean the same.
        const bool root = geteuid() == 0;
        QTemporaryDir folder;
        const QByteArray dir = QFile::encodeName(folder.path());
        const QByteArray file = dir + "/649.dat";
        const QByteArray before = imageOf(occupiedRange(0, 2), fileSize);
        writeFile(folder.path(), QStringLiteral("649.dat"), before);
        RawSetting setting;
        if (asNobody && root) {
            setting.user = Nobody;
            // The folder and the file are handed to the user that kavro-cli will run as, so that
            // the modes set below act on it as the owner.
            QCOMPARE(chown(dir.constData(), Nobody, Nobody), 0);
            QCOMPARE(chown(file.constData(), Nobody, Nobody), 0);
            // A clone under a folder closed to other users (mktemp -d) keeps kavro-cli from nobody.
            const std::pair<QByteArray, int> needs[] = {{KAVRO_CLI_PATH, X_OK}, {file, R_OK | W_OK}};
            for (const auto& [needed, wanted] : needs)
                if (!userCanReach(Nobody, needed.constData(), wanted))
                    QSKIP(nobodyCannotReach(needed).constData());
        }
        // Set after the reach check above, which asks for reading and writing; modes such as 0200
        // or 0444 would make that check fail and skip the row.
        QCOMPARE(chmod(file.constData(), mode_t(mode)), 0);
        if (readOnlyFolder)
            QCOMPARE(chmod(dir.constData(), 0555), 0);
        if (fileSizeLimit)
            setting.fileSizeLimit = rlim_t(fileSizeLimit);

        const RawRun run = runRawCli(
            {"--dir", dir, "store", "6/49", "5", "2020", "1", "1", "1", "2", "3", "4", "5", "6"}, setting);
        // Permissions are restored before the first check, so that the file can be read and the
        // temporary folder removed even when a check fails.
        chmod(dir.constData(), 0700);
        chmod(file.constData(), 0600);
        QVERIFY2(run.status == status, run.out + run.err);
        const QByteArray after = readFile(folder.path(), QStringLiteral("649.dat"));
        if (status != 0) {
            QVERIFY2(QString::fromUtf8(run.out).contains(QStringLiteral("Нищо не е записано")) &&
                         QString::fromUtf8(run.out).contains(reason),
                     run.out + run.err);
            QCOMPARE(after, before);
        } else {
            // Expected at full size in every successful row: a store into the file of 100 bytes
            // also fills it up to a complete image.
            QByteArray expected = imageOf(occupiedRange(0, 2));
            expected.replace(5 * DrawRecordSize, DrawRecordSize,
                             recordBytes(record(2020, 1, 1, {1, 2, 3, 4, 5, 6})));
            QCOMPARE(after, expected);
        }
        // No other visible file may remain, neither after a success nor after a refusal.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("649.dat")});
    }

    // A working directory removed under the tool is named, with the reason.
    void removedWorkingDirectoryIsNamed() {
        QTemporaryDir parent;
        const QString gone = QDir(parent.path()).filePath(QStringLiteral("gone"));
        QVERIFY(QDir().mkdir(gone));
        QProcess process;
        process.setWorkingDirectory(gone);
        const QByteArray goneName = QFile::encodeName(gone);
        // The modifier runs in the child after it has entered the working directory and before the
        // program starts, so the folder disappears from under the process. The name is encoded
        // beforehand and outlives the child's start, which keeps the work between fork and exec to
        // one system call.
        process.setChildProcessModifier([&goneName] { ::rmdir(goneName.constData()); });
        process.start(QStringLiteral(KAVRO_CLI_PATH), {QStringLiteral("status")});
        QVERIFY(process.waitForFinished());
        QCOMPARE(process.exitCode(), 2);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.contains(QStringLiteral("работната папка: не може да се прочете")), qPrintable(err));
    }

    // 64 MB of faulty lines: all counted, twenty listed, and memory flat whatever their number. Under a
    // 1 GB address-space limit the import ends with its summary, not an abort. AddressSanitizer reserves
    // far more address space than that, so a sanitized build runs this only on a plain kavro-cli named
    // by KAVRO_PLAIN_CLI.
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
        // A line has 3 bytes, so 67108864 / 3 gives 22369621 lines.
        const qint64 lines = 64 * 1024 * 1024 / 3;
        const QByteArray chunk = QByteArray("1,\n").repeated(1024 * 1024);
        // Writes 21 full chunks of 1048576 lines and then the remaining 349525. The cut is a
        // multiple of 3 bytes, so the last line is whole and the count in the summary is exact.
        for (qint64 written = 0; written < lines; written += 1024 * 1024)
            QVERIFY(file.write(chunk.left(3 * std::min<qint64>(1024 * 1024, lines - written))) > 0);
        // Closing writes out what is still buffered; the other process could otherwise read a
        // shortened file.
        file.close();

        QProcess process;
        // The limit is set in the child alone. In the test process it would stay in force for the
        // tests that follow.
        process.setChildProcessModifier([] {
            const rlimit limit{rlim_t(1) << 30, rlim_t(1) << 30};
            setrlimit(RLIMIT_AS, &limit);
        });
        process.start(cli, {QStringLiteral("--dir"), folder.path(), QStringLiteral("import"), QStringLiteral("6/49"), path});
        QVERIFY(process.waitForFinished(600000));
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        // Running out of memory would usually end in an abort, which is reported here as a crash;
        // it is checked first because an exit code means nothing after a crash.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(out.contains(QStringLiteral("  ред 20: ")) && !out.contains(QStringLiteral("  ред 21: ")) &&
                     out.contains(QStringLiteral("  … и още %1 реда").arg(lines - 20)),
                 qPrintable(out.left(2000)));
    }

    // update against a local site: a dry run writes nothing, the update writes 6/42 alone; no site at all
    // is one line and exit status 1.
    void updateCommand() {
        LocalHttpServer server;
        // The site offers a year file with draws 1 and 2 of 2026 and a page that gives draw 2 with
        // its date. The numbers of draw 2 agree in both places.
        serveSmallSite(server, QStringLiteral("6x42"), QStringLiteral("642_2026.txt"),
                       "1,1,2,3,4,5,6\n2,7,8,9,10,11,12\n", QStringLiteral("Тираж 2 - 08.01.2026"),
                       {7, 8, 9, 10, 11, 12});
        QTemporaryDir folder;
        const QString source = server.url().toString();
        Run run = runCli({"--dir", folder.path(), "update", "6/42", "--dry-run", "--source", source});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains(QStringLiteral("6/42: нови тегления: 2 (2026: тиражи 1–2)\n")),
                 qPrintable(run.out));
        // A dry run in an empty folder must not even create the archive file.
        QVERIFY(QDir(folder.path()).entryList(QDir::Files).isEmpty());

        run = runCli({"--dir", folder.path(), "update", "--source=" + source, "6/42"});
        QCOMPARE(run.status, 0);
        QVERIFY(run.out.endsWith(QStringLiteral("Последното теглене в архива: тираж 2/2026, теглене 1\n")));
        // Beside the archive, the date of the page read: one date serves every game of a draw.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files),
                 (QStringList{QStringLiteral("642.dat"), QStringLiteral("draw_dates.csv")}));
        // The page writes the date as 08.01.2026, day first; the file keeps it as 2026-01-08. Draw
        // 1 has no line, because the page served gives a date for draw 2 alone.
        QCOMPARE(readFile(folder.path(), QStringLiteral("draw_dates.csv")),
                 QByteArray("year,draw,date\n2026,2,2026-01-08\n"));

        // Nothing listens on this port, so the connection is refused at once and the test needs no
        // time limit to run out. No game is named, and still a single line is expected.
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
        // A program linked against a shared library carries the library's name in its file, so
        // searching the bytes shows the dependency without running anything.
        QVERIFY(!program.readAll().contains("libQt6Network"));

        LocalHttpServer server;
        serveSmallSite(server, QStringLiteral("6x42"), QStringLiteral("642_2026.txt"),
                       "1,1,2,3,4,5,6\n2,7,8,9,10,11,12\n", QStringLiteral("Тираж 2 - 08.01.2026"),
                       {7, 8, 9, 10, 11, 12});
        QTemporaryDir folder;
        // The dry run leaves the folder unchanged, so the second run with the same arguments
        // starts from the same state and the two outputs can be compared.
        const QStringList arguments{"--dir", folder.path(), "update", "6/42", "--dry-run", "--source",
                                    server.url().toString()};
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
        // The copy stands alone in its folder, so the lookup beside the program finds no
        // kavro-cli-update.
        const QString lonely = alone.filePath(QStringLiteral("kavro-cli"));
        QVERIFY(QFile::copy(QStringLiteral(KAVRO_CLI_PATH), lonely));
        const auto refused = run(lonely);
        QCOMPARE(refused->exitCode(), 1);
        QVERIFY(refused->readAllStandardOutput().isEmpty());
        QVERIFY(refused->readAllStandardError().startsWith(
            QStringLiteral("kavro-cli: kavro-cli-update не може да бъде стартиран за обновяването: не е намерен")
                .toUtf8()));
    }

    // The update program is started only where no other user could have put or changed it: a
    // regular file of root or this user, writable by no one else, in folders no one else may write.
    void updateHelperMustBeBeyondOthersReach_data() {
        QTest::addColumn<int>("helperMode");
        QTest::addColumn<bool>("othersHelper"); // as root: the helper belongs to nobody
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<QString>("refusal"); // empty: started

        QTest::newRow("own helper") << 0755 << false << 0700 << QString();
        // In a sticky folder others may add files but cannot replace or rename this one, so the
        // helper is accepted. The row with 0777 lacks the sticky bit and is refused.
        QTest::newRow("own helper, sticky shared folder") << 0755 << false << 01777 << QString();
        QTest::newRow("cannot be run") << 0644 << false << 0700 << QStringLiteral("не може да се изпълни");
        // The write bit of the group is enough for a refusal; the file need not be writable by
        // everyone.
        QTest::newRow("others may change it") << 0775 << false << 0700 << QStringLiteral("друг потребител може да го промени");
        QTest::newRow("folder others may write") << 0755 << false << 0777 << QStringLiteral("друг потребител може да пише");
        QTest::newRow("another user's helper") << 0755 << true << 0755 << QStringLiteral("принадлежи на друг потребител (65534)");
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
        // The program is copied along with the helper, because the helper is looked for beside the
        // program that runs; the build folder keeps its modes this way.
        const QString program = bin + QStringLiteral("/kavro-cli");
        const QString helper = bin + QStringLiteral("/kavro-cli-update");
        QVERIFY(QFile::copy(QStringLiteral(KAVRO_CLI_PATH), program));
        QVERIFY(QFile::copy(QFileInfo(QStringLiteral(KAVRO_CLI_PATH)).path() + QStringLiteral("/kavro-cli-update"), helper));
        QCOMPARE(chmod(QFile::encodeName(program).constData(), 0755), 0);
        // The mode is set explicitly, because a copy takes over the permissions of its source,
        // which depend on the build.
        QCOMPARE(chmod(QFile::encodeName(helper).constData(), mode_t(helperMode)), 0);
        if (othersHelper)
            QCOMPARE(chown(QFile::encodeName(helper).constData(), Nobody, Nobody), 0);
        QCOMPARE(chmod(QFile::encodeName(bin).constData(), mode_t(folderMode)), 0);

        QProcess process;
        // An unknown option makes a started helper answer at once without a site. Status 2 then
        // comes from the helper's reading of the command line, and status 1 from kavro-cli
        // refusing to start it.
        process.start(program, {"update", "--no-such-option"});
        QVERIFY(process.waitForFinished(20000));
        const QString err = QString::fromUtf8(process.readAllStandardError());
        if (refusal.isEmpty()) {
            QCOMPARE(process.exitCode(), 2); // the helper read the command line and found the option
            QVERIFY2(err.contains(QStringLiteral("--no-such-option")), qPrintable(err));
        } else {
            QCOMPARE(process.exitCode(), 1);
            QVERIFY2(err.startsWith(QStringLiteral("kavro-cli: kavro-cli-update не може да бъде стартиран")) &&
                         err.contains(helper) && err.contains(refusal),
                     qPrintable(err));
        }
    }

    // Checks the counts on full archives when they are present and is skipped otherwise, so a
    // checkout without them still passes.
    void realArchives() {
        const QString sample = sampleDataFolder();
        if (sample.isEmpty())
            QSKIP("no real archives beside the project (../shared/data)");
        const Run run = runCli({QStringLiteral("--dir"), sample, QStringLiteral("status")});
        QCOMPARE(run.out, QStringLiteral("6/49   10092 записа\n6/42   5561 записа\n5/35   7216 записа\n"));
    }
};

// Makes a main function with a QCoreApplication and no graphical part, so the tests run without a
// display. The moc output is included below because the class with Q_OBJECT is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
