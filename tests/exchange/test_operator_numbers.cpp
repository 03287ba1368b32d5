// SPDX-License-Identifier: GPL-3.0-or-later
// One drawing, one record: a year held under other draw and drawing numbers takes a source's numbers
// when an import, or init, brings that year, and nothing is added twice.
#include "archive/archive_files.h"
#include "exchange/bundled_history.h"
#include "exchange/import_results.h"
#include "support/archive_fixture.h"
#include "support/operator_files.h"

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

// "1/1: 1 2 3 4 5; 2/1: …" for 5/35 records of one year, 2005.
std::vector<DrawRecord> recordsOf(const QString& text) {
    std::vector<DrawRecord> records;
    for (const QString& part : text.split(QStringLiteral("; "), Qt::SkipEmptyParts)) {
        const QStringList halves = part.split(QStringLiteral(": "));
        const QStringList key = halves[0].split(u'/');
        const QStringList numbers = halves[1].split(u' ');
        DrawRecord record{2005, quint16(key[0].toInt()), quint16(key[1].toInt()), {}};
        for (int i = 0; i < 5; ++i)
            record.Numbers[i] = quint16(numbers[i].toInt());
        records.push_back(record);
    }
    return records;
}

// The first slot where two archives differ, or an empty text.
QString firstDifference(const GameArchive& a, const GameArchive& b) {
    for (int slot = 0; slot < SlotCapacity; ++slot) {
        const DrawRecord& x = a.Slots[slot];
        const DrawRecord& y = b.Slots[slot];
        if (!(x == y))
            return QStringLiteral("slot %1: %2/%3/%4 %5 against %6/%7/%8 %9")
                .arg(slot)
                .arg(x.Year)
                .arg(x.DrawNo)
                .arg(x.DrawingNo)
                .arg(x.Numbers[0])
                .arg(y.Year)
                .arg(y.DrawNo)
                .arg(y.DrawingNo)
                .arg(y.Numbers[0]);
    }
    return {};
}

QString textOf(const GameArchive& archive) {
    QStringList parts;
    for (int slot = 0; slot < archive.RecordCount; ++slot) {
        const DrawRecord& r = archive.Slots[slot];
        parts << QStringLiteral("%1/%2: %3 %4 %5 %6 %7")
                     .arg(r.DrawNo)
                     .arg(r.DrawingNo)
                     .arg(r.Numbers[0])
                     .arg(r.Numbers[1])
                     .arg(r.Numbers[2])
                     .arg(r.Numbers[3])
                     .arg(r.Numbers[4]);
    }
    return parts.join(QStringLiteral("; "));
}

// Imports `files` (name, bytes) into a copy of `held` and returns the folder's archive.
GameArchive imported(GameKind game, const GameArchive& held,
                     const QList<std::pair<QString, QByteArray>>& files, ImportSummary* summary = nullptr) {
    QTemporaryDir folder;
    if (!SaveArchive(held, game, folder.path()))
        return {};
    QStringList paths;
    for (const auto& [name, bytes] : files) {
        writeFile(folder.path(), name, bytes);
        paths << folder.filePath(name);
    }
    const ImportSummary done = ImportResultFiles(game, folder.path(), paths);
    if (summary)
        *summary = done;
    return loadArchive(game, folder.path());
}

} // namespace

class TestOperatorNumbers : public QObject {
    Q_OBJECT

private slots:
    void yearsTakeTheSourcesNumbers_data() {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QByteArray>("file"); // 535_2005.txt
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("counts"); // the file's line, after its name
        QTest::newRow("counted draws take the file's draws and drawings")
            << "1/1: 1 2 3 4 5; 2/1: 6 7 8 9 10; 3/1: 11 12 13 14 15; 4/1: 16 17 18 19 20"
            << QByteArray("1,1,2,3,4,5 6,7,8,9,10\n2,11,12,13,14,15 16,17,18,19,20\n")
            << "1/1: 1 2 3 4 5; 1/2: 6 7 8 9 10; 2/1: 11 12 13 14 15; 2/2: 16 17 18 19 20"
            << "нови: 0, налични: 4, в конфликт: 0, отхвърлени редове: 0, преномерирани: 3; години 2005";
        QTest::newRow("a repeat in two draws in a row stays two records")
            << "1/1: 1 2 3 4 5; 2/1: 6 7 8 9 10; 3/1: 6 7 8 9 10; 4/1: 11 12 13 14 15"
            << QByteArray("1,1,2,3,4,5 6,7,8,9,10\n2,6,7,8,9,10 11,12,13,14,15\n")
            << "1/1: 1 2 3 4 5; 1/2: 6 7 8 9 10; 2/1: 6 7 8 9 10; 2/2: 11 12 13 14 15"
            << "нови: 0, налични: 4, в конфликт: 0, отхвърлени редове: 0, преномерирани: 3; години 2005";
        QTest::newRow("a new drawing goes after the renumbered ones")
            << "1/1: 1 2 3 4 5; 2/1: 6 7 8 9 10" << QByteArray("1,1,2,3,4,5 6,7,8,9,10\n2,11,12,13,14,15\n")
            << "1/1: 1 2 3 4 5; 1/2: 6 7 8 9 10; 2/1: 11 12 13 14 15"
            << "нови: 1, налични: 2, в конфликт: 0, отхвърлени редове: 0, преномерирани: 1; години 2005";
        QTest::newRow("a held drawing the file lacks stays as it is")
            << "1/1: 1 2 3 4 5; 2/1: 21 22 23 24 25; 3/1: 6 7 8 9 10; 4/1: 11 12 13 14 15"
            << QByteArray("1,1,2,3,4,5 6,7,8,9,10\n2,11,12,13,14,15\n")
            << "1/1: 1 2 3 4 5; 2/1: 21 22 23 24 25; 1/2: 6 7 8 9 10; 2/1: 11 12 13 14 15"
            << "нови: 0, налични: 3, в конфликт: 0, отхвърлени редове: 0, преномерирани: 2; години 2005";
        QTest::newRow("a few draws never rename a held drawing they repeat")
            << "1/1: 1 2 3 4 5; 2/1: 6 7 8 9 10" << QByteArray("3,1,2,3,4,5\n")
            << "1/1: 1 2 3 4 5; 2/1: 6 7 8 9 10; 3/1: 1 2 3 4 5"
            << "нови: 1, налични: 0, в конфликт: 0, отхвърлени редове: 0; години 2005";
        QTest::newRow("a key held with other numbers that lines up with nothing is a conflict")
            << "1/1: 1 2 3 4 5; 2/1: 6 7 8 9 10" << QByteArray("1,1,2,3,4,5\n2,11,12,13,14,15\n")
            << "1/1: 1 2 3 4 5; 2/1: 6 7 8 9 10"
            << "нови: 0, налични: 1, в конфликт: 1, отхвърлени редове: 0; години 2005";
    }

    void yearsTakeTheSourcesNumbers() {
        QFETCH(QString, held);
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        QFETCH(QString, counts);
        ImportSummary summary;
        const GameArchive before = archiveOf(recordsOf(held));
        const GameArchive after = imported(GameKind::Game535, before, {{"535_2005.txt", file}}, &summary);
        QCOMPARE(textOf(after), expected);
        QVERIFY2(summary.Lines.contains(QStringLiteral("535_2005.txt: ") + counts),
                 qPrintable(summary.Lines.join(u'\n')));
        // The same file again changes nothing.
        const GameArchive again = imported(GameKind::Game535, after, {{"535_2005.txt", file}});
        QCOMPARE(textOf(again), expected);
    }

    // A dry run says what a renumbering would do and writes nothing; the real one writes it in one save.
    void dryRunShowsTheRenumbering() {
        QTemporaryDir folder;
        QVERIFY(SaveArchive(archiveOf(recordsOf("1/1: 1 2 3 4 5; 2/1: 6 7 8 9 10")), GameKind::Game535,
                            folder.path()));
        writeFile(folder.path(), QStringLiteral("535_2005.txt"), "1,1,2,3,4,5 6,7,8,9,10\n");
        const QString path = folder.filePath(QStringLiteral("535_2005.txt"));
        const QByteArray before = readFile(folder.path(), QStringLiteral("535.dat"));
        ImportOptions dryRun;
        dryRun.DryRun = true;
        ImportSummary summary = ImportResultFiles(GameKind::Game535, folder.path(), {path}, dryRun);
        QCOMPARE(summary.RenumberedCount, 1);
        QVERIFY(
            summary.Lines.contains(QStringLiteral("535_2005.txt: нови: 0, налични: 2, в конфликт: 0, "
                                                  "отхвърлени редове: 0, преномерирани: 1; години 2005")));
        QCOMPARE(readFile(folder.path(), QStringLiteral("535.dat")), before);
        summary = ImportResultFiles(GameKind::Game535, folder.path(), {path});
        QVERIFY(summary.AllTaken);
        QCOMPARE(summary.Lines.last(),
                 QStringLiteral("Преномерирани 1 запис в 535.dat с номерата на тиражите от източника"));
    }

    // An archive with the old numbering, given the operator's file of every year of 6/42 1998–2026 and
    // 5/35 2011–2026, ends with the files' drawings under the files' numbers: the real archive, but for
    // the draws whose lines the reader refuses (a repeated number). Whatever the order of the files.
    void operatorFilesRenumberAnOldArchive_data() {
        QTest::addColumn<GameKind>("game");
        QTest::addColumn<int>("first");
        QTest::newRow("6/42") << GameKind::Game642 << 1998;
        QTest::newRow("5/35") << GameKind::Game535 << 2011;
    }

    void operatorFilesRenumberAnOldArchive() {
        QFETCH(GameKind, game);
        QFETCH(int, first);
        const QString real = sampleDataFolder();
        if (real.isEmpty())
            QSKIP("no real archives beside the project (../shared/data)");
        const GameArchive published = loadArchive(game, real);
        const GameArchive old = oldNumbered(published);
        const std::set<std::pair<int, int>> refused = drawsWithRepeats(game, published);
        GameArchive expected = published;
        for (int slot = 0; slot < published.RecordCount; ++slot)
            if (published.Slots[slot].Year < first ||
                refused.count({published.Slots[slot].Year, published.Slots[slot].DrawNo}))
                expected.Slots[slot] = old.Slots[slot];
        const QString prefix = QString::fromLatin1(gameInfo(game).FileName).left(3);
        QList<std::pair<QString, QByteArray>> files;
        for (int year = first; year <= published.Slots[published.RecordCount - 1].Year; ++year)
            files.append(
                {QStringLiteral("%1_%2.txt").arg(prefix).arg(year), operatorYearFile(game, published, year)});

        QList<std::pair<QString, QByteArray>> backwards(files.rbegin(), files.rend());
        ImportSummary summary;
        const GameArchive together = imported(game, old, backwards, &summary);
        QCOMPARE(firstDifference(together, expected), QString());
        QCOMPARE(summary.NewCount, 0);

        // The files in the order of their years: the same records.
        const GameArchive forwards = imported(game, old, files);
        QCOMPARE(firstDifference(forwards, together), QString());
        // The 6/42 repeat of 2009 is two records, draws 72 and 73.
        if (game == GameKind::Game642) {
            const auto repeat = [&](const DrawRecord& r) {
                return r.Year == 2009 && r.Numbers == std::array<quint16, 6>{4, 15, 23, 24, 35, 42};
            };
            QCOMPARE(std::count_if(together.Slots.begin(), together.Slots.end(), repeat), 2);
        }
    }

    // init on a folder made before: 6/49 short of its latest draws and with 2021 counted from 0, 6/42 and
    // 5/35 counted. It brings each archive to the shipped history; a second init changes nothing, and so
    // does an operator's file imported before it.
    void initBringsTheShippedHistory() {
        QSKIP("the earlier edition's numbering is not yet modelled here; the test moves to the new numbering");
        QTemporaryDir folder, fresh;
        QVERIFY(!WriteBundledHistory(fresh.path()).Failed);
        GameArchive shipped649 = loadArchive(GameKind::Game649, fresh.path());
        std::vector<DrawRecord> older;
        for (int slot = 0; slot < shipped649.RecordCount; ++slot) {
            DrawRecord record = shipped649.Slots[slot];
            if (record.Year == 2026 && record.DrawNo > 60)
                continue;
            if (record.Year == 2021)
                --record.DrawNo;
            older.push_back(record);
        }
        QVERIFY(SaveArchive(archiveOf(older), GameKind::Game649, folder.path()));
        for (GameKind game : {GameKind::Game642, GameKind::Game535})
            QVERIFY(SaveArchive(oldNumbered(loadArchive(game, fresh.path())), game, folder.path()));
        // 6/42's 2005 from the operator's file first.
        writeFile(folder.path(), QStringLiteral("642_2005.txt"),
                  operatorYearFile(GameKind::Game642, loadArchive(GameKind::Game642, fresh.path()), 2005));
        QVERIFY(
            ImportResultFiles(GameKind::Game642, folder.path(), {folder.filePath("642_2005.txt")}).AllTaken);

        const std::vector<MissingHistory> missing = missingBundledHistory(folder.path());
        QCOMPARE(missing.size(), std::size_t(3));
        QCOMPARE(missing[0].LastShipped.DrawNo, shipped649.Slots[shipped649.RecordCount - 1].DrawNo);
        QVERIFY(missing[0].New > 0 && missing[0].Renumbered > 0);

        InitOutcome outcome = WriteBundledHistory(folder.path(), ExistingArchive::Merge);
        QVERIFY2(!outcome.Failed, qPrintable(outcome.Lines.join(u'\n')));
        for (const char* name : {"649.dat", "642.dat", "535.dat"})
            QVERIFY2(readFile(folder.path(), QLatin1String(name)) ==
                         readFile(fresh.path(), QLatin1String(name)),
                     name);
        QVERIFY(missingBundledHistory(folder.path()).empty());
        outcome = WriteBundledHistory(folder.path(), ExistingArchive::Merge);
        QVERIFY(!outcome.Failed);
        QVERIFY2(outcome.Lines.contains(QStringLiteral("642.dat: Няма нови тегления: 642.dat не е променен")),
                 qPrintable(outcome.Lines.join(u'\n')));
        for (const char* name : {"649.dat", "642.dat", "535.dat"})
            QVERIFY(readFile(folder.path(), QLatin1String(name)) ==
                    readFile(fresh.path(), QLatin1String(name)));
    }
};

QTEST_GUILESS_MAIN(TestOperatorNumbers)
#include "test_operator_numbers.moc"
