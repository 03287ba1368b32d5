// SPDX-License-Identifier: GPL-3.0-or-later
// One drawing, one record: an outside source never renumbers or doubles a held drawing; init alone brings
// a year held under an earlier edition's numbers to the shipped ones.
#include "archive/archive_files.h"
#include "exchange/bundled_history.h"
#include "exchange/import_results.h"
#include "exchange/year_alignment.h"
#include "support/archive_fixture.h"
#include "support/operator_files.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace kavro;
using namespace kavro::test;

namespace {

// Checks how importing result files, and the init step, bring the draw and drawing numbers of held
// records in line with a source. Each case saves an archive to a temporary folder, runs the import
// or init on it, loads the archive back from disk and compares it with expected text, slots or
// file bytes. Short texts describe small archives, and helpers turn them into records and back.
// Larger cases derive an old numbering from published or bundled history and expect the published
// numbers to return. Repeated runs must leave the result as it is.
GameArchive loadArchive(GameKind game, const QDir& folder) {
    GameArchive archive;
    LoadArchive(archive, game, folder);
    RecountRecords(archive);
    return archive;
}

// "1/1: 1 2 3 4 5; 2/1: …" for 5/35 records of one year, 2005.
std::vector<DrawRecord> recordsOf(const QString& text) {
    // Input must follow the pattern exactly, since the halves and numbers are indexed without a
    // check. "2/1: 6 7 8 9 10" becomes DrawNo 2, DrawingNo 1 and numbers 6 to 10, with the sixth
    // number left at 0. Empty text gives no records.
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
    // Walks the whole capacity, not just RecordCount, so a stray record left behind the last one
    // also counts as a difference. Only the first number of each side is printed, so two records
    // that differ in a later number can look alike in the message.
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

// Reverses recordsOf for five numbers and keeps slot order, so a comparison of texts also checks
// where each record sits. The year and a sixth number are not part of the text.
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
    // The folder is deleted when this function returns, so the archive has to be loaded into
    // memory before then.
    QTemporaryDir folder;
    // A failed save gives an empty archive and leaves the caller's summary untouched; the expected
    // texts are never empty, so such a case fails at its comparison.
    if (!SaveArchive(held, game, folder.path()))
        return {};
    QStringList paths;
    for (const auto& [name, bytes] : files) {
        writeFile(folder.path(), name, bytes);
        paths << folder.filePath(name);
    }
    // Paths are handed over in the order of `files`, which lets a caller test that order makes no
    // difference.
    const ImportSummary done = ImportResultFiles(game, folder.path(), paths);
    if (summary)
        *summary = done;
    // The result is read back from disk, so the tests judge what the import saved and not only
    // what it reported.
    return loadArchive(game, folder.path());
}

// Every record of `before` is in `after`, in the same order, with its numbers and numbering, no new
// record takes a held key, and no drawing of a year (its numbers) is held more often than before.
QString keptAndNotDoubled(GameKind game, const GameArchive& before, const GameArchive& after) {
    std::map<std::pair<int, std::array<quint16, NumberFieldCount>>, int> held, now;
    QSet<quint64> keys;
    for (int slot = 0; slot < before.RecordCount; ++slot) {
        ++held[{before.Slots[slot].Year, sortedNumbers(game, before.Slots[slot])}];
        keys.insert(drawingKey(before.Slots[slot]));
    }
    std::vector<DrawRecord> kept;
    for (int slot = 0; slot < after.RecordCount; ++slot) {
        const DrawRecord& r = after.Slots[slot];
        const auto was = held.find({r.Year, sortedNumbers(game, r)});
        const int before = was == held.end() ? 0 : was->second;
        if (++now[{r.Year, sortedNumbers(game, r)}] > std::max(before, 1))
            return QStringLiteral("%1/%2/%3 held twice").arg(r.Year).arg(r.DrawNo).arg(r.DrawingNo);
        if (keys.contains(drawingKey(r)) || before > 0)
            kept.push_back(r);
    }
    const std::vector<DrawRecord> was(before.Slots.begin(), before.Slots.begin() + before.RecordCount);
    if (kept != was)
        return QStringLiteral("held records changed: %1 of %2 kept").arg(kept.size()).arg(was.size());
    return {};
}

} // namespace

class TestOperatorNumbers : public QObject {
    Q_OBJECT

private slots:
    // An outside file matches by year, draw and drawing; a held record keeps its numbering, whatever the
    // file gives it.
    void outsideFilesNeverRenumber_data() {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QByteArray>("file"); // 535_2005.txt
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("counts");  // the file's line, after its name
        QTest::addColumn<QString>("problem"); // a line of the summary, or empty
        QTest::newRow("counted draws stay counted")
            << "1/1: 1 2 3 4 5; 2/1: 6 7 8 9 10; 3/1: 11 12 13 14 15; 4/1: 16 17 18 19 20"
            << QByteArray("1,1,2,3,4,5 6,7,8,9,10\n2,11,12,13,14,15 16,17,18,19,20\n")
            << "1/1: 1 2 3 4 5; 2/1: 6 7 8 9 10; 3/1: 11 12 13 14 15; 4/1: 16 17 18 19 20"
            << "нови: 0, налични: 1, в конфликт: 3, отхвърлени редове: 0; години 2005"
            << "  ред 1: тираж 1/2005, теглене 2 вече е в архива като тираж 2/2005, теглене 1 (запис 1)";
        QTest::newRow("a repeat the file lists itself is two records")
            << "1/1: 1 2 3 4 5" << QByteArray("1,1,2,3,4,5\n2,1,2,3,4,5\n")
            << "1/1: 1 2 3 4 5; 2/1: 1 2 3 4 5"
            << "нови: 1, налични: 1, в конфликт: 0, отхвърлени редове: 0; години 2005"
            << "";
        QTest::newRow("a few draws never double a held drawing")
            << "1/1: 1 2 3 4 5; 2/1: 6 7 8 9 10" << QByteArray("3,1,2,3,4,5\n4,11,12,13,14,15\n")
            << "1/1: 1 2 3 4 5; 2/1: 6 7 8 9 10; 4/1: 11 12 13 14 15"
            << "нови: 1, налични: 0, в конфликт: 1, отхвърлени редове: 0; години 2005"
            << "  ред 1: тираж 3/2005, теглене 1 вече е в архива като тираж 1/2005, теглене 1 (запис 0)";
        QTest::newRow("two drawings swapped are two conflicts")
            << "1/1: 1 2 3 4 5; 2/1: 6 7 8 9 10" << QByteArray("1,6,7,8,9,10\n2,1,2,3,4,5\n")
            << "1/1: 1 2 3 4 5; 2/1: 6 7 8 9 10"
            << "нови: 0, налични: 0, в конфликт: 2, отхвърлени редове: 0; години 2005"
            << "  ред 2: тираж 2/2005, теглене 1 вече е в архива като тираж 1/2005, теглене 1 (запис 0)";
        QTest::newRow("a new drawing goes after the held ones")
            << "1/1: 1 2 3 4 5" << QByteArray("1,1,2,3,4,5\n2,11,12,13,14,15\n")
            << "1/1: 1 2 3 4 5; 2/1: 11 12 13 14 15"
            << "нови: 1, налични: 1, в конфликт: 0, отхвърлени редове: 0; години 2005"
            << "";
        QTest::newRow("a key held with other numbers is a conflict")
            << "1/1: 1 2 3 4 5; 2/1: 6 7 8 9 10" << QByteArray("1,1,2,3,4,5\n2,11,12,13,14,15\n")
            << "1/1: 1 2 3 4 5; 2/1: 6 7 8 9 10"
            << "нови: 0, налични: 1, в конфликт: 1, отхвърлени редове: 0; години 2005"
            << "";
    }

    void outsideFilesNeverRenumber() {
        QFETCH(QString, held);
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        QFETCH(QString, counts);
        QFETCH(QString, problem);
        ImportSummary summary;
        const GameArchive before = archiveOf(recordsOf(held));
        const GameArchive after = imported(GameKind::Game535, before, {{"535_2005.txt", file}}, &summary);
        QCOMPARE(textOf(after), expected);
        const QString lines = summary.Lines.join(u'\n');
        QVERIFY2(summary.Lines.contains(QStringLiteral("535_2005.txt: ") + counts), qPrintable(lines));
        QVERIFY2(problem.isEmpty() || summary.Lines.contains(problem), qPrintable(lines));
        QCOMPARE(summary.AllTaken, !counts.contains(QStringLiteral("в конфликт: 0")) ? false : true);
        QVERIFY(!lines.contains(QStringLiteral("преномер")));
        // The same file again changes nothing.
        const GameArchive again = imported(GameKind::Game535, after, {{"535_2005.txt", file}});
        QCOMPARE(textOf(again), expected);
    }

    // The operator's file of every year of 6/42 1998–2026 and 5/35 2011–2026: into an archive that lacks
    // those years, it gives the real archive's drawings, but for the drawings that repeat a number,
    // whatever the order of the files; into an archive with the old numbering, it changes nothing, names
    // what it does not store and the way to the operator's numbers.
    void operatorFilesIntoTheArchive_data() {
        QTest::addColumn<GameKind>("game");
        QTest::addColumn<int>("first");
        QTest::newRow("6/42") << GameKind::Game642 << 1998;
        QTest::newRow("5/35") << GameKind::Game535 << 2011;
    }

    void operatorFilesIntoTheArchive() {
        QFETCH(GameKind, game);
        QFETCH(int, first);
        const QString real = sampleDataFolder();
        if (real.isEmpty())
            QSKIP("no real archives beside the project (../shared/data)");
        const GameArchive published = loadArchive(game, real);
        const std::set<std::tuple<int, int, int>> refused = drawingsWithRepeats(game, published);
        std::vector<DrawRecord> earlier, expected;
        for (int slot = 0; slot < published.RecordCount; ++slot) {
            const DrawRecord& r = published.Slots[slot];
            if (r.Year < first)
                earlier.push_back(r);
            if (r.Year < first || !refused.count({r.Year, r.DrawNo, r.DrawingNo}))
                expected.push_back(r);
        }
        const QString prefix = QString::fromLatin1(gameInfo(game).FileName).left(3);
        QList<std::pair<QString, QByteArray>> files;
        for (int year = first; year <= published.Slots[published.RecordCount - 1].Year; ++year)
            files.append(
                {QStringLiteral("%1_%2.txt").arg(prefix).arg(year), operatorYearFile(game, published, year)});
        const QList<std::pair<QString, QByteArray>> backwards(files.rbegin(), files.rend());

        const GameArchive together = imported(game, archiveOf(earlier), backwards);
        QCOMPARE(firstDifference(together, archiveOf(expected)), QString());
        const GameArchive forwards = imported(game, archiveOf(earlier), files);
        QCOMPARE(firstDifference(forwards, together), QString());
        // The 6/42 repeat of 2009 is two records, draws 72 and 73.
        if (game == GameKind::Game642) {
            const auto repeat = [&](const DrawRecord& r) {
                return r.Year == 2009 && r.Numbers == std::array<quint16, 6>{4, 15, 23, 24, 35, 42};
            };
            QCOMPARE(std::count_if(together.Slots.begin(), together.Slots.end(), repeat), 2);
        }

        const GameArchive old = oldNumbered(published);
        ImportSummary summary;
        const GameArchive after = imported(game, old, files, &summary);
        QCOMPARE(firstDifference(after, old), QString());
        QCOMPARE(summary.NewCount, 0);
        QVERIFY(!summary.AllTaken);
        const QString lines = summary.Lines.join(u'\n');
        QVERIFY2(lines.contains(QStringLiteral("вече е в архива като тираж")), qPrintable(lines));
        QVERIFY2(lines.contains(QStringLiteral("годината %1 в архива е номерирана от по-старо издание на "
                                               "програмата: kavro-cli init")
                                    .arg(first)),
                 qPrintable(lines));
    }

    // Sources that a player may meet, into a folder init made, into one counted 1, 2, 3 by an earlier
    // edition, and into one that holds the first half of the year: every held record stays as it was,
    // nothing is held twice, and a second import changes nothing.
    void outsideSourcesLeaveTheArchive_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("source");
        for (const char* folder : {"shipped", "counted", "partial"})
            for (const char* source : {"84/2026 as draw 1", "two swapped", "shuffled", "second half"})
                QTest::addRow("%s, %s", source, folder) << folder << source;
    }

    void outsideSourcesLeaveTheArchive() {
        QFETCH(QString, folder);
        QFETCH(QString, source);
        QTemporaryDir fresh;
        QVERIFY(!WriteBundledHistory(fresh.path()).Failed);
        const GameKind game = GameKind::Game649;
        const GameArchive shipped = loadArchive(game, fresh.path());
        const bool oneLine = source == QLatin1String("84/2026 as draw 1");
        const int year = oneLine ? 2026 : 2023;
        std::vector<DrawRecord> ofYear, held;
        for (int slot = 0; slot < shipped.RecordCount; ++slot)
            if (shipped.Slots[slot].Year == year)
                ofYear.push_back(shipped.Slots[slot]);
        GameArchive before = shipped;
        if (folder == QLatin1String("counted"))
            before = oldNumbered(shipped, {year});
        if (folder == QLatin1String("partial")) {
            held.assign(shipped.Slots.begin(), shipped.Slots.begin() + shipped.RecordCount);
            const auto lateInYear = [&](const DrawRecord& r) {
                return r.Year > year || (r.Year == year && r.DrawNo > ofYear[ofYear.size() / 2].DrawNo);
            };
            held.erase(std::remove_if(held.begin(), held.end(), lateInYear), held.end());
            before = archiveOf(held);
        }

        std::vector<DrawRecord> read;
        if (oneLine) {
            read.push_back(ofYear.back());
            read.back().DrawNo = 1;
        } else if (source == QLatin1String("two swapped")) {
            read = ofYear;
            std::swap(read[10].Numbers, read[11].Numbers);
        } else if (source == QLatin1String("shuffled")) {
            read = ofYear;
            for (std::size_t i = 0; i < read.size(); ++i)
                std::swap(read[i].Numbers, read[(i * 37 + 11) % read.size()].Numbers);
        } else {
            read.assign(ofYear.begin() + qsizetype(ofYear.size() / 3), ofYear.end());
        }
        QByteArray csv;
        for (const DrawRecord& r : read) {
            csv += QByteArray::number(r.Year) + ',' + QByteArray::number(r.DrawNo) + ',' +
                   QByteArray::number(r.DrawingNo);
            for (int i = 0; i < 6; ++i)
                csv += ',' + QByteArray::number(r.Numbers[i]);
            csv += '\n';
        }

        ImportSummary summary;
        const GameArchive after = imported(game, before, {{"results.csv", csv}}, &summary);
        const QString lines = summary.Lines.join(u'\n');
        QCOMPARE(keptAndNotDoubled(game, before, after), QString());
        QVERIFY2(!lines.contains(QStringLiteral("преномер")), qPrintable(lines));
        // Only the true second half fits, and only where the year is not counted.
        QVERIFY2(summary.AllTaken ==
                     (source == QLatin1String("second half") && folder != QLatin1String("counted")),
                 qPrintable(lines));
        if (oneLine && folder == QLatin1String("shipped"))
            QVERIFY2(
                lines.contains(QStringLiteral("  ред 1: тираж 1/2026, теглене 1 вече е в архива като тираж "
                                              "84/2026, теглене 1")),
                qPrintable(lines));
        if (folder == QLatin1String("counted") && !summary.AllTaken)
            QVERIFY2(lines.contains(
                         QStringLiteral("годината %1 в архива е номерирана от по-старо издание").arg(year)),
                     qPrintable(lines));
        const GameArchive again = imported(game, after, {{"results.csv", csv}});
        QCOMPARE(firstDifference(again, after), QString());
    }

    // init on a folder made by an earlier edition, with drawings the player typed in: one the shipped
    // history holds as the player typed it, one it holds under the player's draw with other numbers
    // (the player's stays, and the shipped one is named), and one past the shipped history. It brings
    // each archive to the shipped history and keeps the player's; a dry run first tells what it would do
    // and writes nothing, and a second init changes nothing.
    void initBringsTheShippedHistory_data() {
        QTest::addColumn<bool>("allCounted");
        QTest::newRow("the previous edition") << false;
        QTest::newRow("the edition before it, every 6/42 and 5/35 year counted") << true;
    }

    void initBringsTheShippedHistory() {
        QFETCH(bool, allCounted);
        QTemporaryDir folder, fresh;
        QVERIFY(!WriteBundledHistory(fresh.path()).Failed);
        std::map<GameKind, GameArchive> expected;
        for (GameKind game : AllGames) {
            expected[game] = loadArchive(game, fresh.path());
            std::vector<DrawRecord> older = previousEdition(game, expected[game], allCounted);
            if (game == GameKind::Game649) { // 61/2026 typed in as the shipped history holds it
                const auto typed =
                    std::find_if(expected[game].Slots.begin(), expected[game].Slots.end(),
                                 [](const DrawRecord& r) { return r.Year == 2026 && r.DrawNo == 61; });
                older.push_back(*typed);
            }
            if (game == GameKind::Game642) { // 25/2026, which the shipped history does not hold
                older.push_back(record(2026, 25, 1, {1, 2, 3, 4, 5, 6}));
                GameArchive& with = expected[game];
                with.Slots[with.RecordCount++] = older.back();
            }
            QVERIFY(SaveArchive(archiveOf(older), game, folder.path()));
        }

        QMap<QString, QByteArray> before;
        for (const char* name : {"649.dat", "642.dat", "535.dat"})
            before[name] = readFile(folder.path(), QLatin1String(name));
        const std::vector<MissingHistory> missing = missingBundledHistory(folder.path());
        QCOMPARE(missing.size(), std::size_t(3));
        for (const MissingHistory& game : missing)
            QVERIFY2(game.New > 0 && game.Renumbered > 0, qPrintable(gameLabel(game.Game)));
        QCOMPARE(missing[0].LastShipped,
                 expected[GameKind::Game649].Slots[expected[GameKind::Game649].RecordCount - 1]);
        for (const char* name : {"649.dat", "642.dat", "535.dat"})
            QVERIFY(readFile(folder.path(), QLatin1String(name)) == before[name]);

        InitOutcome outcome = WriteBundledHistory(folder.path(), ExistingArchive::Merge);
        QVERIFY2(!outcome.Failed, qPrintable(outcome.Lines.join(u'\n')));
        QVERIFY2(outcome.Lines.join(u'\n').contains(QStringLiteral("преномерирани")),
                 qPrintable(outcome.Lines.join(u'\n')));
        for (GameKind game : AllGames)
            QCOMPARE(firstDifference(loadArchive(game, folder.path()), expected[game]), QString());
        QVERIFY(missingBundledHistory(folder.path()).empty());

        for (const char* name : {"649.dat", "642.dat", "535.dat"})
            before[name] = readFile(folder.path(), QLatin1String(name));
        outcome = WriteBundledHistory(folder.path(), ExistingArchive::Merge);
        QVERIFY(!outcome.Failed);
        QVERIFY2(outcome.Lines.contains(QStringLiteral("642.dat: Няма нови тегления: 642.dat не е променен")),
                 qPrintable(outcome.Lines.join(u'\n')));
        for (const char* name : {"649.dat", "642.dat", "535.dat"})
            QVERIFY(readFile(folder.path(), QLatin1String(name)) == before[name]);
    }
};

QTEST_GUILESS_MAIN(TestOperatorNumbers)
#include "test_operator_numbers.moc"
