// SPDX-License-Identifier: GPL-3.0-or-later
// The update from the operator's site, against pages and files served by a local server on 127.0.0.1:
// what it fetches, what it stores, and how it stops on answers that are not results.
#include "archive/archive_files.h"
#include "archive/archive_save.h"
#include "support/archive_fixture.h"
#include "support/docx_fixture.h"
#include "support/local_http_server.h"
#include "support/operator_files.h"
#include "update/result_pages.h"
#include "update/results_update.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <zlib.h>

using namespace kavro;
using namespace kavro::test;

namespace {

// Six numbers of a drawing, made up from its place so that the drawings of a year's first 27 draws
// differ; the first five are a drawing of 5/35 too.
std::array<quint16, 6> numbersOf(int year, int draw, int drawing) {
    // The remainder plus one puts the start in 1..27, so the sixth number is at most 35 and the
    // fifth at most 32. Since 5 and 27 share no factor, 27 draws in a row get 27 different starts.
    // For 2026, draw 55, drawing 1: 14182 + 275 + 11 = 14468, remainder 23, start 24, hence
    // 24,25,26,27,29,32. The result always skips start + 4, so six consecutive numbers can never
    // equal a made-up drawing; tests use 1..6 as "other numbers" for that reason.
    const int start = (year * 7 + draw * 5 + drawing * 11) % 27 + 1;
    return {quint16(start),     quint16(start + 1), quint16(start + 2),
            quint16(start + 3), quint16(start + 5), quint16(start + 8)};
}

// Joins the first `count` numbers; `count` must not pass 6, the size of the array. Callers give 5
// for 5/35, which leaves out the sixth number that numbersOf still makes.
QString numbersText(const std::array<quint16, 6>& numbers, int count, const QString& separator) {
    QStringList text;
    for (int i = 0; i < count; ++i)
        text << QString::number(numbers[i]);
    return text.join(separator);
}

// The class "ball-white" is the one that the jackpot and the prize table of resultsPage use too,
// so the class alone does not tell a drawn number from another figure on the page.
QString ballsOf(const std::array<quint16, 6>& numbers, int count = 6) {
    QString html;
    for (int i = 0; i < count; ++i)
        html += QStringLiteral("<span class=\"ball-white\">%1</span>").arg(numbers[i]);
    return html;
}

// The links keep the order of the list. The side bar holds a link to another game's file for 2026,
// a year for which serveSite lists no file, so a reader that does not skip side bars has something
// wrong to find.
QByteArray statisticsHtml(const QList<std::pair<int, QString>>& links) {
    QString html = QStringLiteral("<!DOCTYPE html><html><head><title>Статистика</title></head><body>"
                                  "<aside class=\"sidebar\"><a href=\"/files/642_2026.txt\">2026</a></aside>"
                                  "<div class=\"content\"><h1>6 от 49</h1><ul>");
    for (const auto& [year, href] : links)
        html += QStringLiteral("<li><a href=\"%2\">%1</a></li>").arg(year).arg(href);
    return (html + QStringLiteral("</ul></div></body></html>")).toUtf8();
}

// A results page as the site has it: another game's draw in the side bar, the draw's title, a jackpot
// block, each drawing's numbers in a div.tir_numbers (after a div.teglene_title where there are two),
// and a prize table after the block.
QString drawingsHtml(const std::vector<QString>& balls) {
    QString html;
    for (std::size_t i = 0; i < balls.size(); ++i) {
        // Titles appear only with two or more drawings, so a single drawing has to be recognised
        // without one.
        if (balls.size() > 1)
            html += QStringLiteral("<div class=\"teglene_title\">Теглене %1</div>").arg(i + 1);
        html += QStringLiteral("<div class=\"tir_numbers\">%1</div>").arg(balls[i]);
    }
    return html;
}

QByteArray resultsPage(int year, int draw, const std::vector<QString>& balls) {
    // Holds decoys around the real draw: draw 99 with the numbers 1 to 6 in the side bar, and a
    // jackpot ball "3" inside the same block as the drawing but outside its div.tir_numbers. Each
    // chained arg fills the lowest marker left, so the order is side bar numbers, draw, year; the
    // inserted HTML contains no percent sign that could be taken for a marker.
    QString html = QStringLiteral("<html><body><aside class=\"sidebar\"><div class=\"tir_result\">"
                                  "<h3>Тираж 99 - 01.01.2026</h3><div class=\"tir_numbers\">%1</div></div>"
                                  "</aside><main><div class=\"tir_result\"><div class=\"title\">Тираж %2 - "
                                  "16.07.%3</div><div class=\"jackpot\">Джакпот: <span class=\"ball-white\">"
                                  "3</span> 000 000 лв.</div>")
                       .arg(ballsOf({1, 2, 3, 4, 5, 6}))
                       .arg(draw)
                       .arg(year);
    html += drawingsHtml(balls);
    // The block is closed before the prize table starts, so the ball "6" in the table lies outside
    // div.tir_result.
    html += QStringLiteral("</div><table class=\"prizes\"><tr><td><span class=\"ball-white\">6</span> "
                           "числа</td><td>1&nbsp;234,00 лв.</td></tr></table></main></body></html>");
    return html.toUtf8();
}

// A page with drawings 1 to `drawings`, each cut to `count` numbers. The defaults fit 6/49 and
// 6/42; 5/35 needs 2 and 5. Wrong combinations, such as one drawing of five numbers for 6/49, are
// used on purpose as pages to be refused.
QByteArray resultsHtml(int year, int draw, int drawings = 1, int count = 6) {
    std::vector<QString> balls;
    for (int drawing = 1; drawing <= drawings; ++drawing)
        balls.push_back(ballsOf(numbersOf(year, draw, drawing), count));
    return resultsPage(year, draw, balls);
}

// Packs in one step, with no loop: the output buffer is sized by deflateBound, so a single call
// with Z_FINISH has room for the whole stream.
QByteArray gzipped(const QByteArray& bytes) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own.
    // This has to come before deflateBound, whose answer depends on the settings given here.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, MAX_WBITS + 16, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    // zlib's input pointer is not const, hence the cast; deflate only reads from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    // The bound is larger than the packed data as a rule, so the array is cut to the bytes
    // written; the rest of it is uninitialised.
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// Numbers one a line, from a simple generator: text that packs only a few times smaller.
QByteArray scatteredNumbers(int lines) {
    QByteArray text;
    quint32 x = 1;
    for (int i = 0; i < lines; ++i) {
        // Unsigned arithmetic wraps at 2^32, so the sequence is the same on each run. The shift
        // drops the lowest bit, which merely alternates between 0 and 1 in such a generator. From
        // x = 1 the next value is 1103527590, half of it is 551763795, and the first line is 45.
        x = x * 1103515245u + 12345u;
        text += QByteArray::number((x >> 1) % 50) + '\n';
    }
    return text;
}

// The peak resident size of this process since `resetPeakMemory`, and the size now, in MB.
qint64 memoryFigure(const char* name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(qsizetype(qstrlen(name))).trimmed().split(' ').value(0).toLongLong() / 1024;
    }
    return -1;
}

// Writing 5 to clear_refs sets the kernel's peak figure, VmHWM, back to the present resident size.
// Without it the peak would include whatever earlier tests in this process used.
bool resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// A well-formed page with neither a results block nor a link. Served with status 200, it can be
// told from a real answer by its content alone.
const QByteArray BotCheck("<!DOCTYPE html><html><head><title>Проверка</title></head><body>"
                          "<p>Моля, потвърдете, че не сте робот.</p></body></html>");

// The site: 6/49's yearly files 2022 to 2025 (txt, txt in the old layout, docx), and 2026 by pages up
// to draw 30, of which the site offers 5..30 one by one.
constexpr int LatestDraw = 30;

// Fills the server for 6/49. Tests that need a different answer at some address call this first
// and then set that address again.
void serveSite(LocalHttpServer& server) {
    // The last link's year is counted from today's date, so it lies in the future whenever the
    // test runs. No answer is set here for its file, as the update is expected not to ask for it.
    server.set(QStringLiteral("/statistika/6x49"),
               {200, statisticsHtml({{2022, "/files/649_2022.txt"},
                                     {2023, "/files/649_2023.txt"},
                                     {2024, "/files/649_2024.txt"},
                                     {2025, "/files/649_2025.docx"},
                                     {QDate::currentDate().year() + 1, "/files/649_next.txt"}})});
    // Three layouts are built side by side from the same number generator, so a test can compute
    // the expected record of a year without knowing which layout carried it.
    QString y2022, y2023, y2024;
    QStringList y2025;
    for (int draw = 1; draw <= 3; ++draw) {
        y2022 += QStringLiteral("Тираж %1/2022, Теглене 1: %2\n")
                     .arg(draw)
                     .arg(numbersText(numbersOf(2022, draw, 1), 6, " "));
        y2023 += QStringLiteral("Тираж %1/2023, Теглене 1: %2\n")
                     .arg(draw)
                     .arg(numbersText(numbersOf(2023, draw, 1), 6, " "));
        // The old layout is the draw followed by its numbers, "1,10,11,12,13,15,18" for draw 1. No
        // line names the year, so it has to come from the link.
        y2024 += QStringLiteral("%1,%2\n").arg(draw).arg(numbersText(numbersOf(2024, draw, 1), 6, ","));
        // Each entry becomes text in the docx. The extra spaces and the bar differ from the txt
        // lines, so the reader has to cope with both spellings.
        y2025 << QStringLiteral("Тираж   %1/2025, |Теглене 1: %2")
                     .arg(draw)
                     .arg(numbersText(numbersOf(2025, draw, 1), 6, " "));
    }
    const QByteArray text = "text/plain";
    server.set(QStringLiteral("/files/649_2022.txt"), {200, y2022.toUtf8(), text});
    server.set(QStringLiteral("/files/649_2023.txt"), {200, y2023.toUtf8(), text});
    server.set(QStringLiteral("/files/649_2024.txt"), {200, y2024.toUtf8(), text});
    // The general content type says nothing of the format, so the docx has to be recognised by
    // other means.
    server.set(QStringLiteral("/files/649_2025.docx"), {200, docxOf(y2025), "application/octet-stream"});
    // The latest draw is served at the address without a number. The loop below stops at 29, so
    // draw 30 has no address of its own.
    server.set(QStringLiteral("/results/6x49"), {200, resultsHtml(2026, LatestDraw)});
    // Pages for draws 1 to 4 are served as well, although they lie outside the last 26 draws (30 -
    // 26 + 1 = 5). A test that finds no request for draw 4 therefore shows the update's own limit
    // at work, not a missing page.
    for (int draw = 1; draw < LatestDraw; ++draw)
        server.set(QStringLiteral("/results/6x49/2026-%1").arg(draw), {200, resultsHtml(2026, draw)});
}

// 6/49 holding draws 1 and 2 of 2023.
void writeHeldArchive(const QDir& folder) {
    // The last draw held is 2/2023, so an update has to begin within 2023 and finds one draw
    // missing there. QVERIFY returns without a value when it fails, which is why this helper is
    // void.
    QVERIFY(SaveArchive(
        archiveOf({record(2023, 1, 1, numbersOf(2023, 1, 1)), record(2023, 2, 1, numbersOf(2023, 2, 1))}),
        GameKind::Game649, folder));
}

// Reads 6/49 from `folder` and recounts before returning, so that callers can use RecordCount
// along with Slots.
GameArchive loadArchive(const QDir& folder) {
    GameArchive archive;
    LoadArchive(archive, GameKind::Game649, folder);
    RecountRecords(archive);
    return archive;
}

// Runs one game with a fetcher made for this call, so requests and bytes counted against the
// limits do not carry over from one call to the next. A test of what two games share has to call
// UpdateResults itself.
UpdateOutcome update(const QUrl& source, const QDir& folder, bool dryRun = false, FetchLimits limits = {},
                     GameKind game = GameKind::Game649, std::function<void(const QString&)> progress = {}) {
    PageFetcher fetcher(limits);
    UpdateOptions options;
    options.Source = source;
    options.DryRun = dryRun;
    options.Progress = std::move(progress);
    return UpdateResults({game}, folder, fetcher, options);
}

// Compares beginnings, for report lines whose end is long or depends on the run; lines known in
// full are checked with `contains` instead.
bool hasLine(const QStringList& lines, const QString& start) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QString& line) { return line.startsWith(start); });
}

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

// Qt Test runs each private slot as a test, and a slot ending in "_data" supplies the rows for the
// one it is named after. The class has no fields: tests make the folders and servers they need as
// locals, so they do not depend on the order in which they run.
class TestUpdate : public QObject {
    Q_OBJECT

private slots:
    // The game's yearly files outside the side bars, on the page's scheme, host and port: named as the
    // game's file or uploaded under a date; the year from the link's text, else the file's name, else
    // left to the file (0). One per year, years ascending.
    void statisticsPageLinks() {
        const QString hex = QStringLiteral("0123456789abcdef0123456789abcdef");
        // Each link is one case. Dropped are those in the side bar or in an HTML comment, on
        // another host or port, of another game, the second one for 2024, the news page, and
        // notes.txt, which is neither named after the game nor under an upload date. The relative
        // link "649_2021.docx" has to be resolved against the page's folder, and the spaces around
        // " 2021 " ignored.
        const QString html =
            QStringLiteral("<aside class='sidebar'><a href='/f/649_2019.txt'>2019</a></aside>"
                           "<a href=\"/f/649_2020.txt\">2020</a><a href=\"649_2021.docx\"> 2021 </a>"
                           "<a href=\"https://elsewhere.example/649_2022.docx\">2022</a>"
                           "<a href=\"https://site.test:8443/f/649_2022.txt\">2022</a>"
                           "<a href=\"/f/642_2023.txt\">2023</a>"
                           "<a href=\"/f/649_2024.docx\">2024</a><a href=\"/f/649_2024b.docx\">2024</a>"
                           "<a href=\"/news/2025\">2025</a><a href=\"/f/649_2025.txt\">Архив</a><!-- <a "
                           "href=\"/f/x.txt\">2026</a> -->"
                           "<a href=\"/content/files/2024/01/09/%1.txt\">Тегления</a>"
                           "<a href=\"/content/files/2024/03/01/%1.docx\">Тегления 2023 г.</a>"
                           "<a href=\"/f/notes.txt\">2011–2012</a>")
                .arg(hex);
        const std::vector<YearFileLink> links =
            yearFileLinks(GameKind::Game649, html, QUrl(QStringLiteral("https://site.test/statistika/6x49")));
        // Flattened to text so that a failing comparison prints the links. UploadYear and
        // UploadMonth are 0 for a file that is not under a dated path.
        QStringList found;
        for (const YearFileLink& link : links)
            found << QStringLiteral("%1 %2 %3/%4")
                         .arg(link.Year)
                         .arg(link.Address.toString())
                         .arg(link.UploadYear)
                         .arg(link.UploadMonth);
        // The link with year 0 comes last, after the known years, and keeps its upload date 2024/1
        // for later use. The other upload takes 2023 from its text although it was put up in 2024.
        // No link for 2022 is left, since both had the wrong host or port.
        QCOMPARE(found,
                 (QStringList{"2020 https://site.test/f/649_2020.txt 0/0",
                              "2021 https://site.test/statistika/649_2021.docx 0/0",
                              "2023 https://site.test/content/files/2024/03/01/" + hex + ".docx 2024/3",
                              "2024 https://site.test/f/649_2024.docx 0/0",
                              "2025 https://site.test/f/649_2025.txt 0/0",
                              "0 https://site.test/content/files/2024/01/09/" + hex + ".txt 2024/1"}));
    }

    void resultsPageBlocks_data() {
        // Values are streamed into a row in the order of these columns. An empty `expected` means
        // that the page must give no draw at all, not a draw without drawings.
        QTest::addColumn<GameKind>("game");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected"); // "year/draw: drawing numbers; ..." or empty: no draw
        // The page also shows draw 99 in the side bar, a jackpot ball and a prize ball; one of
        // them slipping through would change the draw or the count of numbers.
        QTest::newRow("6/49 beside a side bar and a prize table")
            << GameKind::Game649 << QString::fromUtf8(resultsHtml(2026, 55))
            << "2026/55: 1 24,25,26,27,29,32";
        // The starts are 27 and 11: 14182 + 35 + 11 = 14228 has remainder 26, and 11 more gives
        // remainder 10.
        QTest::newRow("5/35, two drawings")
            << GameKind::Game535 << QString::fromUtf8(resultsHtml(2026, 7, 2, 5))
            << "2026/7: 1 27,28,29,30,32; 2 11,12,13,14,16";
        QTest::newRow("a bot check") << GameKind::Game649 << QString::fromUtf8(BotCheck) << "";
        // This side bar is a div with a class, not an aside element, so skipping aside alone is
        // not enough. The block in it is otherwise complete.
        QTest::newRow("only a side bar's block")
            << GameKind::Game649
            << "<div class=\"side-results\"><div class=\"tir_result\">Тираж 5 - 01.02.2026"
               "<div class=\"tir_numbers\">" +
                   ballsOf({1, 2, 3, 4, 5, 6}) + "</div></div></div>"
            << "";
        // A short drawing makes the whole page unusable; it is not returned with a gap.
        QTest::newRow("five numbers for 6/49")
            << GameKind::Game649 << QString::fromUtf8(resultsHtml(2026, 7, 1, 5)) << "";
        // Pages a browser would tolerate, and pages that end where a tag, a script or a comment does not.
        const QString block =
            "<div class=\"tir_result\">Тираж 5 - 01.02.2026<div class=\"tir_numbers\">" +
            ballsOf({3, 9, 17, 28, 33, 41}) + "</div></div>";
        const QString found = "2026/5: 1 3,9,17,28,33,41";
        // Markup inside a script string or a comment is text. Had it been read, draw 1 or draw 2
        // would come before the real draw 5.
        QTest::newRow("blocks in a script and a comment are none")
            << GameKind::Game649
            << "<script>var s = '<div class=\"tir_result\">Тираж 1 - 01.01.2026" +
                   ballsOf({1, 2, 3, 4, 5, 6}) +
                   "</div>';</script><!-- <div class=\"tir_result\">Тираж 2 - 01.01.2026</div> -->" + block
            << found;
        // The '>' inside the quoted attribute must not end the tag, and end tags without a
        // matching start must not close the block early, or the numbers after them would fall
        // outside it.
        QTest::newRow("a quoted '>' and stray end tags")
            << GameKind::Game649
            << "<div class=\"tir_result\" data-note=\"a>b\">Тираж 5 - 01.02.2026</span></p>"
               "<div class=\"tir_numbers\">" +
                   ballsOf({3, 9, 17, 28, 33, 41}) + "</td></div></div>"
            << found;
        // The divs are never closed, so the block sits 400 levels deep. Depth and missing end tags
        // must not hide it.
        QTest::newRow("400 elements left open before the block")
            << GameKind::Game649 << QString("<div>").repeated(400) + block << found;
        // The block is complete before the unfinished tag, so the draw still counts.
        QTest::newRow("the page ends in a tag after the block")
            << GameKind::Game649 << block + "<a href=\"x" << found;
        // A script without an end runs to the end of the page and takes the block with it; the
        // unclosed comment in the next row does the same.
        QTest::newRow("the page ends in a script before the block")
            << GameKind::Game649 << "<script>" + block << "";
        QTest::newRow("the page ends in a comment before the block")
            << GameKind::Game649 << "<!--" + block << "";
        // 43 is one above the highest number of 6/42. One bad number refuses the page, though the
        // other five are in range.
        QTest::newRow("a number out of range")
            << GameKind::Game642
            << "<div class=\"tir_result\">Тираж 5 - 01.02.2026<div class=\"tir_numbers\">" +
                   ballsOf({1, 2, 3, 4, 5, 43}) + "</div></div>"
            << "";
        // The count of drawings has to suit the game: two are refused here and three are refused
        // for 5/35 in the next row, while two were accepted for 5/35 above.
        QTest::newRow("two drawings for 6/42")
            << GameKind::Game642 << QString::fromUtf8(resultsHtml(2026, 7, 2)) << "";
        QTest::newRow("three drawings for 5/35")
            << GameKind::Game535 << QString::fromUtf8(resultsHtml(2026, 7, 3, 5)) << "";
        // The first drawing is right and the second has a number too many. The page gives nothing,
        // not the good half.
        QTest::newRow("a drawing of 5/35 with six numbers")
            << GameKind::Game535
            << QString::fromUtf8(
                   resultsPage(2026, 7, {ballsOf({1, 2, 3, 4, 5}), ballsOf({6, 7, 8, 9, 10, 11})}))
            << "";
        // This row and the next pin the highest draw number a page may have, 110. For draw 110 the
        // sum is 14743, remainder 1, start 2.
        QTest::newRow("draw 111") << GameKind::Game649 << QString::fromUtf8(resultsHtml(2026, 111)) << "";
        QTest::newRow("draw 110") << GameKind::Game649 << QString::fromUtf8(resultsHtml(2026, 110))
                                  << "2026/110: 1 2,3,4,5,7,10";
        // The block has a title and six balls in range but no div.tir_numbers, so they do not
        // count as a drawing.
        QTest::newRow("numbers outside any div.tir_numbers")
            << GameKind::Game649
            << "<div class=\"tir_result\">Тираж 5 - 01.02.2026" + ballsOf({1, 2, 3, 4, 5, 6}) + "</div>"
            << "";
    }

    void resultsPageBlocks() {
        QFETCH(GameKind, game);
        QFETCH(QString, html);
        QFETCH(QString, expected);
        const std::optional<PageDraw> draw = resultsPageDraw(game, html);
        // Stays empty when no draw is found, which is what the rows for refused pages expect.
        QString shown;
        if (draw) {
            QStringList drawings;
            // Only the game's own count of numbers is printed, so the unused sixth place of a 5/35
            // record does not show.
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

    // Any answer that is not results stops the game's update, names the address and stores nothing.
    void answersThatAreNotResults_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<HttpAnswer>("answer");
        // The message after the server's address, which is known only when the test runs; each
        // text therefore starts with the path.
        QTest::addColumn<QString>("expected");
        // True where an answer arrived in full but holds something other than results, false where
        // no usable answer was had: an error status, a timeout, an answer over the limit, a
        // damaged one or a refused redirect.
        QTest::addColumn<bool>("notResults");
        // 100 KiB against the 64 KiB that the test allows for one answer. The rows use it once
        // with a declared length and once without, where the excess shows only as the bytes
        // arrive.
        const QByteArray large(100 * 1024, '1');
        QTest::newRow("a bot check for a file") << "/files/649_2025.docx" << HttpAnswer{200, BotCheck}
                                                << "/files/649_2025.docx е уеб страница" << true;
        QTest::newRow("a login page for the statistics")
            << "/statistika/6x49" << HttpAnswer{200, BotCheck} << "/statistika/6x49 не е страница с годишните"
            << true;
        QTest::newRow("a bot check for the latest draw") << "/results/6x49" << HttpAnswer{200, BotCheck}
                                                         << "/results/6x49 не е страница с резултати" << true;
        // The page is a sound results page, but for draw 8 where 7 was asked for. Taking it would
        // store the right numbers for a draw nobody requested and leave 7 missing.
        QTest::newRow("another draw's page")
            << "/results/6x49/2026-7" << HttpAnswer{200, resultsHtml(2026, 8)}
            << "/results/6x49/2026-7 не е страница с резултатите от тираж 7/2026" << true;
        // The bytes begin like a ZIP archive under a .txt name. The letter after \x04 is not a hex
        // digit, so the escape ends where it should; a text starting with a to f would be
        // swallowed by it.
        QTest::newRow("a file that is no results")
            << "/files/649_2024.txt" << HttpAnswer{200, "PK\x03\x04garbage", "application/zip"}
            << "/files/649_2024.txt не е файл с резултати" << true;
        // The body is the bot check page again, but the status decides first, so the message
        // speaks of 404 and not of a web page.
        QTest::newRow("404") << "/files/649_2024.txt" << HttpAnswer{404, BotCheck}
                             << "/files/649_2024.txt: сайтът отговори с 404" << false;
        QTest::newRow("no answer in time")
            << "/results/6x49" << silentAnswer() << "/results/6x49: няма отговор за 0,3 с" << false;
        QTest::newRow("oversized, by its length")
            << "/files/649_2023.txt" << HttpAnswer{200, large, "text/plain"}
            << "/files/649_2023.txt: отговорът е по-голям от" << false;
        QTest::newRow("oversized, as it comes") << "/files/649_2023.txt" << answerWithoutLength(large)
                                                << "/files/649_2023.txt: отговорът е по-голям от" << false;
        // Four MiB of zeros pack to a few KB, so the answer passes the limit as sent. The limit
        // has to hold for the unpacked bytes too. It is 64 KiB, shown rounded as 0,1 MB.
        QTest::newRow("packed, unpacking far beyond the limit")
            << "/files/649_2023.txt" << packedAnswer(gzipped(QByteArray(4 * 1024 * 1024, '\0')))
            << "/files/649_2023.txt: отговорът се разархивира до повече от 0,1 MB" << false;
        // 40000 lines of two or three bytes are 80000 to 120000 bytes, more than 65536 but less
        // than twice that, so this row tests an overrun of ordinary size.
        QTest::newRow("packed, unpacking beyond the limit")
            << "/files/649_2023.txt" << packedAnswer(gzipped(scatteredNumbers(40000)))
            << "/files/649_2023.txt: отговорът се разархивира до повече от 0,1 MB" << false;
        // The first two bytes are the gzip signature, so unpacking starts and then fails on what
        // follows.
        QTest::newRow("packed, damaged")
            << "/files/649_2023.txt" << packedAnswer("\x1f\x8b no gzip after all")
            << "/files/649_2023.txt: отговорът е повреден и не може да се разархивира" << false;
        QTest::newRow("a redirect loop")
            << "/files/649_2024.txt" << redirectTo("/files/649_2024.txt")
            << "/files/649_2024.txt: сайтът пренасочва в кръг, обратно към " << false;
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
        // Has to follow serveSite, so that this answer takes the place of the regular one at the
        // same address.
        server.set(path, answer);
        QTemporaryDir folder;
        writeHeldArchive(folder.path());
        const QByteArray before = readFile(folder.path(), QStringLiteral("649.dat"));

        // 300 ms keeps the row with the silent server short and gives the "0,3 с" in its message;
        // 64 KiB is the limit that the oversized rows exceed.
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
        // The statistics page is reported even for a stopped game, whatever address caused the
        // stop.
        QCOMPARE(game.StatisticsPage, server.url().resolved(QUrl(QStringLiteral("/statistika/6x49"))));
        // In several rows good files had been read before the bad answer, draw 3 of 2023 for one.
        // None of it may be stored: a game's update is kept as a whole or not at all.
        QCOMPARE(readFile(folder.path(), QStringLiteral("649.dat")), before);
    }

    // An archive made before the operator's numbers were known: the 5/35 update renumbers 2022 from its
    // yearly file, appends 2023, 2024 and the pages of 2026, and a second run changes nothing. The same
    // bytes whatever the order of the links.
    void fiveThirtyFiveUpdateRenumbersAndAppends() {
        const QString real = sampleDataFolder();
        if (real.isEmpty())
            QSKIP("no real archives beside the project (../shared/data)");
        GameArchive published;
        LoadArchive(published, GameKind::Game535, QDir(real));
        RecountRecords(published);
        // The old numbering but for 2022, then the new drawings.
        const GameArchive old = oldNumbered(published);
        // The expected archive keeps the slot order. Slots of 2022 come from the published
        // archive, as the site has a file for that year; other years keep their old numbers, as
        // nothing on the site tells better ones.
        std::vector<DrawRecord> expected;
        for (int slot = 0; slot < published.RecordCount; ++slot)
            expected.push_back(published.Slots[slot].Year == 2022 ? published.Slots[slot] : old.Slots[slot]);
        for (int year : {2023, 2024})
            for (int draw = 1; draw <= 3; ++draw)
                for (int drawing = 1; drawing <= 2; ++drawing)
                    expected.push_back(record(quint16(year), quint16(draw), quint16(drawing),
                                              numbersOf(year, draw, drawing)));
        for (int draw = 1; draw <= 5; ++draw)
            for (int drawing = 1; drawing <= 2; ++drawing)
                expected.push_back(
                    record(2026, quint16(draw), quint16(drawing), numbersOf(2026, draw, drawing)));
        // numbersOf makes six numbers, while a 5/35 record has five and a zero in the sixth place.
        // Draw 1 of 2023 is made as 3,4,5,6,8,11 and has to be stored as 3,4,5,6,8,0.
        for (DrawRecord& r : expected)
            r.Numbers[5] = 0;

        QByteArray first;
        // Each pass starts from a new server and a new folder holding the old archive, so the
        // order of the links is the only difference between them.
        for (bool reversed : {false, true}) {
            LocalHttpServer server;
            serveFiveThirtyFive(server, published, reversed);
            QTemporaryDir folder;
            QVERIFY(SaveArchive(old, GameKind::Game535, folder.path()));
            UpdateOutcome outcome = update(server.url(), folder.path(), false, {}, GameKind::Game535);
            QStringList lines = updateLines(outcome);
            QVERIFY2(outcome.succeeded(), qPrintable(lines.join(u'\n')));
            QVERIFY2(hasLine(lines, QStringLiteral("Преномерирани 207 записа в 535.dat")),
                     qPrintable(lines.join(u'\n')));
            // Three draws of two drawings in 2023 and again in 2024, and five draws of two in
            // 2026: 6 + 6 + 10 = 22. The renumbered records of 2022 are not counted as new.
            QVERIFY(
                lines.contains(QStringLiteral("5/35: нови тегления: 22 (2023: тиражи 1–3; 2024: тиражи 1–3; "
                                              "2026: тиражи 1–5)")));
            GameArchive archive;
            LoadArchive(archive, GameKind::Game535, folder.path());
            RecountRecords(archive);
            QCOMPARE(int(archive.RecordCount), int(expected.size()));
            // Finds the first slot that differs, for the message, which gives the archive's record
            // first and the expected one after "against". The counts have been compared above, so
            // both ranges are equally long.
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
            QVERIFY2(outcome.succeeded(), qPrintable(lines.join(u'\n')));
            QVERIFY(lines.contains(QStringLiteral("5/35: няма нови тегления")));
            QCOMPARE(readFile(folder.path(), QStringLiteral("535.dat")), updated);
            // The first pass has nothing to compare with and sets the reference; the second pass,
            // with the links reversed, is the one that can differ.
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
        // Draws 5 to 29 without 20 and 25 make 23 records, and the two added below bring them to
        // 25. The holes lie before the last draw held, so an update that only carried on from the
        // end would miss them.
        for (int draw = 5; draw < LatestDraw; ++draw)
            if (draw != 20 && draw != 25)
                held.push_back(record(2026, quint16(draw), 1, numbersOf(2026, draw, 1)));
        // The site gives 7,8,9,10,12,15 for this draw, so the page is sure to disagree with the
        // archive.
        held.push_back(record(2026, LatestDraw, 1, {1, 2, 3, 4, 5, 6}));
        held.push_back(record(2026, 300, 1, {7, 8, 9, 10, 11, 12}));
        QVERIFY(SaveArchive(archiveOf(held), GameKind::Game649, folder.path()));

        const UpdateOutcome outcome = update(server.url(), folder.path());
        const QStringList lines = updateLines(outcome);
        QVERIFY(!outcome.succeeded());
        QVERIFY2(lines.contains(QStringLiteral("тираж 300/2026 е след последния тираж на сайта, 30/2026")),
                 qPrintable(lines.join(u'\n')));
        QVERIFY(lines.contains(QStringLiteral("6/49: нови тегления: 2 (2026: тиражи 20, 25)")));
        QVERIFY(hasLine(lines, QStringLiteral("  ред 30: тираж 30/2026, теглене 1 е в архива с други числа: "
                                              "1,2,3,4,5,6")));
        // The three read are draws 20 and 25 and the latest page's draw 30. The last does not
        // count as kept, because the archive holds other numbers for it.
        QVERIFY(lines.contains(QStringLiteral("6/49: прочетени са 3 тегления, а в архива са 2 от тях")));
        const QStringList asked = server.requested();
        QVERIFY(asked.contains(QStringLiteral("/results/6x49/2026-20")));
        QVERIFY(asked.contains(QStringLiteral("/results/6x49/2026-25")));
        QVERIFY(!asked.contains(QStringLiteral("/results/6x49/2026-21")));
        const GameArchive archive = loadArchive(folder.path());
        QCOMPARE(int(archive.RecordCount), int(held.size()) + 2);
        // The archive has draws of 2026 alone, so the draw number is enough to find the record.
        const auto thirty = std::find_if(archive.Slots.begin(), archive.Slots.end(),
                                         [](const DrawRecord& r) { return r.DrawNo == LatestDraw; });
        QCOMPARE(thirty->Numbers, (std::array<quint16, 6>{1, 2, 3, 4, 5, 6}));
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
        // Lets the callback store once, and shows afterwards that it did store; if the awaited
        // address were never announced, the test would fail here and not pass without a conflict.
        bool stored = false;
        const UpdateOutcome outcome =
            update(server.url(), folder.path(), false, {}, GameKind::Game649, [&](const QString& what) {
                // Draw 27 is one the update has found missing, so the other store falls after the
                // archive was examined and before the update saves its own drawings.
                if (stored || !what.endsWith(QStringLiteral("/results/6x49/2026-27")))
                    return;
                // The change writes to the first free slot, at index RecordCount, and recounts so
                // that the new record is included. The empty string returned stands for a change
                // that went through, as the Saved flag is then expected to be set.
                stored = SaveArchiveChange(GameKind::Game649, folder.path(), [](GameArchive& archive) {
                             archive.Slots[archive.RecordCount] = record(2026, 25, 1, {1, 2, 3, 4, 5, 6});
                             RecountRecords(archive);
                             return QString();
                         }).Saved;
            });
        QVERIFY(stored);
        const QStringList lines = updateLines(outcome);
        QVERIFY(!outcome.succeeded());
        // Draws 24 to 30 are seven. Draw 25 was read too, but the archive has the other program's
        // numbers for it, so six remain.
        QVERIFY2(lines.contains(QStringLiteral("6/49: прочетени са 7 тегления, а в архива са 6 от тях")),
                 qPrintable(lines.join(u'\n')));
        QVERIFY(lines.contains(QStringLiteral("6/49: нови тегления: 6 (2026: тиражи 24, 26–30)")));
        const GameArchive archive = loadArchive(folder.path());
        // The 19 records held at first grow by seven: six from the update and one from the other
        // program.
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

    // Only the encodings the fetcher unpacks itself are asked for: no brotli, no zstd.
    void asksOnlyForEncodingsItUnpacks() {
        LocalHttpServer server;
        serveSite(server);
        QTemporaryDir folder;
        writeHeldArchive(folder.path());
        // A dry run is enough, because it sends its requests like a real one.
        QVERIFY(update(server.url(), folder.path(), true).succeeded());
        const QList<QByteArray> heads = server.requestHeads();
        // Without this check the loop below would pass on an empty list.
        QVERIFY(!heads.isEmpty());
        // Header names may come in any case, hence the lower case. The line breaks at both ends
        // pin the whole header line, so a further encoding after "deflate" would fail.
        for (const QByteArray& head : heads)
            QVERIFY2(head.toLower().contains("\r\naccept-encoding: gzip, deflate\r\n"), head.constData());
    }

    // A TLS failure is named in Bulgarian: https to a server that answers in plain HTTP at once.
    void tlsFailureIsNamed() {
        QTcpServer plain;
        // Port 0 lets the system choose a free port, which is read back with serverPort when the
        // address is built.
        QVERIFY(plain.listen(QHostAddress::LocalHost, 0));
        // The handler runs in this thread's event loop, so it gets its turn while the update waits
        // for an answer. One signal may stand for several connections, so the loop takes them
        // until none is left.
        connect(&plain, &QTcpServer::newConnection, &plain, [&plain] {
            while (QTcpSocket* socket = plain.nextPendingConnection()) {
                // Sent without waiting for the client's greeting, so the client meets plain text
                // where it expects a TLS handshake. disconnectFromHost lets the bytes go out
                // before it closes.
                socket->write("HTTP/1.1 400 Bad Request\r\nConnection: close\r\n\r\n");
                socket->disconnectFromHost();
            }
        });
        QTemporaryDir folder;
        writeHeldArchive(folder.path());
        const QString site = QStringLiteral("https://127.0.0.1:%1").arg(plain.serverPort());
        // Five seconds leave room for the handshake to fail by itself; a shorter limit could end
        // in a timeout and another message.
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
        // The time limit is generous at 20 seconds, so that it is the 1 MiB limit that ends the
        // answer.
        PageFetcher fetcher({20000, 1024 * 1024});
        const qint64 before = memoryFigure("VmRSS:");
        // Has to stand just before the fetch: the peak is compared with the size measured one line
        // earlier, and a later reset would hide growth during the fetch.
        QVERIFY(resetPeakMemory());
        const Fetched fetched = fetcher.fetch(server.url().resolved(QUrl(QStringLiteral("/endless"))));
        const qint64 peak = memoryFigure("VmHWM:");
        QVERIFY(fetched.Error.endsWith(QStringLiteral("/endless: отговорът е по-голям от 1 MB")));
        // What had arrived before the limit is not handed on, so a caller cannot take a cut-off
        // answer for a whole one.
        QVERIFY(fetched.Body.isEmpty());
        // The server may have sent more than the fetcher took, because data waits in the socket
        // buffers on both sides; 32 MiB allows for that.
        QVERIFY2(server.streamed() < 32 * 1024 * 1024, qPrintable(QString::number(server.streamed())));
        // The server object lives in this process too, so the 100 MB also cover what it uses.
        QVERIFY2(peak - before < 100, qPrintable(QStringLiteral("%1 MB, then %2 MB").arg(before).arg(peak)));
    }

    // A game's update asks for so many answers of so many bytes in all, and stops with nothing stored
    // when it would need more.
    void budgets_data() {
        QTest::addColumn<int>("requests");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("expected");
        // In each row the other limit is set too high to matter. A full update needs 30 requests
        // here: the statistics page, three yearly files and 26 draws.
        QTest::newRow("requests") << 10 << qint64(64 * 1024 * 1024)
                                  << ": не е поискан: обновяването на играта стигна границата от 10 "
                                     "заявки към сайта";
        // The pages are padded by 40 KiB each, so the padding of four is 163840 bytes and already
        // exceeds the 131072 allowed.
        QTest::newRow("bytes") << 200 << qint64(128 * 1024)
                               << ": обновяването на играта стигна границата от 0,1 MB от сайта";
    }

    void budgets() {
        QFETCH(int, requests);
        QFETCH(qint64, bytes);
        QFETCH(QString, expected);
        LocalHttpServer server;
        serveSite(server);
        // The padding is an HTML comment after the page's end, so it adds bytes without changing
        // the results. A page stays below the 64 KiB allowed for one answer, and only the sum can
        // go over.
        const QByteArray padding = "<!--" + QByteArray(40 * 1024, '-') + "-->";
        server.set(QStringLiteral("/results/6x49"), {200, resultsHtml(2026, LatestDraw) + padding});
        for (int draw = 1; draw < LatestDraw; ++draw)
            server.set(QStringLiteral("/results/6x49/2026-%1").arg(draw),
                       {200, resultsHtml(2026, draw) + padding});
        QTemporaryDir folder;
        writeHeldArchive(folder.path());
        const QByteArray before = readFile(folder.path(), QStringLiteral("649.dat"));

        // The limits are, in order, the time in milliseconds, the bytes of one answer, the bytes
        // of a game's update and its requests.
        const UpdateOutcome outcome =
            update(server.url(), folder.path(), false, {5000, 64 * 1024, bytes, requests});
        const QStringList lines = updateLines(outcome);
        QVERIFY(!outcome.succeeded());
        QVERIFY(outcome.Games.at(0).Stopped);
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [&](const QString& line) {
                                 return line.startsWith(QStringLiteral("Спряно, нищо не е записано: ")) &&
                                        line.endsWith(expected);
                             }),
                 qPrintable(lines.join(u'\n')));
        // The request that would pass the limit must not be sent at all. In the row for bytes this
        // holds easily, as 200 are allowed.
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
        // Thirty is exactly what 6/49 uses up. Both games share this fetcher, so if the count were
        // not started anew, 6/42 would be stopped at its first request.
        PageFetcher fetcher({5000, 64 * 1024, 64 * 1024 * 1024, 30});
        UpdateOptions options;
        options.Source = server.url();
        // Called directly because the helper `update` runs a single game with a fetcher of its
        // own.
        const UpdateOutcome outcome =
            UpdateResults({GameKind::Game649, GameKind::Game642}, folder.path(), fetcher, options);
        QVERIFY2(outcome.succeeded(), qPrintable(updateLines(outcome).join(u'\n')));
        // No 6/42 archive was written, so both draws are new: draw 1 from the yearly file and draw
        // 2 from the latest page.
        QCOMPARE(outcome.Games.at(1).NewCount, 2);
    }

    // Nothing listening: one line, no game updated.
    void noConnection() {
        QTemporaryDir folder;
        writeHeldArchive(folder.path());
        const UpdateOutcome outcome =
            update(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedLocalPort())), folder.path());
        QVERIFY(!outcome.succeeded());
        // A failure to connect concerns the site, not a game, so it is reported in NoConnection
        // and not as a stopped game.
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
        // Mounting needs privileges that an ordinary user lacks, and the test is then skipped. The
        // small tmpfs covers the temporary folder, so the folder's path leads to a disk of 128 KB.
        if (mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=128k") != 0)
            QSKIP("no small file system can be mounted here");
        // An image of just two records, which fits on the small disk. It is written directly, not
        // through SaveArchive, so that the first save to run out of room is the update's.
        const QByteArray before = imageOf({{0, record(2023, 1, 1, numbersOf(2023, 1, 1))},
                                           {1, record(2023, 2, 1, numbersOf(2023, 2, 1))}},
                                          2 * DrawRecordSize);
        writeFile(folder.path(), QStringLiteral("649.dat"), before);
        LocalHttpServer server;
        serveSite(server);
        const UpdateOutcome outcome = update(server.url(), folder.path());
        const QStringList lines = updateLines(outcome);
        // Has to be read before the unmounting, since the files of a tmpfs vanish with it.
        const QByteArray after = readFile(folder.path(), QStringLiteral("649.dat"));
        // Done before the checks, because a failing one returns from the test at once and would
        // leave the file system mounted over a folder that QTemporaryDir then tries to remove.
        umount(mountPoint.constData());
        QVERIFY(!outcome.succeeded());
        // The two filters are chained, so one and the same line has to say that nothing was stored
        // and that the disk is full.
        QVERIFY2(lines.filter(QStringLiteral("Нищо не е записано: ")).filter(QStringLiteral("дискът е пълен")).size() == 1,
                 qPrintable(lines.join(u'\n')));
        QVERIFY2(lines.filter(QStringLiteral("нови тегления")).isEmpty(), qPrintable(lines.join(u'\n')));
        QCOMPARE(after, before);
    }
};

// Makes a main with an event loop but no GUI, so the tests run without a display. The moc output
// is included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestUpdate)
#include "test_update.moc"
