// The update from the operator's site, against pages and files served by a local server on 127.0.0.1:
// what it fetches, what it stores, and how it stops on answers that are not results.
#include "archive/archive_files.h"
#include "archive/archive_save.h"
#include "support/archive_fixture.h"
#include "support/docx_fixture.h"
#include "support/local_http_server.h"
#include "update/result_pages.h"
#include "update/results_update.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kavro;
using namespace kavro::test;

namespace {

// Six numbers of a drawing, made up from its place so that every drawing differs.
std::array<quint16, 6> numbersOf(int year, int draw, int drawing) {
    const int start = (year * 7 + draw * 3 + drawing * 11) % 40 + 1;
    return {quint16(start),     quint16(start + 1), quint16(start + 2),
            quint16(start + 3), quint16(start + 5), quint16(start + 8)};
}

QString numbersText(const std::array<quint16, 6>& numbers, int count, const QString& separator) {
    QStringList text;
    for (int i = 0; i < count; ++i)
        text << QString::number(numbers[i]);
    return text.join(separator);
}

QString ballsOf(const std::array<quint16, 6>& numbers, int count = 6) {
    QString html;
    for (int i = 0; i < count; ++i)
        html += QStringLiteral("<span class=\"ball-white\">%1</span>").arg(numbers[i]);
    return html;
}

QByteArray statisticsHtml(const QList<std::pair<int, QString>>& links) {
    QString html = QStringLiteral("<!DOCTYPE html><html><head><title>Статистика</title></head><body>"
                                  "<aside class=\"sidebar\"><a href=\"/files/642_2026.txt\">2026</a></aside>"
                                  "<div class=\"content\"><h1>6 от 49</h1><ul>");
    for (const auto& [year, href] : links)
        html += QStringLiteral("<li><a href=\"%2\">%1</a></li>").arg(year).arg(href);
    return (html + QStringLiteral("</ul></div></body></html>")).toUtf8();
}

// A results page: another game's draw in the side bar, the draw, and a prize table after it.
QByteArray resultsHtml(int year, int draw, int drawings = 1, int count = 6) {
    QString html = QStringLiteral("<html><body><aside class=\"sidebar\"><div class=\"tir_result\">"
                                  "<h3>Тираж 99 - 01.01.2026</h3>%1</div></aside><main>"
                                  "<div class=\"tir_result\"><div class=\"title\">Тираж %2 - 16.07.%3</div>")
                       .arg(ballsOf({1, 2, 3, 4, 5, 6}))
                       .arg(draw)
                       .arg(year);
    for (int drawing = 1; drawing <= drawings; ++drawing)
        html += QStringLiteral("<div class=\"row\"><span>Теглене %1</span>%2</div>")
                    .arg(drawing)
                    .arg(ballsOf(numbersOf(year, draw, drawing), count));
    html += QStringLiteral("</div><table class=\"prizes\"><tr><td><span class=\"ball-white\">6</span> "
                           "числа</td><td>1&nbsp;234,00 лв.</td></tr></table></main></body></html>");
    return html.toUtf8();
}

const QByteArray BotCheck("<!DOCTYPE html><html><head><title>Проверка</title></head><body>"
                          "<p>Моля, потвърдете, че не сте робот.</p></body></html>");

// The site: 6/49's yearly files 2022 to 2025 (txt, txt in the old layout, docx), and 2026 by pages up
// to draw 30, of which the site offers 5..30 one by one.
constexpr int LatestDraw = 30;

void serveSite(LocalHttpServer& server) {
    server.set(QStringLiteral("/statistika/6x49"), {200, statisticsHtml({{2022, "/files/649_2022.txt"},
                                                                         {2023, "/files/649_2023.txt"},
                                                                         {2024, "/files/649_2024.txt"},
                                                                         {2025, "/files/649_2025.docx"}})});
    QString y2022, y2023, y2024;
    QStringList y2025;
    for (int draw = 1; draw <= 3; ++draw) {
        y2022 += QStringLiteral("Тираж %1/2022, Теглене 1: %2\n")
                     .arg(draw)
                     .arg(numbersText(numbersOf(2022, draw, 1), 6, " "));
        y2023 += QStringLiteral("Тираж %1/2023, Теглене 1: %2\n")
                     .arg(draw)
                     .arg(numbersText(numbersOf(2023, draw, 1), 6, " "));
        y2024 += QStringLiteral("%1,%2\n").arg(draw).arg(numbersText(numbersOf(2024, draw, 1), 6, ","));
        y2025 << QStringLiteral("Тираж   %1/2025, |Теглене 1: %2")
                     .arg(draw)
                     .arg(numbersText(numbersOf(2025, draw, 1), 6, " "));
    }
    const QByteArray text = "text/plain";
    server.set(QStringLiteral("/files/649_2022.txt"), {200, y2022.toUtf8(), text});
    server.set(QStringLiteral("/files/649_2023.txt"), {200, y2023.toUtf8(), text});
    server.set(QStringLiteral("/files/649_2024.txt"), {200, y2024.toUtf8(), text});
    server.set(QStringLiteral("/files/649_2025.docx"), {200, docxOf(y2025), "application/octet-stream"});
    server.set(QStringLiteral("/results/6x49"), {200, resultsHtml(2026, LatestDraw)});
    for (int draw = 1; draw < LatestDraw; ++draw)
        server.set(QStringLiteral("/results/6x49/2026-%1").arg(draw), {200, resultsHtml(2026, draw)});
}

// 6/49 holding draws 1 and 2 of 2023.
void writeHeldArchive(const QDir& folder) {
    QVERIFY(SaveArchive(
        archiveOf({record(2023, 1, 1, numbersOf(2023, 1, 1)), record(2023, 2, 1, numbersOf(2023, 2, 1))}),
        GameKind::Game649, folder));
}

GameArchive loadArchive(const QDir& folder) {
    GameArchive archive;
    LoadArchive(archive, GameKind::Game649, folder);
    RecountRecords(archive);
    return archive;
}

UpdateOutcome update(const QUrl& source, const QDir& folder, bool dryRun = false, FetchLimits limits = {}) {
    PageFetcher fetcher(limits);
    UpdateOptions options;
    options.Source = source;
    options.DryRun = dryRun;
    return UpdateResults({GameKind::Game649}, folder, fetcher, options);
}

} // namespace

class TestUpdate : public QObject {
    Q_OBJECT

private slots:
    // Year links outside the side bars, on the page's host, for the page's game; one per year.
    void statisticsPageLinks() {
        const QString html = QStringLiteral(
            "<aside class='sidebar'><a href='/f/649_2019.txt'>2019</a></aside>"
            "<a href=\"/f/649_2020.txt\">2020</a><a href=\"649_2021.docx\"> 2021 </a>"
            "<a href=\"https://elsewhere.example/649_2022.docx\">2022</a><a href=\"/f/642_2023.txt\">2023</a>"
            "<a href=\"/f/649_2024.docx\">2024</a><a href=\"/f/649_2024b.docx\">2024</a>"
            "<a href=\"/news/2025\">2025</a><a href=\"/f/649_2025.txt\">Архив</a><!-- <a "
            "href=\"/f/x.txt\">2026</a> -->");
        const std::vector<YearFileLink> links =
            yearFileLinks(GameKind::Game649, html, QUrl(QStringLiteral("https://site.test/statistika/6x49")));
        QStringList found;
        for (const YearFileLink& link : links)
            found << QStringLiteral("%1 %2").arg(link.Year).arg(link.Address.toString());
        QCOMPARE(found, (QStringList{"2020 https://site.test/f/649_2020.txt",
                                     "2021 https://site.test/statistika/649_2021.docx",
                                     "2024 https://site.test/f/649_2024.docx"}));
    }

    void resultsPageBlocks_data() {
        QTest::addColumn<GameKind>("game");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected"); // "year/draw: drawing numbers; ..." or empty: no draw
        QTest::newRow("6/49 beside a side bar and a prize table")
            << GameKind::Game649 << QString::fromUtf8(resultsHtml(2026, 55))
            << "2026/55: 1 39,40,41,42,44,47";
        QTest::newRow("5/35, two drawings")
            << GameKind::Game535 << QString::fromUtf8(resultsHtml(2026, 7, 2, 5))
            << "2026/7: 1 15,16,17,18,20; 2 26,27,28,29,31";
        QTest::newRow("a bot check") << GameKind::Game649 << QString::fromUtf8(BotCheck) << "";
        QTest::newRow("only a side bar's block")
            << GameKind::Game649
            << "<div class=\"side-results\"><div class=\"tir_result\">Тираж 5 - 01.02.2026"
               "<span class=\"ball-white\">1</span><span class=\"ball-white\">2</span><span "
               "class=\"ball-white\">3</span>"
               "<span class=\"ball-white\">4</span><span class=\"ball-white\">5</span><span "
               "class=\"ball-white\">6</span>"
               "</div></div>"
            << "";
        QTest::newRow("five numbers for 6/49")
            << GameKind::Game649 << QString::fromUtf8(resultsHtml(2026, 7, 1, 5)) << "";
        QTest::newRow("a number out of range")
            << GameKind::Game642
            << "<div class=\"tir_result\">Тираж 5 - 01.02.2026" + ballsOf({1, 2, 3, 4, 5, 43}) + "</div>"
            << "";
    }

    void resultsPageBlocks() {
        QFETCH(GameKind, game);
        QFETCH(QString, html);
        QFETCH(QString, expected);
        const std::optional<PageDraw> draw = resultsPageDraw(game, html);
        QString shown;
        if (draw) {
            QStringList drawings;
            for (const DrawRecord& record : draw->Drawings)
                drawings << QStringLiteral("%1 %2")
                                .arg(record.DrawingNo)
                                .arg(numbersText(record.Numbers, gameInfo(game).NumbersPerDrawing, ","));
            shown = QStringLiteral("%1/%2: ").arg(draw->Year).arg(draw->Draw) +
                    drawings.join(QStringLiteral("; "));
        }
        QCOMPARE(shown, expected);
    }

    // From the year held on: yearly files, then the draws one by one; a dry run stores nothing, a second
    // run finds nothing new.
    void updateBringsTheMissingDrawings() {
        LocalHttpServer server;
        serveSite(server);
        QTemporaryDir folder;
        writeHeldArchive(folder.path());
        const QByteArray before = readFile(folder.path(), QStringLiteral("649.dat"));

        UpdateOutcome outcome = update(server.url(), folder.path(), true);
        QVERIFY2(outcome.succeeded(), qPrintable(updateLines(outcome).join(u'\n')));
        QVERIFY(updateLines(outcome).contains(QStringLiteral("Пробно четене: нищо не е записано")));
        QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")), before);

        outcome = update(server.url(), folder.path());
        const QStringList lines = updateLines(outcome);
        QVERIFY2(outcome.succeeded(), qPrintable(lines.join(u'\n')));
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
        std::vector<DrawRecord> expected;
        for (int draw = 1; draw <= 3; ++draw)
            expected.push_back(record(2023, quint16(draw), 1, numbersOf(2023, draw, 1)));
        for (int year : {2024, 2025})
            for (int draw = 1; draw <= 3; ++draw)
                expected.push_back(record(quint16(year), quint16(draw), 1, numbersOf(year, draw, 1)));
        for (int draw = 5; draw <= LatestDraw; ++draw)
            expected.push_back(record(2026, quint16(draw), 1, numbersOf(2026, draw, 1)));
        QCOMPARE(archive.RecordCount, quint16(expected.size()));
        QVERIFY(std::equal(expected.begin(), expected.end(), archive.Slots.begin()));

        // Years before the last one held, and draws the site does not offer, were not asked for.
        const QStringList asked = server.requested();
        QVERIFY(!asked.contains(QStringLiteral("/files/649_2022.txt")));
        QVERIFY(!asked.contains(QStringLiteral("/results/6x49/2026-4")));
        QVERIFY(asked.contains(QStringLiteral("/results/6x49/2026-5")));

        const QByteArray updated = readFile(folder.path(), QStringLiteral("649.dat"));
        outcome = update(server.url(), folder.path());
        QVERIFY(outcome.succeeded());
        QVERIFY(updateLines(outcome).contains(QStringLiteral("6/49: няма нови тегления")));
        QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")), updated);
    }

    // Any answer that is not results stops the game's update, names the address and stores nothing.
    void answersThatAreNotResults_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<HttpAnswer>("answer");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("notResults");
        const QByteArray large(100 * 1024, '1');
        QTest::newRow("a bot check for a file") << "/files/649_2025.docx" << HttpAnswer{200, BotCheck}
                                                << "/files/649_2025.docx е уеб страница" << true;
        QTest::newRow("a login page for the statistics")
            << "/statistika/6x49" << HttpAnswer{200, BotCheck} << "/statistika/6x49 не е страница с годишните"
            << true;
        QTest::newRow("a bot check for the latest draw") << "/results/6x49" << HttpAnswer{200, BotCheck}
                                                         << "/results/6x49 не е страница с резултати" << true;
        QTest::newRow("another draw's page")
            << "/results/6x49/2026-7" << HttpAnswer{200, resultsHtml(2026, 8)}
            << "/results/6x49/2026-7 не е страница с резултатите от тираж 7/2026" << true;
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
        QTest::newRow("a redirect to another host")
            << "/files/649_2024.txt" << redirectTo("http://localhost:1/files/649_2024.txt")
            << "/files/649_2024.txt: пренасочване към друг адрес" << false;
    }

    void answersThatAreNotResults() {
        QFETCH(QString, path);
        QFETCH(HttpAnswer, answer);
        QFETCH(QString, expected);
        QFETCH(bool, notResults);
        LocalHttpServer server;
        serveSite(server);
        server.set(path, answer);
        QTemporaryDir folder;
        writeHeldArchive(folder.path());
        const QByteArray before = readFile(folder.path(), QStringLiteral("649.dat"));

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
        QCOMPARE(game.StatisticsPage, server.url().resolved(QUrl(QStringLiteral("/statistika/6x49"))));
        QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")), before);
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
        QCOMPARE(updateLines(outcome).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestUpdate)
#include "test_update.moc"
