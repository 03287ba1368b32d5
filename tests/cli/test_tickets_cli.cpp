// SPDX-License-Identifier: GPL-3.0-or-later
// kavro-cli tickets and prizes on a small folder: the book made, listed, checked and changed from the
// command line, and a damaged book refused with its reason.
#include "archive/archive_save.h"
#include "sidefiles/draw_dates.h"
#include "sidefiles/draw_prizes.h"
#include "sidefiles/ticket_book.h"
#include "support/archive_fixture.h"
#include "support/cli_run.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kavro;
using namespace kavro::test;

class TestTicketsCli : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

    Run run(QStringList arguments) { return runCli(QStringList{"--dir", folder_.path()} + arguments); }

private slots:
    void init() {
        QVERIFY(folder_.isValid());
        QDir(folder_.path()).removeRecursively();
        QVERIFY(QDir().mkpath(folder_.path()));
        QVERIFY(SaveArchive(archiveOf({record(2026, 84, 1, {4, 10, 16, 27, 29, 34}),
                                       record(2026, 85, 1, {1, 2, 3, 4, 5, 6})}),
                            GameKind::Game649, folder_.path()));
    }

    void addListCheckRemove() {
        Run added = run({"tickets", "add", "6/49", "1", "2", "3", "4", "40", "41", "--from", "84/2026",
                         "--name", "Семеен"});
        QCOMPARE(added.status, 0);
        QCOMPARE(added.out,
                 QStringLiteral("Добавен фиш 1. 6/49: 1 2 3 4 40 41; от тираж 84/2026 нататък; „Семеен“\n"));
        // Without --from a ticket plays from the draw after the last one held.
        added = run({"tickets", "add", "6/49", "4,10,16,27,29,34,1", "--draws=2"});
        QCOMPARE(added.status, 0);
        QCOMPARE(run({"tickets", "list"}).out,
                 QStringLiteral("1. 6/49: 1 2 3 4 40 41; от тираж 84/2026 нататък; „Семеен“\n"
                                "2. 6/49: 1 4 10 16 27 29 34; от тираж 86/2026, 2 тиража\n"));

        const Run checked = run({"tickets", "check"});
        QCOMPARE(checked.status, 0);
        QCOMPARE(checked.out, QStringLiteral("1. 6/49: 1 2 3 4 40 41; от тираж 84/2026 нататък; „Семеен“\n"
                                             "  Фиш „Семеен“: 4 числа в тираж 85/2026\n"
                                             "\n"
                                             "2. 6/49: 1 4 10 16 27 29 34; от тираж 86/2026, 2 тиража\n"
                                             "  Фишът още не е играл: първият му тираж е 86/2026\n"));
        // The date is the last column, empty where none is known; the amount shows where it is.
        writeFile(folder_.path(), DrawDatesFileName, "year,draw,date\n2026,85,2026-10-29\n");
        writeFile(folder_.path(), DrawPrizesFileName,
                  "game,year,draw,drawing,tier,winners,amount,total,currency\n"
                  "6/49,2026,85,1,4 числа,3,45.20,135.60,euro\n5/35,2026,85,1,4 числа,2,10.00,20.00,euro\n"
                  "5/35,2026,85,2,4 числа,1,30.00,30.00,euro\n");
        QCOMPARE(run({"tickets", "check", "--since", "85/2026", "--csv"}).out,
                 QStringLiteral("id,name,game,year,draw,drawing,hits,tier,columns,date,ticket\n"
                                "1,Семеен,6/49,2026,85,1,4,4,1,2026-10-29,\n"));
        QCOMPARE(run({"tickets", "check", "--since", "86/2026"}).out.count(QStringLiteral("Няма печалби")),
                 1);
        // How long a number has been away gives the date of its last drawing: 85 learned, 84 shipped.
        const QString overdue = run({"overdue", "6/49"}).out;
        QCOMPARE(overdue.count(QStringLiteral("   от 29.10.2026\n")), 6);
        QCOMPARE(overdue.count(QStringLiteral("   от 25.10.2026\n")), 5);
        QVERIFY(run({"tickets", "check"})
                    .out.contains(QStringLiteral(
                        "Фиш „Семеен“: 4 числа в тираж 85/2026 (29.10.2026); 4 числа: 45,20 €")));
        QCOMPARE(run({"prizes", "6/49"}).out,
                 QStringLiteral("Печалби от 6/49, тираж 85/2026 (29.10.2026)\n"
                                "4 числа: печеливши 3, по 45,20 €, общо 135,60 €\n"));
        QCOMPARE(
            run({"prizes", "6/49", "85/2026", "--csv"}).out,
            QStringLiteral("drawing,tier,winners,amount,total,currency\n1,4 числа,3,45.20,135.60,euro\n"));
        QCOMPARE(run({"prizes", "6/42"}).status, 1);
        // Each drawing of a 5/35 draw with its own table.
        QCOMPARE(run({"prizes", "5/35"}).out,
                 QStringLiteral("Печалби от 5/35, тираж 85/2026 (29.10.2026)\n"
                                "4 числа: печеливши 2, по 10,00 €, общо 20,00 €\n"
                                "Печалби от 5/35, тираж 85/2026, теглене 2 (29.10.2026)\n"
                                "4 числа: печеливши 1, по 30,00 €, общо 30,00 €\n"));
        QCOMPARE(run({"prizes", "5/35", "85/2026", "--csv"}).out,
                 QStringLiteral("drawing,tier,winners,amount,total,currency\n1,4 числа,2,10.00,20.00,euro\n"
                                "2,4 числа,1,30.00,30.00,euro\n"));

        const Run removed = run({"tickets", "remove", "1"});
        QCOMPARE(removed.status, 0);
        QCOMPARE(run({"tickets", "list"}).out,
                 QStringLiteral("2. 6/49: 1 4 10 16 27 29 34; от тираж 86/2026, 2 тиража\n"));
        const Run missing = run({"tickets", "remove", "1"});
        QCOMPARE(missing.status, 1);
        QVERIFY(missing.err.contains(QStringLiteral("няма фиш с номер 1")));
    }

    void refusals_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("bad number") << QStringList{"tickets", "add", "6/49", "1", "2", "3", "4", "5", "50"}
                                    << 1 << "50 не е от 1 до 49";
        QTest::newRow("bad from") << QStringList{"tickets", "add", "6/49", "1",      "2", "3",
                                                 "4",       "5",   "6",    "--from", "x"}
                                  << 2 << "--from иска тираж ТИРАЖ/ГОДИНА, например 85/2026";
        QTest::newRow("bad draws") << QStringList{"tickets", "add", "6/49", "1",       "2", "3",
                                                  "4",       "5",   "6",    "--draws", "0"}
                                   << 2 << "--draws иска цяло число от 1 до 9999";
        QTest::newRow("long name")
            << QStringList{"tickets", "add",    "6/49",           "1", "2", "3", "4", "5",
                           "6",       "--name", QString(61, u'а')}
            << 1 << "името е по-дълго";
        QTest::newRow("unknown") << QStringList{"tickets", "drop"} << 2 << "tickets приема add, list";
        QTest::newRow("bad since") << QStringList{"tickets", "check", "--since", "2026"} << 2
                                   << "--since иска тираж";
        QTest::newRow("no name") << QStringList{"tickets", "add", "6/49", "1", "2",
                                                "3",       "4",   "5",    "6", "--name"}
                                 << 2 << "--name иска текст";
        QTest::newRow("numbers and file")
            << QStringList{"tickets", "add", "6/49", "1", "--tickets", "f.txt"} << 2 << "не и двете";
        QTest::newRow("no file") << QStringList{"tickets", "add", "6/49", "--tickets", "/nonexistent/f.txt"}
                                 << 1 << "/nonexistent/f.txt";
        QTest::newRow("prizes") << QStringList{"prizes", "6/49", "x"} << 2
                                << "prizes приема ИГРА [ТИРАЖ/ГОДИНА] [--csv], а не „x“";
    }

    void refusals() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        const Run result = run(arguments);
        QCOMPARE(result.status, status);
        QVERIFY2(result.err.contains(message), qPrintable(result.err));
        QVERIFY(!QFile::exists(QDir(folder_.path()).filePath(TicketBookFileName)));
    }

    // A file of tickets goes in as one wheel: one line in the list, one block and a line per drawing in
    // the check, a CSV row per winning ticket, removed whole; the next name is one not in use.
    void wheelFromFile() {
        QVERIFY(run({"tickets", "add", "6/49", "1", "2", "3", "4", "5", "7", "--name", "Система 1"}).status ==
                0);
        const QString file = QDir(folder_.path()).filePath("wheel.txt");
        writeFile(folder_.path(), "wheel.txt", "1 2 3 4 5 6\n# a note\n1 2 3 40 41 42\n7 8 9 10 11 12\n");
        const Run added =
            run({"tickets", "add", "6/49", "--tickets", file, "--from", "85/2026", "--draws", "3"});
        QCOMPARE(added.status, 0);
        const QString line =
            "2. 6/49: система от 15 числа: 1 2 3 4 5 6 7 8 9 10 11 12 40 41 42, 3 фиша; от тираж "
            "85/2026, 3 тиража; „Система 2“";
        QCOMPARE(added.out, "Добавена система " + line + "\n");
        QCOMPARE(run({"tickets", "list"}).out,
                 QStringLiteral("1. 6/49: 1 2 3 4 5 7; от тираж 86/2026 нататък; „Система 1“\n") + line +
                     "\n");
        QCOMPARE(
            run({"tickets", "check"}).out.section(u'\n', 3),
            line + "\n  Фиш „Система 2“: 2 от 3 фиша печелят в тираж 85/2026; печеливши колони: 6 числа – 1, "
                   "3 числа – 1; с 6 числа: фиш 1 (1 2 3 4 5 6); с 3 числа: фиш 2 (1 2 3 40 41 42)\n");
        QCOMPARE(run({"tickets", "check", "--csv"}).out,
                 QStringLiteral("id,name,game,year,draw,drawing,hits,tier,columns,date,ticket\n"
                                "2,Система 2,6/49,2026,85,1,6,6,1,,1\n"
                                "2,Система 2,6/49,2026,85,1,3,3,1,,2\n"));
        QCOMPARE(run({"tickets", "remove", "2"}).out, "Премахнат фиш " + line + "\n");
        QCOMPARE(LoadTicketBook(folder_.path()).Book.ticketCount(), 1);
    }

    // A damaged book is named with its fault; it is neither read nor written over.
    void damagedBook() {
        const QByteArray damaged = "id,game,numbers,from,draws,name\n1,6/49,1 2 3,,,\n";
        writeFile(folder_.path(), TicketBookFileName, damaged);
        for (const QStringList& arguments :
             {QStringList{"tickets", "list"}, QStringList{"tickets", "check"},
              QStringList{"tickets", "add", "6/49", "1", "2", "3", "4", "5", "6"}}) {
            const Run result = run(arguments);
            QCOMPARE(result.status, 1);
            QVERIFY2(result.err.contains(QStringLiteral("ред 2:")), qPrintable(result.err));
        }
        QCOMPARE(readFile(folder_.path(), TicketBookFileName), damaged);
    }
};

QTEST_GUILESS_MAIN(TestTicketsCli)
#include "test_tickets_cli.moc"
