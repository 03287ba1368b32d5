// SPDX-License-Identifier: GPL-3.0-or-later
// Result files read into drawings: the operator's sample files held against the real archives, the
// newest layout in every encoding and as a Word document, and the year a file's name gives.
#include "archive/archive_files.h"
#include "exchange/import_results.h"
#include "exchange/result_file.h"
#include "support/archive_fixture.h"
#include "support/docx_fixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kavro;
using namespace kavro::test;

namespace {

// "Тираж" and "Теглене" in Windows-1251, written out byte by byte.
const QByteArray Tirazh1251("\xD2\xE8\xF0\xE0\xE6");
// A hex escape runs on as long as hex digits follow, so each byte here has its own backslash and
// the closing quote ends the last one.
const QByteArray Teglene1251("\xD2\xE5\xE3\xEB\xE5\xED\xE5");

// The title holds digits of its own (6, 49, 2018), and a blank line follows it. The reader has to
// pass over both without reporting a rejected line, since the test also checks that Rejected is
// empty.
const QString TwoDrawingLines = QStringLiteral("Резултати от тиражите на 6 от 49 за 2018 година\n"
                                               "\n"
                                               "Тираж   1/2018, Теглене 1: 5 10 11 35 40 41\n"
                                               "Тираж   1/2018, Теглене 2: 3 8 15 23 25 31\n");

// The order matters: the vectors are compared element by element, so drawing 1 must be read before
// drawing 2.
const std::vector<DrawRecord> TwoDrawings = {record(2018, 1, 1, {5, 10, 11, 35, 40, 41}),
                                             record(2018, 1, 2, {3, 8, 15, 23, 25, 31})};

// Keeps just the Record of each ReadDrawing, in reading order, so that a whole file can be
// compared with TwoDrawings in one step.
std::vector<DrawRecord> recordsOf(const ResultFile& file) {
    std::vector<DrawRecord> records;
    for (const ReadDrawing& drawing : file.Drawings)
        records.push_back(drawing.Record);
    return records;
}

// An empty string means there is nothing to test against, and the data function skips on it. The
// check for an empty data folder comes first because a QDir made from an empty path is the working
// directory, where a chance "operator" folder would be taken for the samples.
QString sampleOperatorFolder() {
    const QString data = sampleDataFolder();
    return data.isEmpty() || !QDir(data).exists(QStringLiteral("operator"))
               ? QString()
               : data + QStringLiteral("/operator");
}

// The recount comes before the archive is handed out because the caller uses RecordCount as the
// bound of its loops over Slots.
GameArchive loadArchive(GameKind game, const QDir& folder) {
    GameArchive archive;
    LoadArchive(archive, game, folder);
    RecountRecords(archive);
    return archive;
}

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name with "_data" adds, and
// QFETCH takes the row's columns by name. A column name or type must therefore be changed in both
// slots together.
class TestResultFiles : public QObject {
    Q_OBJECT

private slots:
    // Every sample of the operator's files gives exactly the real archive's drawings of its year.
    void operatorFilesMatchTheRealArchive_data() {
        QTest::addColumn<QString>("name");
        const QString folder = sampleOperatorFolder();
        // A skip in the data function skips the whole test. Without it, an empty folder name would
        // make QDir list the files of the working directory as samples.
        if (folder.isEmpty())
            QSKIP("no operator sample files beside the project");
        for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(name)) << name;
    }

    void operatorFilesMatchTheRealArchive() {
        QFETCH(QString, name);
        const QDir folder(sampleOperatorFolder());
        const std::optional<GameKind> game = gameFromFileName(name);
        const std::optional<int> year = yearFromFileName(name);
        // Both optionals are dereferenced below. QVERIFY leaves the function on failure, so a
        // sample whose name gives no game or no year fails here.
        QVERIFY(game && year);

        const ResultFile read = readResultFile(*game, name, readFile(folder, name));
        QVERIFY2(read.Refusal.isEmpty(), qPrintable(read.Refusal));
        QVERIFY(read.Rejected.empty());

        // Keyed by year, draw and drawing, so the order of the file's lines need not be that of
        // the archive's slots.
        std::map<std::tuple<int, int, int>, DrawRecord> real;
        const GameArchive archive = loadArchive(*game, QDir(sampleDataFolder()));
        for (int slot = 0; slot < archive.RecordCount; ++slot) {
            const DrawRecord& r = archive.Slots[slot];
            if (r.Year == *year)
                real[{r.Year, r.DrawNo, r.DrawingNo}] = r;
        }
        // The loop below looks only from the file's side, so an archive drawing that the file
        // lacks would go unnoticed without this count.
        QCOMPARE(read.Drawings.size(), real.size());
        for (const ReadDrawing& drawing : read.Drawings) {
            const DrawRecord& r = drawing.Record;
            const std::tuple<int, int, int> key{r.Year, r.DrawNo, r.DrawingNo};
            // For a key the archive lacks, the map's operator[] puts in a default record, so an
            // unknown drawing fails as unequal.
            QCOMPARE(r, real[key]);
        }

        // Imported into a folder that holds the real archive but for this year, the file gives back the
        // year's records in their slots; a second import changes no byte.
        QTemporaryDir into;
        GameArchive without;
        // Records of the other years are packed one after another, so the year leaves no gap, and
        // the import has to make room for it again.
        for (int slot = 0; slot < archive.RecordCount; ++slot)
            if (archive.Slots[slot].Year != *year)
                without.Slots[without.RecordCount++] = archive.Slots[slot];
        // The import is given only a folder and file paths, so the reduced archive and the copy of
        // the result file must both be on disk before it runs.
        QVERIFY(SaveArchive(without, *game, into.path()));
        writeFile(into.path(), name, readFile(folder, name));
        const ImportSummary summary = ImportResultFiles(*game, into.path(), {into.filePath(name)});
        QVERIFY2(summary.AllTaken, qPrintable(summary.Lines.join(u'\n')));
        const QString datName = QString::fromLatin1(gameInfo(*game).FileName);
        // Comparing bytes also checks position: records of a middle year added at the end would be
        // the same drawings, but in another file.
        QVERIFY(readFile(into.path(), datName) == readFile(QDir(sampleDataFolder()), datName));
        const ImportSummary again = ImportResultFiles(*game, into.path(), {into.filePath(name)});
        QVERIFY(again.AllTaken);
        QCOMPARE(again.NewCount, 0);
        QVERIFY(readFile(into.path(), datName) == readFile(QDir(sampleDataFolder()), datName));
    }

    // The faults of the operator's published files: a New Year line, a comma before a blank, a drawing
    // with a repeated number or a number short among good ones on its line.
    void operatorFaultsCostNoGoodDrawing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("drawings"); // "draw/drawing" of each drawing read
        QTest::addColumn<QString>("rejected"); // "line: reason" of each line refused
        // The number after the dash is already the first one drawn: "НГ-8,25,30,34,36,42" is
        // drawing 1 of draw 601. Blanks part the drawings, and their place on the line gives the
        // numbers 1 to 3.
        QTest::newRow("the New Year line is draw 601")
            << "642_03.txt"
            << QString("НГ-8,25,30,34,36,42    7,12,29,37,41,42     2,18,21,22,32,35\n"
                       " 1-3,4,17,33,41,40     1,15,28,32,38,42     18,19,21,29,33,40\n")
                   .toUtf8()
            << "601/1 601/2 601/3 1/1 1/2 1/3"
            << "";
        QTest::newRow("the New Year line in Windows-1251")
            << "535_03.txt" << QByteArray("\xCD\xC3-8,25,30,34,35  7,12,29,33,34\r\n") << "601/1 601/2"
            << "";
        // The first of the seven numbers before the gap is the draw, 64; the other six are drawing
        // 1. The comma before the blanks must not count as the start of a seventh number.
        QTest::newRow("a comma before a blank")
            << "649_95.txt" << QByteArray("64,4,7,10,11,16,19,     1,11,20,30,40,49\n") << "64/1 64/2"
            << "";
        QTest::newRow("a seventh number after a comma and a blank")
            << "649_2005.txt" << QByteArray(" 15-1,2,3,4,5,6\n 16-1, 2, 3, 4, 5, 6, 7\n") << "15/1"
            << "2: 7 числа вместо 6";
        QTest::newRow("a trailing comma") << "649_95.txt" << QByteArray("64,4,7,10,11,16,19,\n") << "64/1"
                                          << "";
        // A refused drawing keeps its place in the count, so the third group is still 16/3 and
        // does not move up to 16/2.
        QTest::newRow("a repeated number among good drawings")
            << "649_2005.txt" << QByteArray(" 16-1,2,3,4,5,6   7,8,9,10,11,11   13,14,15,16,17,18\n")
            << "16/1 16/3"
            << "1: теглене 2: числото 11 се повтаря";
        // Two faults on one line make one rejected entry, with the reasons joined by a semicolon
        // in the order of the drawings.
        QTest::newRow("a number short and a repeat, one line")
            << "649_2005.txt" << QByteArray(" 16-1,2,3,4,5   7,8,9,10,11,11   13,14,15,16,17,18\n") << "16/3"
            << "1: теглене 1: 5 числа вместо 6; теглене 2: числото 11 се повтаря";
        QTest::newRow("a CSV row without its header")
            << "results.csv" << QByteArray("2026,1,1,4,10,16,27,29,34\n") << "1/1"
            << "";
    }

    void operatorFaultsCostNoGoodDrawing() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, drawings);
        QFETCH(QString, rejected);
        // A name such as results.csv gives no game, and the file is then read as 6/49.
        const ResultFile read =
            readResultFile(gameFromFileName(name).value_or(GameKind::Game649), name, bytes);
        // Refusal stands for the whole file and Rejected for single lines; a faulty line must not
        // turn into a refusal of the file.
        QVERIFY2(read.Refusal.isEmpty(), qPrintable(read.Refusal));
        QStringList keys, reasons;
        for (const ReadDrawing& drawing : read.Drawings)
            keys << QStringLiteral("%1/%2").arg(drawing.Record.DrawNo).arg(drawing.Record.DrawingNo);
        for (const RejectedLine& line : read.Rejected)
            reasons << QStringLiteral("%1: %2").arg(line.Line).arg(line.Reason);
        QCOMPARE(keys.join(u' '), drawings);
        QCOMPARE(reasons.join(u'\n'), rejected);
    }

    // The newest layout comes in every encoding and as a Word document; all read the same.
    void drawingLinesInEveryForm_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray utf8 = TwoDrawingLines.toUtf8();
        QByteArray crlf = utf8;
        crlf.replace("\n", "\r\n");
        QTest::newRow("UTF-8, LF") << "results.txt" << utf8;
        QTest::newRow("UTF-8 with a mark, CRLF") << "results.txt" << QByteArray("\xEF\xBB\xBF" + crlf);
        // The byte D2 followed by E8 is not valid UTF-8, so this text cannot pass as UTF-8. The
        // blanks, digits and punctuation are the same bytes in both encodings.
        QTest::newRow("Windows-1251, CRLF")
            << "results.txt"
            << QByteArray("\r\n" + Tirazh1251 + "   1/2018, " + Teglene1251 + " 1: 5 10 11 35 40 41\r\n" +
                          Tirazh1251 + "   1/2018, " + Teglene1251 + " 2: 3 8 15 23 25 31\r\n");
        // The name says 2021 but the lines say 2018, and the expected records are of 2018: the
        // year written in a line goes before the year of the name.
        QTest::newRow("Word document")
            << "649_2021.docx"
            << docxOf({QStringLiteral("Резултати"), QString(),
                       QStringLiteral("Тираж   1/2018, |Теглене 1: |5 10 11 35 40 41"),
                       QStringLiteral("Тираж   1/2018, Теглене 2: 3 8 15 23 25 31")});
    }

    void drawingLinesInEveryForm() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const ResultFile read = readResultFile(GameKind::Game649, name, bytes);
        QVERIFY2(read.Refusal.isEmpty(), qPrintable(read.Refusal));
        QVERIFY(read.Rejected.empty());
        QCOMPARE(recordsOf(read), TwoDrawings);
    }

    // The operator's names, and any other name that holds one year of the archive.
    void yearFromTheFileName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("year"); // 0: none
        QTest::newRow("operator, two digits, 1900s") << "/tmp/649_58.txt" << 1958;
        QTest::newRow("operator, two digits, 2000s") << "649_04.txt" << 2004;
        QTest::newRow("operator, four digits") << "535_2005.docx" << 2005;
        QTest::newRow("any name") << "/home/x/tiraji_2012.txt" << 2012;
        QTest::newRow("year first") << "2019-rezultati.csv" << 2019;
        QTest::newRow("the same year twice") << "2019_2019.txt" << 2019;
        QTest::newRow("two years") << "tiraji_2012_2013.txt" << 0;
        QTest::newRow("no year of the archive") << "tiraji_1234.txt" << 0;
        QTest::newRow("more digits than a year") << "tiraji_20120.txt" << 0;
        QTest::newRow("a folder's year is not the file's") << "/2012/tiraji.txt" << 0;
        QTest::newRow("no digits") << "tiraji.txt" << 0;
    }
    void yearFromTheFileName() {
        QFETCH(QString, name);
        QFETCH(int, year);
        // A missing year becomes 0, which is how the table marks names that hold none or more than
        // one.
        QCOMPARE(yearFromFileName(name).value_or(0), year);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestResultFiles)
#include "test_result_files.moc"
