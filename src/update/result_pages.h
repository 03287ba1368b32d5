// What the operator's web pages say: the yearly result files a statistics page links, and the draw that
// a results page shows. Pure functions of the page's text, so that they are tested on saved pages.
#pragma once

#include "archive/draw_record.h"
#include "archive/game_info.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace kavro {

// A game's part of the site's addresses: "6x49".
QString siteGameName(GameKind game);

struct YearFileLink {
    int Year;
    QUrl Address; // absolute, on the page's own host
};

// The links of a statistics page whose text is a year and whose target is a .txt or .docx file on the
// page's host, one per year (the first), ascending. Links in side bars, to other hosts or to another
// game's file are not the game's files.
std::vector<YearFileLink> yearFileLinks(GameKind game, const QString& html, const QUrl& page);

struct PageDraw {
    int Year = 0;
    int Draw = 0;
    std::vector<DrawRecord> Drawings; // drawing 1, 2, ... of the draw
};

// The draw of a results page: the first block "div.tir_result" outside the side bars, its title
// "Тираж 55 - 16.07.2026" and its "span.ball-white" numbers, a group of the game's count per drawing.
// Nothing when the page holds no such block or the block is not a whole, valid draw.
std::optional<PageDraw> resultsPageDraw(GameKind game, const QString& html);

// Whether bytes that should be a result file are a web page instead (a bot check, a login or error
// page).
bool looksLikeWebPage(const QByteArray& bytes);

} // namespace kavro
