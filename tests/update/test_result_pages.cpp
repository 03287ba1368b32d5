// SPDX-License-Identifier: GPL-3.0-or-later
// What the operator's pages say, on the real pages and on pages built in the test: the yearly files a
// statistics page links, the draw a results page shows (on pages a browser would tolerate and on pages
// cut short), its date, jackpot and each drawing's prizes, and the draws the site offers.
#include "archive/game_info.h"
#include "support/archive_fixture.h"
#include "support/result_pages_html.h"
#include "update/result_pages.h"
#include "update/result_prizes.h"

#include <QFile>
#include <QTest>

using namespace kavro;
using namespace kavro::test;

namespace {

// Checks how the draw, date, prizes and links are read from the operator's HTML, on saved pages
// and on markup built in the rows. Each test passes a page as text to functions such as
// resultsPageDraw() and resultsPageFacts(), turns the result into short strings and compares
// those, so a failure prints a readable difference. realPage() returns an empty string when a
// sample file cannot be opened, and realPages() takes that as a reason to skip. The tests share no
// state, and none needs a window or the network.
QString realPage(const QString& name) {
    QFile file(QDir(sampleDataFolder()).filePath(QStringLiteral("pages/") + name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// "1 euro 4:64015 J228764362; 2 …", then " | " and what was refused.
QString factsText(const PageFacts& facts) {
    QStringList drawings;
    for (const DrawPrizes& prizes : facts.Prizes) {
        QString text = QString::number(prizes.Drawing) + u' ' + prizes.Currency;
        // A null from tierOf() means there is no tier for four hits, and the text then leaves that
        // part out. Amounts are whole hundredths: 640.15 is shown as 64015.
        if (const PrizeTier* four = prizes.tierOf(4))
            text += QStringLiteral(" 4:") + QString::number(four->Amount);
        // A drawing with no jackpot shows "-", so "2 euro 4:64025 -" differs from a jackpot of
        // zero, which would read J0.
        text +=
            prizes.Top ? QStringLiteral(" J") + QString::number(prizes.Top->Amount) : QStringLiteral(" -");
        drawings << text;
    }
    QString text = drawings.join(QStringLiteral("; "));
    // Refusals come after the drawings. When no prizes were taken the text begins with " | ",
    // which is how the rows below tell that a refusal left nothing behind.
    if (!facts.Refused.isEmpty())
        text += QStringLiteral(" | ") + facts.Refused.join(QStringLiteral("; "));
    return text;
}

} // namespace

class TestResultPages : public QObject {
    Q_OBJECT

private slots:
    // The game's yearly files outside the side bars, on the page's scheme, host and port: named as the
    // game's file or uploaded under a date; the year from the link's text, else the file's name, else
    // left to the file (0). One per year, years ascending.
    void statisticsPageLinks() {
        // A file name that holds neither the game's name nor a year, so a link to it can be
        // accepted only for the dated folders in its path.
        const QString hex = QStringLiteral("0123456789abcdef0123456789abcdef");
        // Links to be passed over stand among the good ones: 2019 is in a side bar, one 2022 is on
        // another host and the other on port 8443, 642_2023 belongs to another game, /news/2025
        // names no file, 2026 is inside a comment, and notes.txt has neither the game's name nor a
        // dated path.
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
        // The last argument is the page's own address, against which links are resolved:
        // "649_2021.docx" lands under /statistika/, "/f/649_2020.txt" at the root of the site.
        const std::vector<YearFileLink> links =
            yearFileLinks(GameKind::Game649, html, QUrl(QStringLiteral("https://site.test/statistika/6x49")));
        QStringList found;
        for (const YearFileLink& link : links)
            found << QStringLiteral("%1 %2 %3/%4")
                         .arg(link.Year)
                         .arg(link.Address.toString())
                         .arg(link.UploadYear)
                         .arg(link.UploadMonth);
        // The year of upload is not the year of the draws: the file under 2024/03 counts as 2023
        // because its link says so. 2025 comes from the file's name, as "Архив" holds no year. Of
        // the two links for 2024 the first is kept, and year 0 comes last although it is the
        // smallest.
        QCOMPARE(found,
                 (QStringList{"2020 https://site.test/f/649_2020.txt 0/0",
                              "2021 https://site.test/statistika/649_2021.docx 0/0",
                              "2023 https://site.test/content/files/2024/03/01/" + hex + ".docx 2024/3",
                              "2024 https://site.test/f/649_2024.docx 0/0",
                              "2025 https://site.test/f/649_2025.txt 0/0",
                              "0 https://site.test/content/files/2024/01/09/" + hex + ".txt 2024/1"}));
    }

    void resultsPageBlocks_data() {
        QTest::addColumn<GameKind>("game");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected"); // "year/draw: drawing numbers; ..." or empty: no draw
        QTest::newRow("6/49 beside a side bar and a prize table")
            << GameKind::Game649 << QString::fromUtf8(resultsHtml(2026, 55))
            << "2026/55: 1 24,25,26,27,29,32";
        // The arguments after the draw are the number of drawings and of numbers in each, here 2
        // and 5. Both drawings belong to one draw and keep their order.
        QTest::newRow("5/35, two drawings")
            << GameKind::Game535 << QString::fromUtf8(resultsHtml(2026, 7, 2, 5))
            << "2026/7: 1 27,28,29,30,32; 2 11,12,13,14,16";
        QTest::newRow("a bot check") << GameKind::Game649 << QString::fromUtf8(BotCheck) << "";
        QTest::newRow("only a side bar's block")
            << GameKind::Game649
            << "<div class=\"side-results\"><div class=\"tir_result\">Тираж 5 - 01.02.2026"
               "<div class=\"tir_numbers\">" +
                   ballsOf({1, 2, 3, 4, 5, 6}) + "</div></div></div>"
            << "";
        QTest::newRow("five numbers for 6/49")
            << GameKind::Game649 << QString::fromUtf8(resultsHtml(2026, 7, 1, 5)) << "";
        // Pages a browser would tolerate, and pages that end where a tag, a script or a comment does not.
        const QString block = "<div class=\"tir_result\">Тираж 5 - 01.02.2026<div class=\"tir_numbers\">" +
                              ballsOf({3, 9, 17, 28, 33, 41}) + "</div></div>";
        const QString found = "2026/5: 1 3,9,17,28,33,41";
        // The decoys, draws 1 and 2, stand before the real block, so a plain text search for
        // tir_result would stop at the wrong one.
        QTest::newRow("blocks in a script and a comment are none")
            << GameKind::Game649
            << "<script>var s = '<div class=\"tir_result\">Тираж 1 - 01.01.2026" +
                   ballsOf({1, 2, 3, 4, 5, 6}) +
                   "</div>';</script><!-- <div class=\"tir_result\">Тираж 2 - 01.01.2026</div> -->" + block
            << found;
        // The ">" inside the quoted attribute must not end the tag, and end tags that match no
        // open element must not close the block before its numbers.
        QTest::newRow("a quoted '>' and stray end tags")
            << GameKind::Game649
            << "<div class=\"tir_result\" data-note=\"a>b\">Тираж 5 - 01.02.2026</span></p>"
               "<div class=\"tir_numbers\">" +
                   ballsOf({3, 9, 17, 28, 33, 41}) + "</td></div></div>"
            << found;
        QTest::newRow("400 elements left open before the block")
            << GameKind::Game649 << QString("<div>").repeated(400) + block << found;
        QTest::newRow("the page ends in a tag after the block")
            << GameKind::Game649 << block + "<a href=\"x" << found;
        // An unclosed script runs to the end of the page and swallows the block, so no draw is
        // found; the comment row below works the same way.
        QTest::newRow("the page ends in a script before the block")
            << GameKind::Game649 << "<script>" + block << "";
        QTest::newRow("the page ends in a comment before the block")
            << GameKind::Game649 << "<!--" + block << "";
        // 43 is one above the highest number of 6/42. One bad number loses the whole draw, though
        // the other five are valid.
        QTest::newRow("a number out of range")
            << GameKind::Game642
            << "<div class=\"tir_result\">Тираж 5 - 01.02.2026<div class=\"tir_numbers\">" +
                   ballsOf({1, 2, 3, 4, 5, 43}) + "</div></div>"
            << "";
        QTest::newRow("two drawings for 6/42")
            << GameKind::Game642 << QString::fromUtf8(resultsHtml(2026, 7, 2)) << "";
        QTest::newRow("three drawings for 5/35")
            << GameKind::Game535 << QString::fromUtf8(resultsHtml(2026, 7, 3, 5)) << "";
        // The first drawing is correct by itself; it is still not returned, because a draw is
        // taken whole or not at all.
        QTest::newRow("a drawing of 5/35 with six numbers")
            << GameKind::Game535
            << QString::fromUtf8(
                   resultsPage(2026, 7, {ballsOf({1, 2, 3, 4, 5}), ballsOf({6, 7, 8, 9, 10, 11})}))
            << "";
        QTest::newRow("draw 111") << GameKind::Game649 << QString::fromUtf8(resultsHtml(2026, 111)) << "";
        // With the row before it this marks the edge: 110 is the last draw number accepted, 111
        // the first refused.
        QTest::newRow("draw 110") << GameKind::Game649 << QString::fromUtf8(resultsHtml(2026, 110))
                                  << "2026/110: 1 2,3,4,5,7,10";
        QTest::newRow("numbers outside any div.tir_numbers")
            << GameKind::Game649
            << "<div class=\"tir_result\">Тираж 5 - 01.02.2026" + ballsOf({1, 2, 3, 4, 5, 6}) + "</div>"
            << "";
    }

    // No draw becomes an empty string, so one comparison serves the rows that find a draw and
    // those that must not. The count of numbers comes from gameInfo(), so 5/35 shows five.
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

    // The operator's own pages: within the draw block, not the side bar's latest drawings of every game.
    void realPages_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("offered");      // the draws of 2026 that its list offers
        QTest::addColumn<QStringList>("expected"); // the drawing, then the prizes as the window shows them
        // The range reads from newest to oldest: 53 down to 28 without a gap, 26 draws. The prize
        // lines can be checked by hand, since winners times amount gives the total: 12 * 2128.70 =
        // 25544.40.
        QTest::newRow("50/2026") << "6x49_2026-50.html"
                                 << "53–28"
                                 << QStringList{"2026/50: 2,4,17,33,35,38",
                                                "Печалби от 6/49, тираж 50/2026 (28.06.2026)",
                                                "6 числа: печеливши 0, по 0,00 €, общо 0,00 €",
                                                "5 числа: печеливши 12, по 2 128,70 €, общо 25 544,40 €",
                                                "4 числа: печеливши 597, по 47,30 €, общо 28 238,10 €",
                                                "3 числа: печеливши 11447, по 5,30 €, общо 60 669,10 €",
                                                "Джакпот: 2 287 643,62 €, Няма"};
        QTest::newRow("51/2026") << "6x49_2026-51.html"
                                 << "52–28"
                                 << QStringList{"2026/51: 8,9,12,18,33,38",
                                                "Печалби от 6/49, тираж 51/2026 (02.07.2026)",
                                                "6 числа: печеливши 0, по 0,00 €, общо 0,00 €",
                                                "5 числа: печеливши 17, по 1 186,40 €, общо 20 168,80 €",
                                                "4 числа: печеливши 835, по 26,70 €, общо 22 294,50 €",
                                                "3 числа: печеливши 13615, по 3,50 €, общо 47 652,50 €",
                                                "Джакпот: 2 365 137,01 €, Няма"};
        QTest::newRow("latest, 55/2026")
            << "6x49_latest_2026-55.html"
            << "55–30"
            << QStringList{"2026/55: 5,10,17,20,42,47",
                           "Печалби от 6/49, тираж 55/2026 (16.07.2026)",
                           "6 числа: печеливши 0, по 0,00 €, общо 0,00 €",
                           "5 числа: печеливши 19, по 1 281,80 €, общо 24 354,20 €",
                           "4 числа: печеливши 574, по 46,90 €, общо 26 920,60 €",
                           "3 числа: печеливши 10791, по 5,40 €, общо 58 271,40 €",
                           "Джакпот: 2 724 436,24 €, Няма"};
    }

    void realPages() {
        QFETCH(QString, file);
        QFETCH(QString, offered);
        QFETCH(QStringList, expected);
        const QString html = realPage(file);
        if (html.isEmpty())
            QSKIP("no real result pages beside the project (../shared/data/pages)");
        const std::optional<PageDraw> draw = resultsPageDraw(GameKind::Game649, html);
        const std::optional<PageFacts> facts = resultsPageFacts(GameKind::Game649, html);
        // These checks guard the code below, which dereferences both optionals and takes element 0
        // of each list; a 6/49 draw has exactly one drawing.
        QVERIFY(draw && facts && draw->Drawings.size() == 1 && facts->Prizes.size() == 1);
        QVERIFY2(facts->Refused.isEmpty(), qPrintable(facts->Refused.join(u'\n')));
        QStringList shown{QStringLiteral("%1/%2: ").arg(draw->Year).arg(draw->Draw) +
                          numbersText(draw->Drawings[0].Numbers, 6, QStringLiteral(","))};
        shown << prizeLines(facts->Prizes[0], facts->Date);
        QCOMPARE(shown, expected);
        // The list of the latest draws when the page was saved, not the menu's other lists.
        QStringList listed;
        int expectedDraw = offered.section(u'–', 0, 0).toInt();
        for (const auto& [year, number] : offeredDraws(GameKind::Game649, html))
            if (year == 2026 && number == expectedDraw--)
                listed << QString::number(number);
        QCOMPARE(listed.first() + u'–' + listed.last(), offered);
        // Equal sizes mean that nothing else was offered, neither a draw of another year nor one
        // out of order.
        QCOMPARE(int(offeredDraws(GameKind::Game649, html).size()), listed.size());
        QVERIFY(offeredDraws(GameKind::Game535, html).empty());
    }

    // Amounts as the site writes them, each with its currency, and each drawing with its own table; what
    // is not such an amount is refused with the drawing named, never taken in another currency.
    void pageFacts_data() {
        QTest::addColumn<GameKind>("game");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected"); // factsText
        const QString page = QString::fromUtf8(resultsHtml(2026, 55));
        const QString fourHits = QStringLiteral("640.15 <span class=\"small\">euro</span>");
        // Works on a copy, as QString::replace changes its object, so each row starts from the
        // same page with only the four-hit amount altered.
        const auto changed = [&](const QString& into) { return QString(page).replace(fourHits, into); };
        const QString refusedFour = QStringLiteral(" | тираж 55/2026: печалбите не са взети: „");
        QTest::newRow("6/49 beside a side bar")
            << GameKind::Game649 << page << QDate(2026, 7, 16) << "1 euro 4:64015 J228764362";
        QTest::newRow("5/35, a table for each drawing")
            << GameKind::Game535 << QString::fromUtf8(resultsHtml(2026, 7, 2, 5)) << QDate(2026, 7, 16)
            << "1 euro 4:64015 J228764362; 2 euro 4:64025 -";
        QTest::newRow("leva, before 2026") << GameKind::Game649 << QString::fromUtf8(resultsHtml(2025, 7))
                                           << QDate(2025, 7, 16) << "1 лева 4:64015 J228764362";
        QTest::newRow("a decimal comma")
            << GameKind::Game649 << changed("640,15 €") << QDate(2026, 7, 16) << "1 euro 4:64015 J228764362";
        // Twelve digits before the point are the limit; with the two after it the amount in
        // hundredths has fourteen, far beyond 32 bits.
        QTest::newRow("twelve digits") << GameKind::Game649 << changed("999 999 999 999.99 euro")
                                       << QDate(2026, 7, 16) << "1 euro 4:99999999999999 J228764362";
        QTest::newRow("thirteen digits")
            << GameKind::Game649 << changed("1 000 000 000 000.00 euro") << QDate(2026, 7, 16)
            << refusedFour + "1 000 000 000 000.00 euro“ има повече от 12 цифри";
        // The whole drawing is dropped: the jackpot on this page is unchanged, yet no "1 euro"
        // part stands before the bar.
        QTest::newRow("negative") << GameKind::Game649 << changed("-640.15 euro") << QDate(2026, 7, 16)
                                  << refusedFour + "-640.15 euro“ е отрицателна сума";
        QTest::newRow("another currency") << GameKind::Game649 << changed("640.15 USD") << QDate(2026, 7, 16)
                                          << refusedFour + "640.15 USD“ не е в лева или евро";
        // A bare number gets no currency by guess, even though the rest of the page is in euro.
        QTest::newRow("no currency") << GameKind::Game649 << changed("640.15") << QDate(2026, 7, 16)
                                     << refusedFour + "640.15“ не е в лева или евро";
        QTest::newRow("leva in a page of euro")
            << GameKind::Game649 << changed("640.15 лв.") << QDate(2026, 7, 16)
            << refusedFour.chopped(1) + "сумите са в две валути";
        // The message shows the text without its span tag. Though only the jackpot is at fault,
        // the drawing's prizes are not returned either.
        QTest::newRow("a jackpot in another currency")
            << GameKind::Game649
            << QString(page).replace(QStringLiteral("2 287 643.62 <span class=\"small\">euro"),
                                     QStringLiteral("2 287 643.62 <span class=\"small\">$"))
            << QDate(2026, 7, 16)
            << " | тираж 55/2026: джакпотът не е взет: „2 287 643.62 $“ не е в лева или евро";
        QTest::newRow("no prizes") << GameKind::Game649
                                   << "<div class=\"tir_result\">Тираж 7 - 23.01.2026</div>"
                                   << QDate(2026, 1, 23) << "";
        // 31 February still yields facts, with an invalid date; the reader must not fall back to a
        // neighbouring day.
        QTest::newRow("no such day") << GameKind::Game649
                                     << "<div class=\"tir_result\">Тираж 7 - 31.02.2026</div>" << QDate()
                                     << "";
    }

    void pageFacts() {
        QFETCH(GameKind, game);
        QFETCH(QString, html);
        QFETCH(QDate, date);
        QFETCH(QString, expected);
        const std::optional<PageFacts> facts = resultsPageFacts(game, html);
        QVERIFY(facts);
        QCOMPARE(facts->Date, date); // invalid where the day does not exist
        QCOMPARE(factsText(*facts), expected);
        // What the page reader accepts must also be fit for writing, so the twelve-digit row is
        // tried against this check too. An empty string from prizesWriteProblem() means there is
        // nothing to object to.
        for (const DrawPrizes& prizes : facts->Prizes)
            QCOMPARE(prizesWriteProblem(prizes), QString());
    }
};

// Creates only a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestResultPages)
#include "test_result_pages.moc"
