// SPDX-License-Identifier: GPL-3.0-or-later
// The operator's pages as the site writes them, built in the tests: a statistics page's links and a
// results page's blocks of balls, with numbers made up from each drawing's place.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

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

// A results page as the site has it: another game's draw in the side bar, the draw's title, a jackpot
// block, each drawing's numbers in a div.tir_numbers (after a div.teglene_title where there are two),
// and a prize table after the block.
inline QString drawingsHtml(const std::vector<QString>& balls) {
    QString html;
    for (std::size_t i = 0; i < balls.size(); ++i) {
        if (balls.size() > 1)
            html += QStringLiteral("<div class=\"teglene_title\">Теглене %1</div>").arg(i + 1);
        html += QStringLiteral("<div class=\"tir_numbers\">%1</div>").arg(balls[i]);
    }
    return html;
}

inline QByteArray resultsPage(int year, int draw, const std::vector<QString>& balls) {
    QString html = QStringLiteral("<html><body><aside class=\"sidebar\"><div class=\"tir_result\">"
                                  "<h3>Тираж 99 - 01.01.2026</h3><div class=\"tir_numbers\">%1</div></div>"
                                  "</aside><main><div class=\"tir_result\"><div class=\"title\">Тираж %2 - "
                                  "16.07.%3</div><div class=\"jackpot\">Джакпот: <span class=\"ball-white\">"
                                  "3</span> 000 000 лв.</div>")
                       .arg(ballsOf({1, 2, 3, 4, 5, 6}))
                       .arg(draw)
                       .arg(year);
    html += drawingsHtml(balls);
    html += QStringLiteral("</div><table class=\"prizes\"><tr><td><span class=\"ball-white\">6</span> "
                           "числа</td><td>1&nbsp;234,00 лв.</td></tr></table></main></body></html>");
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
