// SPDX-License-Identifier: GPL-3.0-or-later
// The operator's pages as the site writes them, built in the tests: a statistics page's links and a
// results page's draw block, with numbers and prizes made up from each drawing's place.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace kavro::test {

// Six numbers of a drawing, made up from its place so that the drawings of a year's first 27 draws
// differ; the first five are a drawing of 5/35 too.
inline std::array<quint16, 6> numbersOf(int year, int draw, int drawing) {
    const int start = (year * 7 + draw * 5 + drawing * 11) % 27 + 1;
    return {quint16(start),     quint16(start + 1), quint16(start + 2),
            quint16(start + 3), quint16(start + 5), quint16(start + 8)};
}

inline QString numbersText(const std::array<quint16, 6>& numbers, int count, const QString& separator) {
    QStringList text;
    for (int i = 0; i < count; ++i)
        text << QString::number(numbers[i]);
    return text.join(separator);
}

inline QString ballsOf(const std::array<quint16, 6>& numbers, int count = 6) {
    QString html;
    for (int i = 0; i < count; ++i)
        html += QStringLiteral("<span class=\"ball-white\">%1</span>").arg(numbers[i]);
    return html;
}

inline QByteArray statisticsHtml(const QList<std::pair<int, QString>>& links) {
    QString html = QStringLiteral("<!DOCTYPE html><html><head><title>Статистика</title></head><body>"
                                  "<aside class=\"sidebar\"><a href=\"/files/642_2026.txt\">2026</a></aside>"
                                  "<div class=\"content\"><h1>6 от 49</h1><ul>");
    for (const auto& [year, href] : links)
        html += QStringLiteral("<li><a href=\"%2\">%1</a></li>").arg(year).arg(href);
    return (html + QStringLiteral("</ul></div></body></html>")).toUtf8();
}

// An amount as the site writes it: blanks between thousands, a decimal point, the currency after.
inline QString prizeCell(qint64 hundredths, const QString& currency) {
    QString whole = QString::number(hundredths / 100);
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, u' ');
    return QStringLiteral("<td align=\"right\">\n      %1.%2 <span class=\"small\">%3</span>   </td>")
        .arg(whole)
        .arg(hundredths % 100, 2, 10, QLatin1Char('0'))
        .arg(currency);
}

// A prize table as the site writes it: a heading row, then "6 числа" … "3 числа" (5 … 3 for 5/35),
// each with its winners, the amount per winner and the total. The amounts differ by tier and drawing.
inline qint64 pageWinners(int tier) { return qint64(7 - tier) * (7 - tier) * 100 + 1; }
inline qint64 pagePrize(int tier, int drawing) {
    return qint64(tier) * tier * tier * 1000 + drawing * 10 + 5;
}

inline QString prizeTableHtml(int highestTier, int drawing, const QString& currency) {
    QString html = QStringLiteral("<div class=\"tir_pechalbi table-responsive\"><table class=\"table\"><tr>"
                                  "<th scope=\"col\">&nbsp;числа</th><th scope=\"col\">Брой печалби</th>"
                                  "<th>Размер на печалбата</th><th>Обща сума на печалбите</th></tr>");
    for (int tier = highestTier; tier >= 3; --tier)
        html += QStringLiteral("<tr><td>%1 числа</td><td>%2</td>").arg(tier).arg(pageWinners(tier)) +
                prizeCell(pagePrize(tier, drawing), currency) +
                prizeCell(pagePrize(tier, drawing) * pageWinners(tier), currency) + QStringLiteral("</tr>");
    return html + QStringLiteral("</table></div>");
}

// A results page as the site has it: a menu and the list of the latest draws (ul.dropdown-menu) before
// the draw block; in the block the title, each drawing's numbers in a div.tir_numbers (after a
// div.teglene_title where there are two), the jackpot and each drawing's prize table; after it a side
// bar with another draw's block.
inline QString drawingsHtml(const std::vector<QString>& balls, const QString& currency) {
    QString html;
    for (std::size_t i = 0; i < balls.size(); ++i) {
        if (balls.size() > 1)
            html += QStringLiteral("<div class=\"teglene_title\">Теглене %1</div>").arg(i + 1);
        html +=
            QStringLiteral("<div class=\"tir_numbers\"><div class=\"row\"><div class=\"col-sm-6\">Печеливши "
                           "числа</div><div class=\"col-sm-6 text-right\">%1</div></div></div>")
                .arg(balls[i]);
        if (i == 0)
            html += QStringLiteral(
                        "<div class=\"tir_jackpot\"><div class=\"row\"><div class=\"col-sm-6\">Джакпот"
                        "</div><div class=\"col-sm-6 sum\">2 287 643.62 <span class=\"small\">%1</span>"
                        "</div></div></div>")
                        .arg(currency);
        html +=
            prizeTableHtml(balls[i].count(QStringLiteral("ball-white")) == 5 ? 5 : 6, int(i) + 1, currency);
    }
    return html;
}

inline QByteArray resultsPage(int year, int draw, const std::vector<QString>& balls) {
    const QString currency = year >= 2026 ? QStringLiteral("euro") : QStringLiteral("лева");
    QString html =
        QStringLiteral("<html><body><nav><ul class=\"dropdown-menu\"><li><a href=\"/news\">Новини</a>"
                       "</li></ul></nav><div class=\"content\"><ul class=\"dropdown-menu "
                       "dropdown-menu-right\">");
    for (int listed = draw; listed >= std::max(0, draw - 25); --listed)
        html +=
            QStringLiteral("<li><a href=\"https://info.toto.bg/results/6x49/%1-%2\">Тираж %2 - %1</a></li>")
                .arg(year)
                .arg(listed);
    html +=
        QStringLiteral("</ul></div><div class=\"tir_result\"><h2 class=\"tir_title\"> Тираж %1 - 16.07.%2 "
                       "</h2>")
            .arg(draw)
            .arg(year);
    html += drawingsHtml(balls, currency);
    html +=
        QStringLiteral("</div><div class=\"sb-left\"><div class=\"side s5x35\"><div class=\"tir_result\">"
                       "<div class=\"tiraj\">Тираж 99 - 01.01.2026</div><div class=\"tir_numbers\">%1</div>"
                       "<div class=\"tir_pechalbi\"><table><tr><td>6 числа</td><td>1</td><td>-1.00 usd</td>"
                       "<td>1.00 usd</td></tr></table></div></div></div></div></body></html>")
            .arg(ballsOf({1, 2, 3, 4, 5, 6}));
    return html.toUtf8();
}

inline QByteArray resultsHtml(int year, int draw, int drawings = 1, int count = 6) {
    std::vector<QString> balls;
    for (int drawing = 1; drawing <= drawings; ++drawing)
        balls.push_back(ballsOf(numbersOf(year, draw, drawing), count));
    return resultsPage(year, draw, balls);
}

inline const QByteArray BotCheck("<!DOCTYPE html><html><head><title>Проверка</title></head><body>"
                                 "<p>Моля, потвърдете, че не сте робот.</p></body></html>");

} // namespace kavro::test
