// SPDX-License-Identifier: GPL-3.0-or-later
// The update from the operator's site, against pages and files served by a local server on 127.0.0.1:
// what it fetches and what it stores, past holes, years of an earlier edition and another program's stores.
#include "support/operator_files.h"
#include "support/update_site.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kavro;
using namespace kavro::test;

namespace {

// A file name that tells neither game nor year; what is left to go by is the upload date in the
// path, the link's text and the file's content.
const QString Hex = QStringLiteral("0123456789abcdef0123456789abcdef");

// 5/35's site: the yearly file of 2022 as the operator numbers it, 2023 as an old-layout file uploaded
// in January 2024 under a link that names no year, 2024 as "Тираж" lines uploaded in March 2025, and
// 2026 by two-drawing result pages up to draw 5. `reversed` lists the links the other way round.
void serveFiveThirtyFive(LocalHttpServer& server, const GameArchive& published, bool reversed) {
    // Each entry is the link's text and its address. Only the first text names a year. The second
    // file's lines name none either, so its year has to be worked out from the upload in January
    // 2024, while the third file states 2024 in its lines although it was uploaded in 2025.
    QList<std::pair<QString, QString>> links = {{"2022", "/content/files/stats-tiraji/535_2022.txt"},
                                                {"Тегления", "/content/files/2024/01/10/" + Hex + ".txt"},
                                                {"Резултати", "/content/files/2025/03/02/" + Hex + ".txt"}};
    if (reversed)
        std::reverse(links.begin(), links.end());
    QString page = QStringLiteral("<html><body><ul>");
    for (const auto& [text, href] : links)
        page += QStringLiteral("<li><a href=\"%1\">%2</a></li>").arg(href, text);
    server.set(QStringLiteral("/statistika/5x35"),
               {200, (page + QStringLiteral("</ul></body></html>")).toUtf8()});
    // Made from the published archive, so the numbers of 2022 agree with those in the test's old
    // archive and only the numbering differs.
    server.set(QStringLiteral("/content/files/stats-tiraji/535_2022.txt"),
               {200, operatorYearFile(GameKind::Game535, published, 2022), "text/plain"});
    QString y2023, y2024;
    for (int draw = 1; draw <= 3; ++draw) {
        // Both drawings share one line, with a space between them: draw 1 of 2023 gives
        // "1,3,4,5,6,8 14,15,16,17,19".
        y2023 += QStringLiteral("%1,%2 %3\n")
                     .arg(draw)
                     .arg(numbersText(numbersOf(2023, draw, 1), 5, ","),
                          numbersText(numbersOf(2023, draw, 2), 5, ","));
        // Here each drawing has a line of its own, so the three draws make six lines.
        for (int drawing = 1; drawing <= 2; ++drawing)
            y2024 += QStringLiteral("Тираж %1/2024, Теглене %2: %3\n")
                         .arg(draw)
                         .arg(drawing)
                         .arg(numbersText(numbersOf(2024, draw, drawing), 5, " "));
    }
    server.set("/content/files/2024/01/10/" + Hex + ".txt", {200, y2023.toUtf8(), "text/plain"});
    server.set("/content/files/2025/03/02/" + Hex + ".txt", {200, y2024.toUtf8(), "text/plain"});
    // Draw 5 is the latest, and so few draws leave none out of reach: the pages bring 5 draws of 2
    // drawings, 10 in all.
    server.set(QStringLiteral("/results/5x35"), {200, resultsHtml(2026, 5, 2, 5)});
    for (int draw = 1; draw < 5; ++draw)
        server.set(QStringLiteral("/results/5x35/2026-%1").arg(draw), {200, resultsHtml(2026, draw, 2, 5)});
}

} // namespace

class TestUpdate : public QObject {
    Q_OBJECT

private slots:
    // From the year held on: yearly files, then the draws one by one; a dry run stores nothing, a second
    // run finds nothing new.
    void updateBringsTheMissingDrawings() {
        LocalHttpServer server;
        serveSite(server);
        QTemporaryDir folder;
        writeHeldArchive(folder.path());
        // The file's bytes are kept, not its records, so that even a rewrite with the same
        // drawings but different bytes would be noticed.
        const QByteArray before = readFile(folder.path(), QStringLiteral("649.dat"));

        UpdateOutcome outcome = update(server.url(), folder.path(), true);
        QVERIFY2(outcome.succeeded(), qPrintable(updateLines(outcome).join(u'\n')));
        QVERIFY(updateLines(outcome).contains(QStringLiteral("Пробно четене: нищо не е записано")));
        QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")), before);

        outcome = update(server.url(), folder.path());
        const QStringList lines = updateLines(outcome);
        QVERIFY2(outcome.succeeded(), qPrintable(lines.join(u'\n')));
        // One draw left in 2023, three each in 2024 and 2025, and draws 5 to 30 of 2026, which are
        // 26: together 33.
        QCOMPARE(outcome.Games.at(0).NewCount, 1 + 3 + 3 + (LatestDraw - 4));
        QVERIFY2(lines.contains(QStringLiteral("6/49: нови тегления: 33 (2023: тиражи 3; 2024: тиражи 1–3; "
                                               "2025: тиражи 1–3; 2026: тиражи 5–30)")),
                 qPrintable(lines.join(u'\n')));
        QVERIFY(
            lines.contains(QStringLiteral("Не могат да бъдат получени тиражи 1–4 от 2026: сайтът дава "
                                          "поотделно само последните 26 тиража, а годишният файл още не ги "
                                          "съдържа")));
        QCOMPARE(lines.last(), QStringLiteral("Последното теглене в архива: тираж 30/2026, теглене 1"));

        // Every drawing in time order, with the numbers the site gave.
        const GameArchive archive = loadArchive(folder.path());
        // Holds the whole archive, not just the news: the two draws held before and the 33 new
        // ones, 35 records in the order the slots should have.
        std::vector<DrawRecord> expected;
        for (int draw = 1; draw <= 3; ++draw)
            expected.push_back(record(2023, quint16(draw), 1, numbersOf(2023, draw, 1)));
        for (int year : {2024, 2025})
            for (int draw = 1; draw <= 3; ++draw)
                expected.push_back(record(quint16(year), quint16(draw), 1, numbersOf(year, draw, 1)));
        for (int draw = 5; draw <= LatestDraw; ++draw)
            expected.push_back(record(2026, quint16(draw), 1, numbersOf(2026, draw, 1)));
        QCOMPARE(archive.RecordCount, quint16(expected.size()));
        // std::equal reads as many slots as `expected` has and would not notice further records,
        // so the count is compared first.
        QVERIFY(std::equal(expected.begin(), expected.end(), archive.Slots.begin()));

        // Years before the last one held, and draws the site does not offer, were not asked for.
        const QStringList asked = server.requested();
        // The server's list covers the dry run and the real one, so neither may have asked for
        // these addresses.
        QVERIFY(!asked.contains(QStringLiteral("/files/649_2022.txt")));
        QVERIFY(!asked.contains(QStringLiteral("/files/649_next.txt"))); // a year to come
        QVERIFY(!asked.contains(QStringLiteral("/results/6x49/2026-4")));
        QVERIFY(asked.contains(QStringLiteral("/results/6x49/2026-5")));

        const QByteArray updated = readFile(folder.path(), QStringLiteral("649.dat"));
        // The archive now ends at the site's latest draw. The update has to recognise this and
        // leave the file as it is, byte for byte.
        outcome = update(server.url(), folder.path());
        QVERIFY(outcome.succeeded());
        QVERIFY(updateLines(outcome).contains(QStringLiteral("6/49: няма нови тегления")));
        QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")), updated);
    }

    // A folder of the previous edition, 2022 one draw too high: the 5/35 update leaves every held record
    // as it is, names the drawings of 2022's yearly file that it holds under other draws and the way to
    // the operator's numbers, and appends 2023, 2024 and the pages of 2026; a second run changes nothing.
    // The same bytes whatever the order of the links.
    void fiveThirtyFiveUpdateAppendsAndNeverRenumbers() {
        const QString real = sampleDataFolder();
        if (real.isEmpty())
            QSKIP("no real archives beside the project (../shared/data)");
        GameArchive published;
        LoadArchive(published, GameKind::Game535, QDir(real));
        RecountRecords(published);
        const std::vector<DrawRecord> held = previousEdition(GameKind::Game535, published, false);
        QCOMPARE(held.back().Year, quint16(2022));
        std::vector<DrawRecord> expected = held;
        for (int year : {2023, 2024})
            for (int draw = 1; draw <= 3; ++draw)
                for (int drawing = 1; drawing <= 2; ++drawing)
                    expected.push_back(record(quint16(year), quint16(draw), quint16(drawing),
                                              numbersOf(year, draw, drawing)));
        for (int draw = 1; draw <= 5; ++draw)
            for (int drawing = 1; drawing <= 2; ++drawing)
                expected.push_back(
                    record(2026, quint16(draw), quint16(drawing), numbersOf(2026, draw, drawing)));
        for (std::size_t i = held.size(); i < expected.size(); ++i)
            expected[i].Numbers[5] = 0;

        QByteArray first;
        for (bool reversed : {false, true}) {
            LocalHttpServer server;
            serveFiveThirtyFive(server, published, reversed);
            QTemporaryDir folder;
            QVERIFY(SaveArchive(archiveOf(held), GameKind::Game535, folder.path()));
            UpdateOutcome outcome = update(server.url(), folder.path(), false, {}, GameKind::Game535);
            QStringList lines = updateLines(outcome);
            QVERIFY2(!outcome.succeeded(), qPrintable(lines.join(u'\n')));
            QVERIFY2(hasLine(lines, QStringLiteral(
                                        "  ред 1: тираж 0/2022, теглене 1 вече е в архива като тираж 1/2022, "
                                        "теглене 1")),
                     qPrintable(lines.join(u'\n')));
            QVERIFY2(
                hasLine(lines, QStringLiteral("  годината 2022 в архива е номерирана от по-старо издание на "
                                              "програмата: kavro-cli init")),
                qPrintable(lines.join(u'\n')));
            QVERIFY(!lines.join(u'\n').contains(QStringLiteral("реномер")));
            QVERIFY2(
                lines.contains(QStringLiteral("5/35: нови тегления: 22 (2023: тиражи 1–3; 2024: тиражи 1–3; "
                                              "2026: тиражи 1–5)")),
                qPrintable(lines.join(u'\n')));
            GameArchive archive;
            LoadArchive(archive, GameKind::Game535, folder.path());
            RecountRecords(archive);
            QCOMPARE(int(archive.RecordCount), int(expected.size()));
            const auto differs = std::mismatch(expected.begin(), expected.end(), archive.Slots.begin());
            QVERIFY2(differs.first == expected.end(),
                     qPrintable(QStringLiteral("slot %1: %2/%3/%4 against %5/%6/%7")
                                    .arg(differs.first - expected.begin())
                                    .arg(differs.second->Year)
                                    .arg(differs.second->DrawNo)
                                    .arg(differs.second->DrawingNo)
                                    .arg(differs.first->Year)
                                    .arg(differs.first->DrawNo)
                                    .arg(differs.first->DrawingNo)));

            const QByteArray updated = readFile(folder.path(), QStringLiteral("535.dat"));
            outcome = update(server.url(), folder.path(), false, {}, GameKind::Game535);
            lines = updateLines(outcome);
            QVERIFY2(outcome.succeeded(), qPrintable(lines.join(u'\n'))); // from 2026 on, all present
            QVERIFY(lines.contains(QStringLiteral("5/35: няма нови тегления")));
            QCOMPARE(readFile(folder.path(), QStringLiteral("535.dat")), updated);
            if (first.isEmpty())
                first = updated;
            QCOMPARE(updated, first);
        }
    }

    // Every draw of the year the site offers and the archive lacks is asked for, holes included; a held
    // draw after the site's latest is named and does not stop the update; the latest page showing a held
    // draw with other numbers is a conflict: listed, nothing overwritten, and the update has not
    // succeeded.
    void holesDoubtfulDrawsAndADisagreeingPage() {
        LocalHttpServer server;
        serveSite(server);
        QTemporaryDir folder;
        std::vector<DrawRecord> held;
        for (int draw = 5; draw < LatestDraw; ++draw)
            if (draw != 20 && draw != 25)
                held.push_back(record(2026, quint16(draw), 1, numbersOf(2026, draw, 1)));
        held.push_back(record(2026, LatestDraw, 1, {1, 2, 3, 4, 5, 6}));
        held.push_back(record(2026, 300, 1, {7, 8, 9, 10, 11, 12}));
        QVERIFY(SaveArchive(archiveOf(held), GameKind::Game649, folder.path()));
        writeKnownPrizes(folder.path(), held);

        const UpdateOutcome outcome = update(server.url(), folder.path());
        const QStringList lines = updateLines(outcome);
        QVERIFY(!outcome.succeeded());
        QVERIFY2(lines.contains(QStringLiteral("тираж 300/2026 е след последния тираж на сайта, 30/2026")),
                 qPrintable(lines.join(u'\n')));
        QVERIFY(lines.contains(QStringLiteral("6/49: нови тегления: 2 (2026: тиражи 20, 25)")));
        QVERIFY(hasLine(lines, QStringLiteral("  ред 30: тираж 30/2026, теглене 1 е в архива с други числа: "
                                              "1,2,3,4,5,6")));
        QVERIFY(lines.contains(QStringLiteral("6/49: прочетени са 3 тегления, а в архива са 2 от тях")));
        const QStringList asked = server.requested();
        QVERIFY(asked.contains(QStringLiteral("/results/6x49/2026-20")));
        QVERIFY(asked.contains(QStringLiteral("/results/6x49/2026-25")));
        QVERIFY(!asked.contains(QStringLiteral("/results/6x49/2026-21")));
        const GameArchive archive = loadArchive(folder.path());
        QCOMPARE(int(archive.RecordCount), int(held.size()) + 2);
        const auto thirty = std::find_if(archive.Slots.begin(), archive.Slots.end(),
                                         [](const DrawRecord& r) { return r.DrawNo == LatestDraw; });
        QCOMPARE(thirty->Numbers, (std::array<quint16, 6>{1, 2, 3, 4, 5, 6}));
    }

    // A results page "Тираж 1" with the numbers of a held later draw: named, nothing stored or renamed,
    // and the update has not succeeded.
    void aPageNeverRenamesAHeldDrawing() {
        LocalHttpServer server;
        serveSite(server);
        server.set(QStringLiteral("/results/6x49"),
                   {200, resultsPage(2026, 1, {ballsOf(numbersOf(2026, LatestDraw - 1, 1))})});
        QTemporaryDir folder;
        std::vector<DrawRecord> held;
        for (int draw = 5; draw < LatestDraw; ++draw)
            held.push_back(record(2026, quint16(draw), 1, numbersOf(2026, draw, 1)));
        QVERIFY(SaveArchive(archiveOf(held), GameKind::Game649, folder.path()));
        const QByteArray before = readFile(folder.path(), QStringLiteral("649.dat"));

        const UpdateOutcome outcome = update(server.url(), folder.path());
        const QStringList lines = updateLines(outcome);
        QVERIFY(!outcome.succeeded());
        QVERIFY2(hasLine(lines,
                         QStringLiteral("  ред 1: тираж 1/2026, теглене 1 вече е в архива като тираж %1/2026")
                             .arg(LatestDraw - 1)),
                 qPrintable(lines.join(u'\n')));
        QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")), before);
    }

    // A year that starts at draw 0: the site lists it among its latest draws, and the update asks for it.
    void drawZeroWhereTheSiteListsIt() {
        LocalHttpServer server;
        serveSite(server);
        server.set(QStringLiteral("/results/6x49"), {200, resultsHtml(2026, 3)});
        server.set(QStringLiteral("/results/6x49/2026-0"), {200, resultsHtml(2026, 0)});
        QTemporaryDir folder;
        const std::vector<DrawRecord> held = {record(2026, 1, 1, numbersOf(2026, 1, 1)),
                                              record(2026, 2, 1, numbersOf(2026, 2, 1))};
        QVERIFY(SaveArchive(archiveOf(held), GameKind::Game649, folder.path()));
        const UpdateOutcome outcome = update(server.url(), folder.path());
        const QStringList lines = updateLines(outcome);
        QVERIFY2(outcome.succeeded(), qPrintable(lines.join(u'\n')));
        QVERIFY2(lines.contains(QStringLiteral("6/49: нови тегления: 2 (2026: тиражи 0, 3)")),
                 qPrintable(lines.join(u'\n')));
        QVERIFY(server.requested().contains(QStringLiteral("/results/6x49/2026-0")));
    }

    // Another program stores draw 25 with other numbers while the update fetches: the update keeps the
    // other program's record, stores the rest, and says that it kept fewer drawings than it read.
    void aStoreDuringTheUpdate() {
        LocalHttpServer server;
        serveSite(server);
        QTemporaryDir folder;
        std::vector<DrawRecord> held;
        for (int draw = 5; draw <= 23; ++draw)
            held.push_back(record(2026, quint16(draw), 1, numbersOf(2026, draw, 1)));
        QVERIFY(SaveArchive(archiveOf(held), GameKind::Game649, folder.path()));
        writeKnownPrizes(folder.path(), held);
        bool stored = false;
        const UpdateOutcome outcome =
            update(server.url(), folder.path(), false, {}, GameKind::Game649, [&](const QString& what) {
                if (stored || !what.endsWith(QStringLiteral("/results/6x49/2026-27")))
                    return;
                stored = SaveArchiveChange(GameKind::Game649, folder.path(), [](GameArchive& archive) {
                             archive.Slots[archive.RecordCount] = record(2026, 25, 1, {1, 2, 3, 4, 5, 6});
                             RecountRecords(archive);
                             return QString();
                         }).Saved;
            });
        QVERIFY(stored);
        const QStringList lines = updateLines(outcome);
        QVERIFY(!outcome.succeeded());
        QVERIFY2(lines.contains(QStringLiteral("6/49: прочетени са 7 тегления, а в архива са 6 от тях")),
                 qPrintable(lines.join(u'\n')));
        QVERIFY(lines.contains(QStringLiteral("6/49: нови тегления: 6 (2026: тиражи 24, 26–30)")));
        const GameArchive archive = loadArchive(folder.path());
        QCOMPARE(int(archive.RecordCount), int(held.size()) + 7);
        QVERIFY(std::find(archive.Slots.begin(), archive.Slots.end(),
                          record(2026, 25, 1, {1, 2, 3, 4, 5, 6})) != archive.Slots.end());
    }

    // A yearly file holds its own year: a drawing of another year is a rejected line, named with its line;
    // the rest is stored. A file whose year nothing tells stops the game, naming the address.
    void yearlyFilesKeepToTheirYear() {
        LocalHttpServer server;
        serveSite(server);
        // The first line is in the old layout, draw 1 with 4,5,6,7,8,9, and takes the file's year
        // from its link. The second names 1990 itself, which contradicts the link.
        server.set(
            QStringLiteral("/files/649_2024.txt"),
            {200, QByteArray("1,4,5,6,7,8,9\nТираж 150/1990, Теглене 1: 1 2 3 4 5 6\n"), "text/plain"});
        QTemporaryDir folder;
        writeHeldArchive(folder.path());
        UpdateOutcome outcome = update(server.url(), folder.path());
        QStringList lines = updateLines(outcome);
        // A rejected line keeps the outcome from counting as a success even though the good line
        // was stored, as the checks below show.
        QVERIFY(!outcome.succeeded());
        QVERIFY2(lines.contains(QStringLiteral("  ред 2: тираж 150/1990 не е от годината на файла, 2024")),
                 qPrintable(lines.join(u'\n')));
        GameArchive archive = loadArchive(folder.path());
        QVERIFY(std::none_of(archive.Slots.begin(), archive.Slots.end(),
                             [](const DrawRecord& r) { return r.Year == 1990; }));
        QVERIFY(std::any_of(archive.Slots.begin(), archive.Slots.end(),
                            [](const DrawRecord& r) { return r.Year == 2024 && r.DrawNo == 1; }));

        // A link that names no year, to an uploaded file of old lines put up in March.
        const QString path = "/content/files/2025/03/02/" + Hex + ".txt";
        server.set(QStringLiteral("/statistika/6x49"),
                   {200, "<html><body><a href=\"" + path.toUtf8() + "\">Тегления</a></body></html>"});
        server.set(path, {200, QByteArray("1,4,5,6,7,8,9\n"), "text/plain"});
        // A second folder, since the first update has already added draws to the first one.
        QTemporaryDir other;
        writeHeldArchive(other.path());
        const QByteArray before = readFile(other.path(), QStringLiteral("649.dat"));
        outcome = update(server.url(), other.path());
        lines = updateLines(outcome);
        QVERIFY(!outcome.succeeded());
        QVERIFY2(hasLine(lines, QStringLiteral("Спряно, нищо не е записано: ") + server.url().toString() +
                                    path + QStringLiteral(": годината на файла не може да бъде определена")),
                 qPrintable(lines.join(u'\n')));
        QCOMPARE(readFile(other.path(), QStringLiteral("649.dat")), before);
    }
};

// Makes a main with an event loop but no GUI, so the tests run without a display. The moc output
// is included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestUpdate)
#include "test_update.moc"
