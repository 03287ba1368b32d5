// SPDX-License-Identifier: GPL-3.0-or-later
// How the update stops, against a local server on 127.0.0.1: on answers that are not results, at the
// limits of an answer and of a game's requests, without a connection or TLS, and on a full disk.
#include "support/update_site.h"
#include "support/zip_fixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>

using namespace kavro;
using namespace kavro::test;

namespace {

// Numbers one a line, from a simple generator: text that packs only a few times smaller.
QByteArray scatteredNumbers(int lines) {
    // The seed is fixed, so each run gives the same bytes. quint32 arithmetic wraps modulo 2^32,
    // and the shift drops the lowest bit, which merely alternates in such a generator. The first
    // step gives x = 1103527590, halved 551763795, modulo 50 the line "45". A line takes two or
    // three bytes, so 40000 lines are at least 80000 bytes, above the 65536 that
    // answersThatAreNotResults allows.
    QByteArray text;
    quint32 x = 1;
    for (int i = 0; i < lines; ++i) {
        x = x * 1103515245u + 12345u;
        text += QByteArray::number((x >> 1) % 50) + '\n';
    }
    return text;
}

// The peak resident size of this process since `resetPeakMemory`, and the size now, in MB.
qint64 memoryFigure(const char* name) {
    // `name` is the label with its colon, such as "VmHWM:". What follows it is trimmed, cut at the
    // space before "kB" and divided by 1024, so 204800 kB gives 200, with fractions dropped. An
    // unreadable file or an absent label gives -1.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(qsizetype(qstrlen(name))).trimmed().split(' ').value(0).toLongLong() / 1024;
    }
    return -1;
}

bool resetPeakMemory() {
    // Writing 5 to clear_refs makes Linux set the peak resident size, VmHWM, back to the present
    // size. The byte leaves QFile's buffer at the latest when `clear` closes on return, before the
    // caller starts what it measures.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

} // namespace

// Tests share no state: each makes the servers, folders and fetcher it needs. A slot ending in
// _data fills the table for the slot of the same name, which runs once for each row; the column
// names and types there must match the QFETCH lines. Most tests compare 649.dat byte for byte
// before and after, so even a rewrite that altered a single record would show.
class TestUpdateFailures : public QObject {
    Q_OBJECT

private slots:
    // Any answer that is not results stops the game's update, names the address and stores nothing.
    void answersThatAreNotResults_data() {
        // `path` is the page of the working site that gets replaced by `answer`. `expected` is
        // what follows the site's address in the stop line, and it may break off early because the
        // line is matched by its beginning. `notResults` is true where the answer arrived whole
        // but held the wrong content, and false where status, time, size, packing or redirect
        // ended it.
        QTest::addColumn<QString>("path");
        QTest::addColumn<HttpAnswer>("answer");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("notResults");
        // 102400 bytes against the 65536 allowed, served once with its length announced and once
        // without, so that both ways of noticing the excess are exercised.
        const QByteArray large(100 * 1024, '1');
        QTest::newRow("a bot check for a file") << "/files/649_2025.docx" << HttpAnswer{200, BotCheck}
                                                << "/files/649_2025.docx е уеб страница" << true;
        QTest::newRow("a login page for the statistics")
            << "/statistika/6x49" << HttpAnswer{200, BotCheck} << "/statistika/6x49 не е страница с годишните"
            << true;
        QTest::newRow("a bot check for the latest draw") << "/results/6x49" << HttpAnswer{200, BotCheck}
                                                         << "/results/6x49 не е страница с резултати" << true;
        // The page is a well-formed results page, but of draw 8 where 7 was asked for, so the draw
        // shown has to be compared with the draw requested.
        QTest::newRow("another draw's page")
            << "/results/6x49/2026-7" << HttpAnswer{200, resultsHtml(2026, 8)}
            << "/results/6x49/2026-7 не е страница с резултатите от тираж 7/2026" << true;
        // The bytes begin with the signature of a zip file. The escape \x04 ends before the "g",
        // which is no hexadecimal digit; a letter from a to f there would become part of it.
        QTest::newRow("a file that is no results")
            << "/files/649_2024.txt" << HttpAnswer{200, "PK\x03\x04garbage", "application/zip"}
            << "/files/649_2024.txt не е файл с резултати" << true;
        QTest::newRow("404") << "/files/649_2024.txt" << HttpAnswer{404, BotCheck}
                             << "/files/649_2024.txt: сайтът отговори с 404" << false;
        QTest::newRow("no answer in time")
            << "/results/6x49" << silentAnswer() << "/results/6x49: няма отговор за 0,3 с" << false;
        QTest::newRow("oversized, by its length")
            << "/files/649_2023.txt" << HttpAnswer{200, large, "text/plain"}
            << "/files/649_2023.txt: отговорът е по-голям от" << false;
        QTest::newRow("oversized, as it comes") << "/files/649_2023.txt" << answerWithoutLength(large)
                                                << "/files/649_2023.txt: отговорът е по-голям от" << false;
        // Zeros pack about a thousandfold, so the 4 MB travel as a few kilobytes and pass the
        // limit on the transfer; it is the unpacked size, 64 times the limit, that must stop it.
        // The limit of 64 KB is 0.0625 MB, shown as 0,1.
        QTest::newRow("packed, unpacking far beyond the limit")
            << "/files/649_2023.txt" << packedAnswer(gzipped(QByteArray(4 * 1024 * 1024, '\0')))
            << "/files/649_2023.txt: отговорът се разархивира до повече от 0,1 MB" << false;
        // Unlike the zeros, this passes the limit by less than a factor of two and at a modest
        // packing ratio, so a check on the ratio alone would miss it.
        QTest::newRow("packed, unpacking beyond the limit")
            << "/files/649_2023.txt" << packedAnswer(gzipped(scatteredNumbers(40000)))
            << "/files/649_2023.txt: отговорът се разархивира до повече от 0,1 MB" << false;
        QTest::newRow("packed, damaged")
            << "/files/649_2023.txt" << packedAnswer("\x1f\x8b no gzip after all")
            << "/files/649_2023.txt: отговорът е повреден и не може да се разархивира" << false;
        QTest::newRow("a redirect loop")
            << "/files/649_2024.txt" << redirectTo("/files/649_2024.txt")
            << "/files/649_2024.txt: сайтът пренасочва в кръг, обратно към " << false;
        // The three rows that follow leave the site by host name, by port and by scheme. Nothing
        // has to listen at the targets, because the redirect is to be refused before it is
        // followed.
        QTest::newRow("a redirect to another host")
            << "/files/649_2024.txt" << redirectTo("http://localhost:1/files/649_2024.txt")
            << "/files/649_2024.txt: пренасочване към друг адрес" << false;
        QTest::newRow("a redirect to another port")
            << "/files/649_2024.txt" << redirectTo("http://127.0.0.1:1/files/649_2024.txt")
            << "/files/649_2024.txt: пренасочване към друг адрес" << false;
        QTest::newRow("a redirect to https")
            << "/files/649_2024.txt" << redirectTo("https://127.0.0.1/files/649_2024.txt")
            << "/files/649_2024.txt: пренасочване към друг адрес" << false;
    }

    void answersThatAreNotResults() {
        QFETCH(QString, path);
        QFETCH(HttpAnswer, answer);
        QFETCH(QString, expected);
        QFETCH(bool, notResults);
        LocalHttpServer server;
        serveSite(server);
        // Set after serveSite, so it takes the place of the working answer while the rest of the
        // site stays good.
        server.set(path, answer);
        QTemporaryDir folder;
        writeHeldArchive(folder.path());
        const QByteArray before = readFile(folder.path(), QStringLiteral("649.dat"));

        // The run is not a dry one, so an unchanged archive shows that the stop prevented the
        // store. The limits are 300 ms, which the silent answer reports as 0,3 с, and 64 KB for
        // one answer.
        const UpdateOutcome outcome = update(server.url(), folder.path(), false, {300, 64 * 1024});
        const QStringList lines = updateLines(outcome);
        QVERIFY(!outcome.succeeded());
        QCOMPARE(outcome.Games.size(), std::size_t(1));
        const GameUpdate& game = outcome.Games[0];
        QVERIFY(game.Stopped);
        QCOMPARE(game.NotResults, notResults);
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [&](const QString& line) {
                                 return line.startsWith(QStringLiteral("Спряно, нищо не е записано: ") +
                                                        server.url().toString() + expected);
                             }),
                 qPrintable(lines.join(u'\n')));
        // The address of the statistics page is filled in even for a game that stopped.
        QCOMPARE(game.StatisticsPage, server.url().resolved(QUrl(QStringLiteral("/statistika/6x49"))));
        QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")), before);
    }

    // Only the encodings the fetcher unpacks itself are asked for: no brotli, no zstd.
    void asksOnlyForEncodingsItUnpacks() {
        LocalHttpServer server;
        serveSite(server);
        QTemporaryDir folder;
        writeHeldArchive(folder.path());
        QVERIFY(update(server.url(), folder.path(), true).succeeded());
        const QList<QByteArray> heads = server.requestHeads();
        QVERIFY(!heads.isEmpty());
        // Header names may come in any case, hence toLower. The line breaks at both ends make this
        // a match of the whole header line, so "gzip, deflate, br" would fail.
        for (const QByteArray& head : heads)
            QVERIFY2(head.toLower().contains("\r\naccept-encoding: gzip, deflate\r\n"), head.constData());
    }

    // A TLS failure is named in Bulgarian: https to a server that answers in plain HTTP at once.
    void tlsFailureIsNamed() {
        QTcpServer plain;
        QVERIFY(plain.listen(QHostAddress::LocalHost, 0));
        // One signal may stand for several waiting connections, so the loop takes them until none
        // is left. The reply goes out without reading the request, so the client finds plain text
        // where the TLS handshake should be; disconnectFromHost closes after the written bytes are
        // sent.
        connect(&plain, &QTcpServer::newConnection, &plain, [&plain] {
            while (QTcpSocket* socket = plain.nextPendingConnection()) {
                socket->write("HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
            }
        });
        QTemporaryDir folder;
        writeHeldArchive(folder.path());
        const QString site = QStringLiteral("https://127.0.0.1:%1").arg(plain.serverPort());
        const UpdateOutcome outcome = update(QUrl(site), folder.path(), false, {5000, 64 * 1024});
        const QStringList lines = updateLines(outcome);
        QVERIFY(!outcome.succeeded());
        QVERIFY2(
            hasLine(lines, QStringLiteral("Спряно, нищо не е записано: ") + site +
                               QStringLiteral("/statistika/6x49: защитената връзка (TLS) със сайта 127.0.0.1 "
                                              "не може да бъде установена")),
            qPrintable(lines.join(u'\n')));
    }

    // An answer with no end is dropped at its limit: the site gets to send little more than that, and
    // the program does not grow.
    void answerWithoutEnd() {
        LocalHttpServer server;
        server.set(QStringLiteral("/endless"), endlessAnswer(qint64(1) << 30));
        PageFetcher fetcher({20000, 1024 * 1024});
        // The order matters: take the present size, reset the peak, fetch, then read the peak.
        // Without the reset the peak could come from an earlier test.
        const qint64 before = memoryFigure("VmRSS:");
        QVERIFY(resetPeakMemory());
        const Fetched fetched = fetcher.fetch(server.url().resolved(QUrl(QStringLiteral("/endless"))));
        const qint64 peak = memoryFigure("VmHWM:");
        QVERIFY(fetched.Error.endsWith(QStringLiteral("/endless: отговорът е по-голям от 1 MB")));
        QVERIFY(fetched.Body.isEmpty());
        // The bound is 32 times the fetcher's limit, leaving room for what the server had already
        // handed to socket buffers when the connection was dropped.
        QVERIFY2(server.streamed() < 32 * 1024 * 1024, qPrintable(QString::number(server.streamed())));
        QVERIFY2(peak - before < 100, qPrintable(QStringLiteral("%1 MB, then %2 MB").arg(before).arg(peak)));
    }

    // A game's update asks for so many answers of so many bytes in all, and stops with nothing stored
    // when it would need more.
    void budgets_data() {
        QTest::addColumn<int>("requests");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("expected");
        // Each row makes one budget tight and leaves the other wide, so the stop can be put down
        // to the one it names.
        QTest::newRow("requests") << 10 << qint64(64 * 1024 * 1024)
                                  << ": не е поискан: обновяването на играта стигна границата от 10 "
                                     "заявки към сайта";
        QTest::newRow("bytes") << 200 << qint64(128 * 1024)
                               << ": обновяването на играта стигна границата от 0,1 MB от сайта";
    }

    void budgets() {
        QFETCH(int, requests);
        QFETCH(qint64, bytes);
        QFETCH(QString, expected);
        LocalHttpServer server;
        serveSite(server);
        // An HTML comment adds 40 KB without changing the results on the page. One padded page
        // stays below the 64 KB for a single answer, but four make 160 KB and pass the 128 KB of
        // the "bytes" row.
        const QByteArray padding = "<!--" + QByteArray(40 * 1024, '-') + "-->";
        server.set(QStringLiteral("/results/6x49"), {200, resultsHtml(2026, LatestDraw) + padding});
        for (int draw = 1; draw < LatestDraw; ++draw)
            server.set(QStringLiteral("/results/6x49/2026-%1").arg(draw),
                       {200, resultsHtml(2026, draw) + padding});
        QTemporaryDir folder;
        writeHeldArchive(folder.path());
        const QByteArray before = readFile(folder.path(), QStringLiteral("649.dat"));

        // The limits are, in order, milliseconds for an answer, bytes for an answer, bytes for a
        // game and requests for a game.
        const UpdateOutcome outcome =
            update(server.url(), folder.path(), false, {5000, 64 * 1024, bytes, requests});
        const QStringList lines = updateLines(outcome);
        QVERIFY(!outcome.succeeded());
        QVERIFY(outcome.Games.at(0).Stopped);
        // Beginning and end are matched separately, since the address between them depends on
        // which request met the limit.
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [&](const QString& line) {
                                 return line.startsWith(QStringLiteral("Спряно, нищо не е записано: ")) &&
                                        line.endsWith(expected);
                             }),
                 qPrintable(lines.join(u'\n')));
        QVERIFY(server.requested().size() <= requests);
        QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")), before);
    }

    // The budget is each game's: two games that each keep within it are both updated.
    void eachGameHasItsBudget() {
        LocalHttpServer server;
        serveSite(server); // 30 requests from the archive held
        serveSmallSite(server, QStringLiteral("6x42"), QStringLiteral("642_2026.txt"),
                       "Тираж 1/2026, Теглене 1: 1 2 3 4 5 6\n", QStringLiteral("Тираж 2 - 05.01.2026"),
                       {7, 8, 9, 10, 11, 12});
        QTemporaryDir folder;
        writeHeldArchive(folder.path());
        // The allowance is exactly the 30 requests that 6/49 uses. Both games share this fetcher,
        // so 6/42 can be read only if the count starts again for it.
        PageFetcher fetcher({5000, 64 * 1024, 64 * 1024 * 1024, 30});
        UpdateOptions options;
        options.Source = server.url();
        const UpdateOutcome outcome =
            UpdateResults({GameKind::Game649, GameKind::Game642}, folder.path(), fetcher, options);
        QVERIFY2(outcome.succeeded(), qPrintable(updateLines(outcome).join(u'\n')));
        // Draw 1 comes from the yearly file and draw 2 from the latest results page.
        QCOMPARE(outcome.Games.at(1).NewCount, 2);
    }

    // Nothing listening: one line, no game updated.
    void noConnection() {
        QTemporaryDir folder;
        writeHeldArchive(folder.path());
        const UpdateOutcome outcome =
            update(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedLocalPort())), folder.path());
        QVERIFY(!outcome.succeeded());
        QVERIFY(outcome.Games.empty());
        QVERIFY(outcome.NoConnection.startsWith(QStringLiteral("Няма връзка със сайта: ")));
        QVERIFY2(outcome.NoConnection.endsWith(QStringLiteral(": сайтът 127.0.0.1 отказа връзката")),
                 qPrintable(outcome.NoConnection));
        QCOMPARE(updateLines(outcome).size(), 1);
    }

    // A save that fails for want of space says so, and says nothing of new drawings it did not keep.
    void fullDiskStoresNothingAndSaysWhy() {
        QTemporaryDir folder;
        const QByteArray mountPoint = QFile::encodeName(folder.path());
        // Mounting needs privileges, so the test is skipped where they are lacking. The mount
        // comes before the archive is written, because it covers whatever the folder held.
        if (mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=128k") != 0)
            QSKIP("no small file system can be mounted here");
        const QByteArray before = imageOf(
            {{0, record(2023, 1, 1, numbersOf(2023, 1, 1))}, {1, record(2023, 2, 1, numbersOf(2023, 2, 1))}},
            2 * DrawRecordSize);
        writeFile(folder.path(), QStringLiteral("649.dat"), before);
        LocalHttpServer server;
        serveSite(server);
        const UpdateOutcome outcome = update(server.url(), folder.path());
        const QStringList lines = updateLines(outcome);
        // Read while the small file system is still mounted; afterwards the folder shows what lay
        // beneath. The unmounting comes before the checks because a failed QVERIFY returns at
        // once, which would leave the mount in place and keep the temporary folder from being
        // removed.
        const QByteArray after = readFile(folder.path(), QStringLiteral("649.dat"));
        umount(mountPoint.constData());
        QVERIFY(!outcome.succeeded());
        QVERIFY2(lines.filter(QStringLiteral("Нищо не е записано: "))
                         .filter(QStringLiteral("дискът е пълен"))
                         .size() == 1,
                 qPrintable(lines.join(u'\n')));
        QVERIFY2(lines.filter(QStringLiteral("нови тегления")).isEmpty(), qPrintable(lines.join(u'\n')));
        QCOMPARE(after, before);
    }
};

QTEST_GUILESS_MAIN(TestUpdateFailures)
#include "test_update_failures.moc"
