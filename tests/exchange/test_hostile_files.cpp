// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile and damaged result files: each is refused with its reason and the archive is left byte for
// byte as it was; Word documents that merely look unusual are still read.
#include "archive/archive_files.h"
#include "exchange/docx_text.h"
#include "exchange/import_results.h"
#include "support/archive_fixture.h"
#include "support/zip_fixture.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace kavro;
using namespace kavro::test;

class TestHostileFiles : public QObject {
    Q_OBJECT

private slots:
    // Every refusal comes from the headers or from work bounded by the declared sizes, so none of these
    // takes more than a moment; the first one used to hang.
    void refusedWithReasonArchiveUntouched_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        for (const HostileFile& file : hostileWordDocuments())
            QTest::newRow(file.Name) << "649_2021.docx" << file.Bytes << file.Reason;
        for (const HostileFile& file : hostileTextFiles())
            QTest::newRow(file.Name) << "649_2005.txt" << file.Bytes << file.Reason;
    }

    void refusedWithReasonArchiveUntouched() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        QVERIFY(SaveArchive(archiveOf({record(2005, 1, 1, {1, 2, 3, 4, 5, 6})}), GameKind::Game649,
                            folder.path()));
        const QByteArray before = readFile(folder.path(), QStringLiteral("649.dat"));
        writeFile(folder.path(), name, bytes);

        const ImportSummary summary =
            ImportResultFiles(GameKind::Game649, folder.path(), {folder.filePath(name)});
        QVERIFY2(summary.Lines.contains(name + QStringLiteral(": отказан: ") + reason),
                 qPrintable(summary.Lines.join(u'\n')));
        QVERIFY(!summary.AllTaken);
        QCOMPARE(summary.NewCount, 0);
        QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")), before);
    }

    void overlongLineNamedByItsNumber() {
        const ResultFile read =
            readResultFile(GameKind::Game649, QStringLiteral("649_2005.txt"),
                           "1-1,2,3,4,5,6\n2-" + QByteArray("7,").repeated(600) + "\n3-7,8,9,10,11,12\n");
        QCOMPARE(read.Drawings.size(), std::size_t(2));
        QCOMPARE(read.Rejected.size(), std::size_t(1));
        QCOMPARE(read.Rejected[0].Line, 2);
        QCOMPARE(read.Rejected[0].Reason, QStringLiteral("редът е по-дълъг от 1000 знака"));
    }

    // Documents within the limits, stored or deflated, in UTF-8 or UTF-16, with markup that only a
    // careless scan would miscount.
    void unusualButSoundDocumentsAreRead_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("paragraphs");
        const QByteArray body = wordXml(TwoResultParagraphs);
        QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        const QByteArray wide =
            utf16(QString::fromUtf8(body).replace(QStringLiteral("UTF-8"), QStringLiteral("UTF-16")));
        QTest::newRow("stored") << zipOf(storedPart(body)) << 2;
        QTest::newRow("UTF-16") << zipOf(deflatedPart(wide)) << 2;
        QTest::newRow("bytes after the archive") << zipOf(deflatedPart(body)) + QByteArray(100, '\0') << 2;
        QTest::newRow("markup in comments, CDATA and values")
            << zipOf(deflatedPart(wordXml("<!-- <!DOCTYPE x> <a> --><?pi <b>?>" +
                                          QByteArray("<w:p><w:r><w:t x=\"a=b>c\" y='z/>'>"
                                                     "<![CDATA[<!ENTITY]]></w:t></w:r></w:p>") +
                                          TwoResultParagraphs)))
            << 3;
        QTest::newRow("nesting at the limit")
            << zipOf(deflatedPart(wordXml(nested(DeepestXmlNestingInBody)))) << 0;
    }

    void unusualButSoundDocumentsAreRead() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, paragraphs);
        const DocxText document = readDocxParagraphs(bytes);
        QVERIFY2(document.Error.isEmpty(), qPrintable(document.Error));
        QCOMPARE(document.Paragraphs.size(), paragraphs);
        if (paragraphs > 0)
            QCOMPARE(document.Paragraphs.last(), QStringLiteral("2-7,8,9,10,11,12"));
    }

private:
    // w:document and w:body take two of the levels.
    static constexpr int DeepestXmlNestingInBody = 256 - 2;
};

QTEST_GUILESS_MAIN(TestHostileFiles)
#include "test_hostile_files.moc"
