// SPDX-License-Identifier: GPL-3.0-or-later
// What the operator's pages say, on pages built in the test: the yearly files a statistics page links,
// and the draw a results page shows, on pages a browser would tolerate and on pages cut short.
#include "archive/game_info.h"
#include "support/result_pages_html.h"
#include "update/result_pages.h"

#include <QTest>

using namespace kavro;
using namespace kavro::test;

class TestResultPages : public QObject {
    Q_OBJECT

private slots:
    // The game's yearly files outside the side bars, on the page's scheme, host and port: named as the
    // game's file or uploaded under a date; the year from the link's text, else the file's name, else
    // left to the file (0). One per year, years ascending.
    void statisticsPageLinks() {
        const QString hex = QStringLiteral("0123456789abcdef0123456789abcdef");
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
        QStringList found;
        for (const YearFileLink& link : links)
            found << QStringLiteral("%1 %2 %3/%4")
                         .arg(link.Year)
                         .arg(link.Address.toString())
                         .arg(link.UploadYear)
                         .arg(link.UploadMonth);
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
        const QString block =
            "<div class=\"tir_result\">Тираж 5 - 01.02.2026<div class=\"tir_numbers\">" +
            ballsOf({3, 9, 17, 28, 33, 41}) + "</div></div>";
        const QString found = "2026/5: 1 3,9,17,28,33,41";
        QTest::newRow("blocks in a script and a comment are none")
            << GameKind::Game649
            << "<script>var s = '<div class=\"tir_result\">Тираж 1 - 01.01.2026" +
                   ballsOf({1, 2, 3, 4, 5, 6}) +
                   "</div>';</script><!-- <div class=\"tir_result\">Тираж 2 - 01.01.2026</div> -->" + block
            << found;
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
        QTest::newRow("the page ends in a script before the block")
            << GameKind::Game649 << "<script>" + block << "";
        QTest::newRow("the page ends in a comment before the block")
            << GameKind::Game649 << "<!--" + block << "";
        QTest::newRow("a number out of range")
            << GameKind::Game642
            << "<div class=\"tir_result\">Тираж 5 - 01.02.2026<div class=\"tir_numbers\">" +
                   ballsOf({1, 2, 3, 4, 5, 43}) + "</div></div>"
            << "";
        QTest::newRow("two drawings for 6/42")
            << GameKind::Game642 << QString::fromUtf8(resultsHtml(2026, 7, 2)) << "";
        QTest::newRow("three drawings for 5/35")
            << GameKind::Game535 << QString::fromUtf8(resultsHtml(2026, 7, 3, 5)) << "";
        QTest::newRow("a drawing of 5/35 with six numbers")
            << GameKind::Game535
            << QString::fromUtf8(
                   resultsPage(2026, 7, {ballsOf({1, 2, 3, 4, 5}), ballsOf({6, 7, 8, 9, 10, 11})}))
            << "";
        QTest::newRow("draw 111") << GameKind::Game649 << QString::fromUtf8(resultsHtml(2026, 111)) << "";
        QTest::newRow("draw 110") << GameKind::Game649 << QString::fromUtf8(resultsHtml(2026, 110))
                                  << "2026/110: 1 2,3,4,5,7,10";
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
};

QTEST_GUILESS_MAIN(TestResultPages)
#include "test_result_pages.moc"
