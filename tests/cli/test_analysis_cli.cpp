// SPDX-License-Identifier: GPL-3.0-or-later
// kavro-cli's analysis commands on the small archive of analysis_fixture.h: what each prints, with and
// without --csv, what each refuses and with which exit status, and that none writes a file.
#include "support/analysis_fixture.h"
#include "support/cli_run.h"

#include "archive/ticket_check.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using namespace kavro;
using namespace kavro::test;

namespace {

// Every file of the folder with its bytes.
std::map<QString, QByteArray> folderContents(const QString& path) {
    // Keyed by path, so comparing two maps finds a file added, removed or changed, whatever order
    // the folder was listed in.
    std::map<QString, QByteArray> contents;
    // Hidden files are included so that a leftover with a leading dot would show too. Subfolders
    // are not entered.
    for (QDirIterator it(path, QDir::Files | QDir::Hidden); it.hasNext();) {
        const QString file = it.next();
        contents[file] = readFile(QDir(path), QFileInfo(file).fileName());
    }
    return contents;
}

} // namespace

// Runs the commands in this process and looks at the exit status, standard output and standard
// error of each. The archive in folder_ is written once and then only read, so the tests do not
// depend on each other. Qt Test calls initTestCase() before any of the _data slots here, which is
// why their rows can already use tickets_ and the files in refusedTickets_.
class TestAnalysisCli : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QTemporaryDir refusedTickets_; // apart from folder_, whose files the tests compare
    QString tickets_;

    // Puts --dir in front, so a row gives only the command and what follows it.
    Run run(const QStringList& arguments) {
        return runCli(QStringList{QStringLiteral("--dir"), folder_.path()} + arguments);
    }

private slots:
    void initTestCase() {
        writeAnalysisArchive(folder_.path());
        // One draw of the archive dated: a check lists that draw's drawings with the date.
        writeFile(folder_.path(), QStringLiteral("draw_dates.csv"), "year,draw,date\n2000,2,2000-01-09\n");
        // The ticket file lies in folder_ itself, so the comparison in prints() covers it too.
        tickets_ = folder_.filePath(QStringLiteral("tickets.txt"));
        writeFile(folder_.path(), QStringLiteral("tickets.txt"), "1 2 3 4 5 6\n10,11,12,20,21,1,2,3\n");
        // Ticket files that are refused: a pipe (opened, it would block), one past the size limit (holes
        // take no space) and one past the ticket limit.
#ifdef Q_OS_WIN
        // No pipe has a name in a folder on Windows: a folder of that name is no regular file either.
        QVERIFY(QDir(refusedTickets_.path()).mkdir(QStringLiteral("pipe")));
#else
        QCOMPARE(
            mkfifo(QFile::encodeName(refusedTickets_.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);
#endif
        QFile large(refusedTickets_.filePath(QStringLiteral("large.txt")));
        // The file starts with a good ticket and is then stretched to one byte over the limit, so
        // its size is what is wrong with it from the start.
        QVERIFY(large.open(QIODevice::WriteOnly) && large.write("1 2 3 4 5 6\n") > 0 &&
                large.resize(LargestTicketFile + 1));
        large.close();
        QByteArray many;
        // The <= gives one ticket more than the limit. At 12 bytes a line the 100001 lines take
        // about 1.2 MB, far below the 64 MB limit, so it is the count that gets refused.
        for (int i = 0; i <= MostTicketsInFile; ++i)
            many += "1 2 3 4 5 6\n";
        writeFile(refusedTickets_.path(), QStringLiteral("many.txt"), many);
    }

    // Each row gives only how the output starts, which is enough to fix the heading and the first
    // results.
    void prints_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("start"); // of standard output
        // Ticket 1 against the five drawings, which lie in slots 0, 2, 3, 4 and 5. Slot 5 shares
        // only the number 1 with it and is not listed, as the listed ones start at 3 hits. Only
        // draw 2 of 2000 has a known date; the other rows end in an empty field.
        const QString csvTickets =
            "ticket,slot,year,draw,drawing,hits,date\n1,0,2000,1,1,6,\n1,2,2000,2,1,5,2000-01-09\n"
            "1,3,2001,1,1,3,\n1,4,2001,2,1,6,\n";
        QTest::newRow("check N...") << QStringList{"check", "6/49", "1", "2", "3", "4", "5", "6", "--csv"}
                                    << csvTickets;
        QTest::newRow("check, numbers in one argument")
            << QStringList{"check", "6/49", "1,2,3,4,5,6", "--csv"} << csvTickets;
        // The second ticket has eight numbers and is written with commas, the first six with
        // spaces. Ticket 2 does reach 3 hits in slot 5, so that slot appears for it.
        QTest::newRow("check --tickets") << QStringList{"check", "6/49", "--tickets", tickets_, "--csv"}
                                         << csvTickets + "2,0,2000,1,1,3,\n2,2,2000,2,1,3,2000-01-09\n2,3,"
                                                         "2001,1,1,6,\n2,4,2001,2,1,3,\n2,5,2001,3,1,3,\n";
        QTest::newRow("check, lines") << QStringList{"check", "6/49", "1", "2", "3", "4", "5", "6"}
                                      << "Проверка на фишове в 6/49 (5 тегления)\n\nФиш 1: 1,2,3,4,5,6\n"
                                         "Познати  Тегления\n      3         1\n";
        // The last two drawings are slots 4 and 5: number 1 is in both, 2 to 6 only in slot 4, and
        // 7 in neither but still listed with 0.
        QTest::newRow("recent") << QStringList{"recent", "6/49", "2", "--csv"}
                                << "number,count\n1,2\n2,1\n3,1\n4,1\n5,1\n6,1\n7,0\n";
        QTest::newRow("recent, lines") << QStringList{"recent", "6/49", "2"}
                                       << "Числата от 6/49 в последните 2 от 5 тегления\n\n"
                                          "Число  Последни  Всички\n    1         2       5\n";
        // Number 1 came in all five drawings, so it was never missing. Number 2 came in the first
        // four and missed the last, hence 1 since then and 1 as its longest gap.
        QTest::newRow("overdue") << QStringList{"overdue", "6/49", "--csv"}
                                 << "number,since,longest,drawn\n1,0,0,5\n2,1,1,4\n";
        QTest::newRow("pairs") << QStringList{"pairs", "6/49", "--csv"}
                               << "a,b,count\n1,2,4\n1,3,4\n2,3,4\n1,4,3\n";
        QTest::newRow("triplets, 20 by default")
            << QStringList{"triplets", "6/49"} << "Най-честите 20 тройки числа в 6/49 (5 тегления)\n";
        QTest::newRow("triplets --top")
            << QStringList{"triplets", "6/49", "--top", "2", "--csv"} << "a,b,c,count\n1,2,3,4\n1,2,4,3\n";
        // Slots 0 and 4 hold the same six numbers, and slot 2 has 7 in place of 6, so it shares
        // five with each of them. The columns give slots, not draw numbers. Asking for 6 leaves
        // only the pair 0 and 4.
        QTest::newRow("shared 4") << QStringList{"shared", "6/49", "4", "--csv"}
                                  << "earlier,later,shared\n0,2,5\n0,4,6\n2,4,5\n";
        QTest::newRow("shared 6") << QStringList{"shared", "6/49", "6", "--csv"}
                                  << "earlier,later,shared\n0,4,6\n";
        // There are 324632 ways to draw 5 of 35. Four hits take 5 choices of the four and 30 of
        // the missed number, 150 ways, and 324632 / 150 is 2164.21.
        QTest::newRow("odds") << QStringList{"odds", "5/35", "--csv"}
                              << "hits,ways,one_in\n5,1,324632.00\n4,150,2164.21\n3,4350,74.63\n";
        QTest::newRow("odds, lines") << QStringList{"odds", "6/49"}
                                     << "Шансове и печалби в 6/49: 13983816 комбинации\n";
        // Stops before the statistic, so the row fixes the years and the number of drawings but no
        // computed fraction.
        QTest::newRow("fairness") << QStringList{"fairness", "6/49", "--csv"}
                                  << "from,to,drawings,statistic,df,p_value\n2000,2001,5,";
        QTest::newRow("fairness, lines")
            << QStringList{"fairness", "6/49"} << "Честни ли са тегленията? 6/49 (5 тегления)\n";
        // Six even numbers out of the 24 up to 49 can come in 134596 of 13983816 ways; times five
        // drawings that is 0.048, printed as 0.05.
        QTest::newRow("patterns") << QStringList{"patterns", "6/49", "--csv"}
                                  << "pattern,value,observed,expected\nodd,0,0,0.05\n";
        // Each drawing is played with the numbers of the one before: slot 2 hits 5, slots 3 and 4
        // hit 3 each, and slot 5 hits 1, which has no row. The first drawing has none before it,
        // so four are played, and 4 x 0.01765 gives the 0.07 expected for 3 hits.
        QTest::newRow("backtest") << QStringList{"backtest", "6/49", "repeat", "--csv"}
                                  << "hits,observed,expected\n6,0,0.00\n5,1,0.00\n4,0,0.00\n3,2,0.07\n";
        QTest::newRow("backtest --last")
            << QStringList{"backtest", "6/49", "hot:1", "--last", "2"}
            << "Проверка на стратегия в 6/49: най-честите числа в предишното теглене\n"
               "Изиграни тегления: 2, всеки фиш избран само от предишните тегления\n";
        // Without drawings the years and the statistic are 0 and the p-value is 1, so nothing is
        // divided by zero. The degrees of freedom stay at 35 - 1.
        QTest::newRow("fairness, an empty game")
            << QStringList{"fairness", "5/35", "--csv"}
            << "from,to,drawings,statistic,df,p_value\n0,0,0,0.0000,34,1\n";
        QTest::newRow("an empty game")
            << QStringList{"shared", "5/35", "5", "--csv"} << "earlier,later,shared\n";
    }
    void prints() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, start);
        const auto before = folderContents(folder_.path());
        const Run result = run(arguments);
        // Checked first, so that when a command fails the test shows its message rather than only
        // a status.
        QCOMPARE(result.err, QString());
        QCOMPARE(result.status, 0);
        // Cutting the output to the length of the expected start lets a failure show both texts
        // side by side.
        QCOMPARE(result.out.left(start.size()), start);
        QVERIFY(folderContents(folder_.path()) == before);
    }

    // A listed drawing carries its draw's date where the folder knows it, and none where not.
    void checkNamesTheDates() {
        const Run result = run({"check", "6/49", "1", "2", "3", "4", "5", "6"});
        QCOMPARE(result.status, 0);
        // The date kept as 2000-01-09 is printed as 09.01.2000. The newlines at both ends make the
        // text match a whole line.
        QVERIFY2(result.out.contains(
                     QStringLiteral("\n      5  2000 година 2 тираж 1 теглене  1,2,3,4,5,7  09.01.2000\n")),
                 qPrintable(result.out));
        // The newline straight after the numbers is what shows that no date, and no space for one,
        // was added.
        QVERIFY(
            result.out.contains(QStringLiteral("\n      6  2000 година 1 тираж 1 теглене  1,2,3,4,5,6\n")));
    }

    // Status 2 stands for a command written wrongly: an unknown option, a missing or extra
    // argument, or a word where a whole number belongs. Status 1 stands for a well-formed command
    // that cannot be carried out, such as a number out of range or a file that cannot be read.
    void refuses_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("too few numbers")
            << QStringList{"check", "6/49", "1", "2", "3"} << 1 << "фишът трябва да има от 6 до 12";
        // Five numbers are a full ticket in 5/35, so only the 36 is wrong.
        QTest::newRow("number out of range")
            << QStringList{"check", "5/35", "1", "2", "3", "4", "36"} << 1 << "36 не е от 1 до 35";
        QTest::newRow("no ticket") << QStringList{"check", "6/49", "--csv"} << 2 << "--tickets ФАЙЛ";
        QTest::newRow("numbers and a file")
            << QStringList{"check", "6/49", "1", "--tickets", tickets_} << 2 << "--tickets ФАЙЛ";
        QTest::newRow("--tickets without FILE")
            << QStringList{"check", "6/49", "--tickets"} << 2 << "след --tickets трябва да има стойност";
        QTest::newRow("missing file")
            << QStringList{"check", "6/49", "--tickets", "/no/such/file"} << 1 << "не може да бъде прочетен";
        // The names are QString here because most of them are paths in a temporary folder.
        // /dev/zero never comes to an end, so a size limit checked only after reading everything
        // would never be reached.
        const struct {
            const char* name;
            QString file;
            const char* message;
        } ticketFiles[] = {
            {"a pipe as tickets", refusedTickets_.filePath(QStringLiteral("pipe")),
             "не може да бъде прочетен: не е обикновен файл"},
            {"a device as tickets", QStringLiteral("/dev/zero"),
             "не може да бъде прочетен: не е обикновен файл"},
            {"tickets past 64 MB", refusedTickets_.filePath(QStringLiteral("large.txt")),
             "не може да бъде прочетен: по-голям от 64 MB"},
            {"tickets past 100000", refusedTickets_.filePath(QStringLiteral("many.txt")),
             "има повече от 100000 фиша"},
        };
        for (const auto& row : ticketFiles)
            QTest::newRow(row.name) << QStringList{"check", "6/49", "--tickets", row.file} << 1
                                    << row.message;
        QTest::newRow("unknown option")
            << QStringList{"pairs", "6/49", "--json"} << 2 << "няма такава възможност „--json“";
        QTest::newRow("recent 0") << QStringList{"recent", "6/49", "0"} << 1
                                  << "броят тегления трябва да е от 1";
        QTest::newRow("recent x") << QStringList{"recent", "6/49", "x"} << 2
                                  << "броят тегления трябва да е цяло число";
        QTest::newRow("recent without N")
            << QStringList{"recent", "6/49"} << 2 << "употреба: kavro-cli recent ИГРА БРОЙ";
        QTest::newRow("overdue with an argument")
            << QStringList{"overdue", "6/49", "3"} << 2 << "употреба: kavro-cli overdue";
        QTest::newRow("triplets --top 0")
            << QStringList{"triplets", "6/49", "--top", "0"} << 1 << "броят тройки трябва да е от 1";
        QTest::newRow("shared 3") << QStringList{"shared", "6/49", "3"} << 1
                                  << "броят общи числа трябва да е от 4 до 6";
        // The upper bound follows the game: 6 is accepted for 6/49 in prints_data(), but a 5/35
        // drawing has only five numbers to share.
        QTest::newRow("shared 6 of 5/35")
            << QStringList{"shared", "5/35", "6"} << 1 << "броят общи числа трябва да е от 4 до 5";
        QTest::newRow("odds with an argument")
            << QStringList{"odds", "6/49", "3"} << 2 << "употреба: kavro-cli odds";
        QTest::newRow("backtest without a rule")
            << QStringList{"backtest", "6/49"} << 2 << "употреба: kavro-cli backtest";
        QTest::newRow("backtest, unknown rule")
            << QStringList{"backtest", "6/49", "lucky"} << 1 << "„lucky“ не е правило";
        QTest::newRow("backtest --last 0") << QStringList{"backtest", "6/49", "repeat", "--last", "0"} << 1
                                           << "броят последни тегления трябва да е от 1";
        QTest::newRow("backtest --last x") << QStringList{"backtest", "6/49", "repeat", "--last", "x"} << 2
                                           << "броят последни тегления трябва да е цяло число";
        QTest::newRow("backtest --last without D") << QStringList{"backtest", "6/49", "repeat", "--last"} << 2
                                                   << "след --last трябва да има стойност";
        QTest::newRow("shared four") << QStringList{"shared", "6/49", "four"} << 2
                                     << "броят общи числа трябва да е цяло число";
    }
    void refuses() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        const Run result = run(arguments);
        QCOMPARE(result.status, status);
        // A refusal leaves standard output empty, so a program that reads the CSV does not take a
        // message for data.
        QCOMPARE(result.out, QString());
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
    }

    // A file gets the long reports in chunks, straight from their UTF-8 bytes: the same text as a string.
    void printsToAFileWhatItPrintsToAString() {
        // 49 numbers have only 18424 triplets, so asking for 20000 does not cut the list short.
        const QStringList arguments{"--dir", folder_.path(), "triplets", "6/49", "--top", "20000"};
        QTemporaryFile file;
        QVERIFY(file.open());
        QTextStream out(&file);
        out.setEncoding(QStringConverter::Utf8);
        QString errors;
        QTextStream err(&errors);
        QCOMPARE(cli::runCli(arguments, out, err), 0);
        // The stream is still alive and nothing here flushes it, so the comparison below holds
        // only if runCli has already passed everything on to the file.
        QVERIFY(file.seek(0));
        const QByteArray written = file.readAll();
        // Makes sure that the report really is a long one; a short one would compare equal without
        // testing the writing in chunks.
        QVERIFY(written.size() > 256 * 1024);
        QCOMPARE(QString::fromUtf8(written), runCli(arguments).out);
    }

    // Every ticket holds the one drawing held 15001 times: a report past 1 GB. Only the totals are
    // printed, with how large the whole would be.
    void checkPastAGigabyteAsksForForce() {
        QTemporaryDir folder;
        std::map<int, DrawRecord> records;
        // The same drawing fills every slot, so each ticket with 1 to 6 on it has six hits in all
        // of them.
        for (int slot = 0; slot < SlotCapacity; ++slot)
            records[slot] = record(2000, 1, 1, {1, 2, 3, 4, 5, 6});
        writeFile(folder.path(), QStringLiteral("649.dat"), imageOf(records));
        QByteArray tickets;
        constexpr int TicketCount = 1100; // about 1 MB of report each
        // Each ticket has the 12 numbers that are the most allowed. The five varying ones are the
        // base-7 digits of t, each moved into its own range of seven, so no number repeats within
        // a ticket and no two tickets are alike below 7^5 = 16807. For t = 1099 they are 7, 17,
        // 22, 31 and 35.
        for (int t = 0; t < TicketCount; ++t)
            tickets += QStringLiteral("1 2 3 4 5 6 %1 %2 %3 %4 %5 %6\n")
                           .arg(7 + t % 7)
                           .arg(14 + t / 7 % 7)
                           .arg(21 + t / 49 % 7)
                           .arg(28 + t / 343 % 7)
                           .arg(35 + t / 2401 % 7)
                           .arg(42)
                           .toLatin1();
        writeFile(folder.path(), QStringLiteral("tickets.txt"), tickets);
        const QString file = folder.filePath(QStringLiteral("tickets.txt"));
        const Run refused = runCli({"--dir", folder.path(), "check", "6/49", "--tickets", file});
        QCOMPARE(refused.status, 1);
        // GB here means 2^30 bytes: 1155494929 / 1073741824 is 1.076, printed as 1,08 with a
        // decimal comma.
        QVERIFY2(refused.err.contains(QStringLiteral("би бил 1,08 GB (1155494929 байта)")) &&
                     refused.err.contains(QStringLiteral("--force")),
                 qPrintable(refused.err));
        QVERIFY(refused.out.size() < 1024 * 1024);
        // The last ticket must appear as well, so the totals run through the whole file and do not
        // stop where the size limit was passed.
        QVERIFY(refused.out.contains(QStringLiteral("Фиш %1: ").arg(TicketCount)));
        QVERIFY(refused.out.contains(QStringLiteral("      6     15001\n")));
    }

    // /dev/full opens like any file but fails each write for lack of space. As the stream buffers
    // its text, the failure may show only at a flush, and the command must still end with status 1
    // and say so.
    void reportThatCannotBeWrittenFails() {
        QFile full(QStringLiteral("/dev/full"));
        if (!full.open(QIODevice::WriteOnly))
            QSKIP("no /dev/full here");
        QTextStream out(&full);
        out.setEncoding(QStringConverter::Utf8);
        QString errors;
        QTextStream err(&errors);
        QCOMPARE(cli::runCli({"--dir", folder_.path(), "pairs", "6/49"}, out, err), 1);
        QVERIFY(errors.contains(QStringLiteral("изходът не може да бъде записан")));
    }
};

QTEST_GUILESS_MAIN(TestAnalysisCli)
#include "test_analysis_cli.moc"
