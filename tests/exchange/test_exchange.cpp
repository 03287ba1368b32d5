// SPDX-License-Identifier: GPL-3.0-or-later
// Import of result files, CSV export and the shipped history: what an import refuses, the time order it
// keeps, and the history exported and imported back unchanged; CSV in a spreadsheet's form, and as
// LibreOffice Calc reads it under a Bulgarian locale where it is installed.
#include "archive/archive_files.h"
#include "exchange/bundled_history.h"
#include "exchange/csv_export.h"
#include "exchange/import_results.h"
#include "exchange/spreadsheet_csv.h"
#include "support/archive_fixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kavro;
using namespace kavro::test;

namespace {

GameArchive loadArchive(GameKind game, const QDir& folder) {
    GameArchive archive;
    LoadArchive(archive, game, folder);
    RecountRecords(archive);
    return archive;
}

} // namespace

class TestExchange : public QObject {
    Q_OBJECT

private slots:
    // "@" in a line of `expected` stands for the file's name. The archive holds `existing` drawings of
    // 2005 (draw = slot + 1, numbers 1..6) before the import.
    void importReportsWhatItRefuses_data() {
        QTest::addColumn<int>("existing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("allTaken");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("all taken")
            << 1 << "649_2005.txt" << QByteArray("1-1,2,3,4,5,6\n2-7,8,9,10,11,12\n") << 1 << true
            << QStringList{"@: нови: 1, налични: 1, в конфликт: 0, отхвърлени редове: 0; години 2005"};
        QTest::newRow("conflict") << 1 << "649_2005.txt" << QByteArray("  1-1,2,3,4,5,7\n") << 0 << false
                                  << QStringList{"  ред 1: тираж 1/2005, теглене 1 е в архива с други числа: "
                                                 "1,2,3,4,5,6 (запис 0)"};
        QTest::newRow("the same drawing twice, other numbers")
            << 0 << "649_2005.txt" << QByteArray("1-1,2,3,4,5,6\n1-1,2,3,4,5,7\n") << 1 << false
            << QStringList{
                   "  ред 2: тираж 1/2005, теглене 1 е в архива с други числа: 1,2,3,4,5,6 (запис 0)"};
        QTest::newRow("wrong count") << 0 << "649_2005.txt"
                                     << QByteArray("1-1,2,3,4,5,6   7,8,9,10,11\n2,3,4,5,6,7,8\n") << 2
                                     << false << QStringList{"  ред 1: теглене 2: 5 числа вместо 6"};
        QTest::newRow("draw glued to a number")
            << 0 << "649_62.txt" << QByteArray("3,1,2,3,4,5,6\n417,18,20,24,27,33\n") << 1 << false
            << QStringList{"  ред 2: 5 числа вместо 6"};
        QTest::newRow("out of range") << 0 << "649_2005.txt" << QByteArray("1-1,2,3,4,5,50\n") << 0 << false
                                      << QStringList{"  ред 1: числото 50 не е от 1 до 49"};
        QTest::newRow("repeated number") << 0 << "649_2005.txt" << QByteArray("\n\n1-1,2,3,4,5,5\n") << 0
                                         << false << QStringList{"  ред 3: числото 5 се повтаря"};
        QTest::newRow("not a result line") << 0 << "649_2005.txt" << QByteArray("1-1,2,3,4,5,6\n7-1,2,x\n")
                                           << 1 << false << QStringList{"  ред 2: не е ред с резултати"};
        QTest::newRow("binary junk") << 0 << "649_2005.txt"
                                     << QByteArray("\x7F"
                                                   "ELF\x02\x01\x01\0\0\0",
                                                   10)
                                     << 0 << false << QStringList{"@: отказан: не е текстов файл"};
        QTest::newRow("web page") << 0 << "649_2005.txt"
                                  << QByteArray("<!DOCTYPE html>\n<html><head><title>Just a moment...</title>"
                                                "</head>\n<body>Checking your browser</body></html>\n")
                                  << 0 << false << QStringList{"@: отказан: не съдържа резултати от тиражи"};
        QTest::newRow("empty file") << 0 << "649_2005.txt" << QByteArray() << 0 << false
                                    << QStringList{"@: отказан: не съдържа резултати от тиражи"};
        QTest::newRow("no year") << 0 << "results.txt" << QByteArray("1,1,2,3,4,5,6\n") << 0 << false
                                 << QStringList{
                                        "@: отказан: годината не е нито в редовете, нито в името на файла"};
        QTest::newRow("another game's file")
            << 0 << "535_2015.txt" << QByteArray("1,4,10,13,17,18\n") << 0 << false
            << QStringList{"@: отказан: името на файла е за игра 5/35, а не за 6/49"};
        QTest::newRow("broken Word document") << 0 << "649_2021.docx" << QByteArray("PK\x03\x04garbage") << 0
                                              << false << QStringList{"@: отказан: файлът е повреден"};
        QTest::newRow("draw beyond 999")
            << 0 << "649_2005.txt" << QByteArray("1600-1,2,3,4,5,6  7,8,9,10,11,12\n") << 0 << false
            << QStringList{"  ред 1: тиражът 1600 не е от 0 до 999"};
        // A year written as 0 is a wrong year, not a missing one; so is one past what the editor accepts.
        QTest::newRow("year 0 and a year to come")
            << 0 << "649_2030.txt"
            << QByteArray("Тираж 7/0, Теглене 1: 1 2 3 4 5 6\nТираж 8/9000, Теглене 1: 1 2 3 4 5 6\n"
                          "Тираж 9/2022, Теглене 1: 1 2 3 4 5 6\n")
            << 1 << false
            << QStringList{QStringLiteral("  ред 1: годината 0 не е от 1958 до %1").arg(lastArchiveYear()),
                           QStringLiteral("  ред 2: годината 9000 не е от 1958 до %1").arg(lastArchiveYear()),
                           "@: нови: 1, налични: 0, в конфликт: 0, отхвърлени редове: 2; години 2022"};
        QByteArray manyFaults;
        for (int i = 0; i < 1000; ++i)
            manyFaults += "1,\n";
        QTest::newRow("a thousand faulty lines: all counted, twenty listed")
            << 0 << "649_2005.txt" << manyFaults + "1-1,2,3,4,5,6\n"
            << 1 << false
            << QStringList{"@: нови: 1, налични: 0, в конфликт: 0, отхвърлени редове: 1000; години 2005",
                           "  ред 20: 0 числа вместо 6", "  … и още 980 реда"};
        QTest::newRow("archive runs out of slots")
            << SlotCapacity - 1 << "649_2010.txt" << QByteArray("1-1,2,3,4,5,6  7,8,9,10,11,12\n") << 1
            << false
            << QStringList{"  няма място в архива за 1 теглене", "Архивът е пълен: 1 теглене не се побра"};
    }

    void importReportsWhatItRefuses() {
        QFETCH(int, existing);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, stored);
        QFETCH(bool, allTaken);
        QFETCH(QStringList, expected);
        QTemporaryDir folder;
        GameArchive archive;
        for (int slot = 0; slot < existing; ++slot)
            archive.Slots[slot] = record(2005, quint16(slot % 999 + 1), 1, {1, 2, 3, 4, 5, 6});
        if (existing > 0)
            QVERIFY(SaveArchive(archive, GameKind::Game649, folder.path()));
        writeFile(folder.path(), name, bytes);

        const ImportSummary summary =
            ImportResultFiles(GameKind::Game649, folder.path(), {folder.filePath(name)});
        for (const QString& line : expected)
            QVERIFY2(summary.Lines.contains(QString(line).replace(u'@', name)),
                     qPrintable(summary.Lines.join(u'\n')));
        QCOMPARE(summary.AllTaken, allTaken);
        QCOMPARE(summary.NewCount, stored);
        QCOMPARE(loadArchive(GameKind::Game649, folder.path()).RecordCount, quint16(existing + stored));
    }

    void reimportAndDryRunWriteNothing() {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("649_2005.txt"));
        writeFile(folder.path(), QStringLiteral("649_2005.txt"), "  1-1,2,3,4,5,6  7,8,9,10,11,12\n");

        ImportOptions dryRun;
        dryRun.DryRun = true;
        ImportSummary summary = ImportResultFiles(GameKind::Game649, folder.path(), {file}, dryRun);
        QCOMPARE(summary.NewCount, 2);
        QCOMPARE(summary.Lines.last(), QStringLiteral("Пробно четене: нищо не е записано"));
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("649.dat"))));

        summary = ImportResultFiles(GameKind::Game649, folder.path(), {file});
        QVERIFY(summary.AllTaken);
        const QByteArray once = readFile(folder.path(), QStringLiteral("649.dat"));
        QCOMPARE(once, imageOf({{0, record(2005, 1, 1, {1, 2, 3, 4, 5, 6})},
                                {1, record(2005, 1, 2, {7, 8, 9, 10, 11, 12})}}));
        const QDateTime written = QFileInfo(folder.filePath(QStringLiteral("649.dat"))).lastModified();

        for (bool dry : {true, false}) {
            dryRun.DryRun = dry;
            summary = ImportResultFiles(GameKind::Game649, folder.path(), {file, file}, dryRun);
            QVERIFY(summary.AllTaken);
            QCOMPARE(summary.NewCount, 0);
            QVERIFY(summary.Lines.contains(QStringLiteral(
                "Общо: нови: 0, налични: 4, в конфликт: 0, отхвърлени редове: 0; години 2005")));
        }
        QCOMPARE(summary.Lines.last(), QStringLiteral("Няма нови тегления: 649.dat не е променен"));
        QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")), once);
        QCOMPARE(QFileInfo(folder.filePath(QStringLiteral("649.dat"))).lastModified(), written);
    }

    // Year files imported in any order, together or one by one, and a drawing missing from a year
    // brought in last, all end in the same bytes as the files imported in the order of their years.
    void importKeepsTimeOrder_data() {
        QTest::addColumn<QList<QStringList>>("imports");
        const QString y24 = QStringLiteral("649_2024.txt"), y25 = QStringLiteral("649_2025.txt"),
                      y26 = QStringLiteral("649_2026.txt"), gap = QStringLiteral("649_2024_gap.txt"),
                      one = QStringLiteral("649_2024_one.txt");
        QTest::newRow("in time order, one by one") << QList<QStringList>{{y24}, {y25}, {y26}};
        QTest::newRow("2026, 2024, 2025") << QList<QStringList>{{y26}, {y24}, {y25}};
        QTest::newRow("2025, 2026, 2024") << QList<QStringList>{{y25}, {y26}, {y24}};
        QTest::newRow("newest first in one import") << QList<QStringList>{{y26, y25, y24}};
        QTest::newRow("one missing drawing last") << QList<QStringList>{{gap, y26, y25}, {one}};
        QTest::newRow("a year twice, newest first") << QList<QStringList>{{y26}, {y25, y24, y25}};
    }

    void importKeepsTimeOrder() {
        QFETCH(QList<QStringList>, imports);
        const QString lines24 = QStringLiteral("Тираж 1/2024, Теглене 1: 1 2 3 4 5 6\n"
                                               "Тираж 1/2024, Теглене 2: 7 8 9 10 11 12\n");
        const QString draw2 = QStringLiteral("Тираж 2/2024, Теглене 1: 2 3 4 5 6 7\n");
        const QString draw3 = QStringLiteral("Тираж 3/2024, Теглене 1: 3 4 5 6 7 8\n");
        const std::map<QString, QString> files = {
            {QStringLiteral("649_2024.txt"), lines24 + draw2 + draw3},
            {QStringLiteral("649_2024_gap.txt"), lines24 + draw3},
            {QStringLiteral("649_2024_one.txt"), draw2},
            // An extraordinary draw keeps its place after the regular draw it follows in the file.
            {QStringLiteral("649_2025.txt"), QStringLiteral("Тираж 1/2025, Теглене 1: 11 12 13 14 15 16\n"
                                                            "Тираж 601/2025, Теглене 1: 21 22 23 24 25 26\n"
                                                            "Тираж 2/2025, Теглене 1: 12 13 14 15 16 17\n")},
            {QStringLiteral("649_2026.txt"), QStringLiteral("Тираж 1/2026, Теглене 1: 31 32 33 34 35 36\n"
                                                            "Тираж 84/2026, Теглене 1: 4 10 16 27 29 34\n")},
        };
        // The archive already holds 2023, its own extraordinary draw after draw 1.
        const std::vector<DrawRecord> held = {record(2023, 1, 1, {1, 9, 17, 25, 33, 41}),
                                              record(2023, 602, 1, {2, 10, 18, 26, 34, 42}),
                                              record(2023, 2, 1, {3, 11, 19, 27, 35, 43})};
        const auto importAll = [&](const QDir& folder, const QList<QStringList>& calls) {
            QVERIFY(SaveArchive(archiveOf(held), GameKind::Game649, folder));
            for (const auto& [name, text] : files)
                writeFile(folder, name, text.toUtf8());
            for (const QStringList& names : calls) {
                QStringList paths;
                for (const QString& name : names)
                    paths << folder.filePath(name);
                const ImportSummary summary = ImportResultFiles(GameKind::Game649, folder, paths);
                QVERIFY2(summary.AllTaken, qPrintable(summary.Lines.join(u'\n')));
            }
        };
        QTemporaryDir inOrder, tried;
        importAll(inOrder.path(), {{QStringLiteral("649_2024.txt"), QStringLiteral("649_2025.txt"),
                                    QStringLiteral("649_2026.txt")}});
        QCOMPARE(readFile(inOrder.path(), QStringLiteral("649.dat")),
                 imageOf({{0, held[0]},
                          {1, held[1]},
                          {2, held[2]},
                          {3, record(2024, 1, 1, {1, 2, 3, 4, 5, 6})},
                          {4, record(2024, 1, 2, {7, 8, 9, 10, 11, 12})},
                          {5, record(2024, 2, 1, {2, 3, 4, 5, 6, 7})},
                          {6, record(2024, 3, 1, {3, 4, 5, 6, 7, 8})},
                          {7, record(2025, 1, 1, {11, 12, 13, 14, 15, 16})},
                          {8, record(2025, 601, 1, {21, 22, 23, 24, 25, 26})},
                          {9, record(2025, 2, 1, {12, 13, 14, 15, 16, 17})},
                          {10, record(2026, 1, 1, {31, 32, 33, 34, 35, 36})},
                          {11, record(2026, 84, 1, {4, 10, 16, 27, 29, 34})}}));
        importAll(tried.path(), imports);
        QCOMPARE(readFile(tried.path(), QStringLiteral("649.dat")),
                 readFile(inOrder.path(), QStringLiteral("649.dat")));
    }

    // Drawings missing from the shipped history come back to their slots: brought by the whole history
    // (draw 33 of 1996 was held after draw 35, and the file says so) or by a file of their own (the
    // whole of 2024 imported last, the latest drawing).
    void missingDrawingsGoBackToTheirPlaces_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("draw"); // 0: the whole year
        QTest::addColumn<bool>("alone");
        QTest::newRow("draw 33 of 1996, from the whole history") << 1996 << 33 << false;
        QTest::newRow("the first draw, from the whole history") << 1958 << 1 << false;
        QTest::newRow("the whole of 2024, alone") << 2024 << 0 << true;
        QTest::newRow("the latest draw, alone") << 2026 << 84 << true;
    }

    void missingDrawingsGoBackToTheirPlaces() {
        QFETCH(int, year);
        QFETCH(int, draw);
        QFETCH(bool, alone);
        QTemporaryDir full, gap;
        QVERIFY(!WriteBundledHistory(full.path()).Failed);
        const GameArchive archive = loadArchive(GameKind::Game649, full.path());
        std::vector<DrawRecord> kept, missing;
        for (int slot = 0; slot < archive.RecordCount; ++slot) {
            const DrawRecord& r = archive.Slots[slot];
            (r.Year == year && (draw == 0 || r.DrawNo == draw) ? missing : kept).push_back(r);
        }
        QVERIFY(!missing.empty());
        QVERIFY(SaveArchive(archiveOf(kept), GameKind::Game649, gap.path()));
        writeFile(gap.path(), QStringLiteral("in.csv"),
                  exportCsv(GameKind::Game649, alone ? archiveOf(missing) : archive));

        const ImportSummary summary =
            ImportResultFiles(GameKind::Game649, gap.path(), {gap.filePath(QStringLiteral("in.csv"))});
        QCOMPARE(summary.NewCount, int(missing.size()));
        QCOMPARE(readFile(gap.path(), QStringLiteral("649.dat")),
                 readFile(full.path(), QStringLiteral("649.dat")));
    }

    // The summary says where the drawings went and what moved to make room for them.
    void importSaysWhereTheDrawingsWent() {
        QTemporaryDir folder;
        QVERIFY(SaveArchive(
            archiveOf({record(2024, 1, 1, {1, 2, 3, 4, 5, 6}), record(2024, 3, 1, {3, 4, 5, 6, 7, 8}),
                       record(2025, 1, 1, {5, 6, 7, 8, 9, 10})}),
            GameKind::Game649, folder.path()));
        writeFile(folder.path(), QStringLiteral("r.txt"),
                  "Тираж 2/2024, Теглене 1: 2 3 4 5 6 7\nТираж 2/2025, Теглене 1: 6 7 8 9 10 11\n");
        const ImportSummary summary =
            ImportResultFiles(GameKind::Game649, folder.path(), {folder.filePath(QStringLiteral("r.txt"))});
        QCOMPARE(summary.Lines.mid(summary.Lines.size() - 2),
                 (QStringList{QStringLiteral("Записани 2 тегления в 649.dat, записи 1, 4"),
                              QStringLiteral("По реда на тиражите: 2 записа след тях са преместени надолу, "
                                             "до запис 3")}));
    }

    // What init writes, exported and imported into an empty folder, gives the same file again.
    void exportImportRoundTrip_data() {
        QTest::addColumn<GameKind>("game");
        for (GameKind game : AllGames)
            QTest::newRow(qPrintable(gameLabel(game))) << game;
    }

    void exportImportRoundTrip() {
        QFETCH(GameKind, game);
        QTemporaryDir source, target;
        QVERIFY(!WriteBundledHistory(source.path()).Failed);
        const GameArchive archive = loadArchive(game, source.path());
        QVERIFY(archive.RecordCount > 5000);
        const QString csv = target.filePath(csvFileName(game));
        QCOMPARE(saveCsvExport(game, archive, csv), QString());
        QVERIFY(readFile(target.path(), csvFileName(game)).startsWith(csvHeader(game).toLatin1() + '\n'));

        const ImportSummary summary = ImportResultFiles(game, target.path(), {csv});
        QVERIFY2(summary.AllTaken, qPrintable(summary.Lines.join(u'\n')));
        const QString fileName = QString::fromLatin1(gameInfo(game).FileName);
        QCOMPARE(readFile(target.path(), fileName), readFile(source.path(), fileName));
    }

    void exportCsvRows() {
        GameArchive archive = archiveOf(
            {record(2020, 5, 1, {9, 1, 35, 2, 3, 7}), {}, record(2021, 999, 2, {1, 2, 3, 4, 5, 0})});
        QCOMPARE(exportCsv(GameKind::Game535, archive),
                 QByteArray("year,draw,drawing,n1,n2,n3,n4,n5\n2020,5,1,9,1,35,2,3\n2021,999,2,1,2,3,4,5\n"));
        QTemporaryDir folder;
        QVERIFY(saveCsvExport(GameKind::Game535, archive, folder.filePath(QStringLiteral("535.dat")))
                    .contains(QStringLiteral("файл на архив на KAVRO")));
        QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("535.dat"))));
    }

    void spreadsheetCsv_data() {
        QTest::addColumn<QString>("csv");
        QTest::addColumn<QString>("expected"); // after the byte-order mark
        QTest::newRow("whole numbers stay bare") << "hits,ways\n6,13983816"
                                                 << "hits;ways\n6;13983816";
        QTest::newRow("a fraction takes a comma, in quotes") << "one_in,p\n13983816.00,-0.25"
                                                             << "one_in;p\n\"13983816,00\";\"-0,25\"";
        QTest::newRow("an exponent") << "1.5e-07,2.0E+12"
                                     << "\"1,5e-07\";\"2,0E+12\"";
        QTest::newRow("a text with a comma keeps its quotes") << "1,\"Иван, Мария\",3"
                                                              << "1;\"Иван, Мария\";3";
        QTest::newRow("a quote doubled") << "\"a \"\"b\"\"\",x"
                                         << "\"a \"\"b\"\"\";x";
        QTest::newRow("a semicolon in a text") << "x;y,2"
                                               << "\"x;y\";2";
        QTest::newRow("not numbers") << "2026-10-25,85/2026,1.2.3,.5"
                                     << "2026-10-25;85/2026;1.2.3;.5";
        QTest::newRow("nearly fractions") << "1.,-.5,1.5e,--1.5,1.5e+"
                                          << "1.;-.5;1.5e;--1.5;1.5e+";
        QTest::newRow("empty fields") << ",,\n"
                                      << ";;\n";
    }
    void spreadsheetCsv() {
        QFETCH(QString, csv);
        QFETCH(QString, expected);
        QCOMPARE(SpreadsheetCsv(csv), QChar(0xFEFF) + expected);
    }

    // The spreadsheet form, opened by Calc as its text import does (UTF-8; semicolons, and commas too as
    // a reader may also have them ticked) under a Bulgarian locale: numbers are numbers, texts whole.
    void calcReadsTheSpreadsheetForm() {
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("LibreOffice is not installed");
        QTemporaryDir folder;
        QFile csv(folder.filePath(QStringLiteral("t.csv")));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write(SpreadsheetCsv(QStringLiteral("hits,one_in,p,name\n"
                                                "6,13983816.00,-0.25,Моят фиш\n"
                                                "5,54200.84,1.5e-07,\"Иван, Мария\""))
                      .toUtf8());
        csv.close();
        QProcess calc;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LANG", "LC_ALL", "LANGUAGE"})
            environment.insert(QLatin1String(name), QStringLiteral("bg_BG.UTF-8"));
        calc.setProcessEnvironment(environment);
        calc.start(soffice, {QStringLiteral("-env:UserInstallation=") +
                                 QUrl::fromLocalFile(folder.filePath(QStringLiteral("profile"))).toString(),
                             QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:59/44,34,76,1"),
                             QStringLiteral("--convert-to"), QStringLiteral("fods"),
                             QStringLiteral("--outdir"), folder.path(), csv.fileName()});
        QVERIFY(calc.waitForFinished(60000));
        QFile sheet(folder.filePath(QStringLiteral("t.fods")));
        QVERIFY2(sheet.open(QIODevice::ReadOnly), calc.readAllStandardError().constData());
        const QString xml = QString::fromUtf8(sheet.readAll());
        static const QRegularExpression cell(
            QStringLiteral("<table:table-cell[^>]*? office:value-type=\"(\\w+)\"(?: "
                           "office:value=\"([^\"]*)\")?[^>]*>\\s*<text:p>([^<]*)"));
        QStringList cells;
        for (const QRegularExpressionMatch& match : cell.globalMatch(xml))
            cells << match.captured(1) + u' ' +
                         (match.captured(2).isEmpty() ? match.captured(3) : match.captured(2));
        QCOMPARE(cells, (QStringList{"string hits", "string one_in", "string p", "string name", "float 6",
                                     "float 13983816", "float -0.25", "string Моят фиш", "float 5",
                                     "float 54200.84", "float 0.00000015", "string Иван, Мария"}));
    }

    void initLeavesExistingFilesAlone() {
        QTemporaryDir folder;
        const QByteArray odd("not an archive, but the user's");
        writeFile(folder.path(), QStringLiteral("642.dat"), odd);
        const InitOutcome outcome = WriteBundledHistory(folder.path());
        QVERIFY(!outcome.Failed);
        QCOMPARE(outcome.Lines[1], QStringLiteral("642.dat: вече съществува, оставен непроменен"));
        QCOMPARE(readFile(folder.path(), QStringLiteral("642.dat")), odd);
        QCOMPARE(outcome.Loaded.size(), 2);
        // The shipped history is the real archives, slot for slot.
        const QString real = sampleDataFolder();
        for (const char* name : {"649.dat", "535.dat"}) {
            const QByteArray written = readFile(folder.path(), QLatin1String(name));
            QCOMPARE(written.size(), ArchiveImageSize);
            if (!real.isEmpty())
                QVERIFY2(written == readFile(real, QLatin1String(name)), name);
        }
    }
};

QTEST_GUILESS_MAIN(TestExchange)
#include "test_exchange.moc"
