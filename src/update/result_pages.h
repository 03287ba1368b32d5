// SPDX-License-Identifier: GPL-3.0-or-later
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
    int Year = 0;       // from the link's text, else from the file's name; 0 where only the file can tell
    QUrl Address;       // absolute, on the page's own scheme, host and port
    int UploadYear = 0; // /content/files/<year>/<month>/<day>/<32 hex>.txt: when the file was put up
    int UploadMonth = 0;
};

// The year a link's text names, if it names exactly one ("2012", "Тегления 2012 г.").
std::optional<int> yearInText(const QString& text);

// The game's yearly result files that a statistics page links: .txt or .docx files on the page's own
// scheme, host and port, named as the game's (642_2012.txt, two-digit years before 2005) or uploaded
// under a date (/content/files/2023/01/12/<32 hex>.docx). One per year (the first), years ascending,
// then those whose year is still to be read from the file, in page order. Links in side bars, to other
// hosts or to another game's file are not the game's files.
std::vector<YearFileLink> yearFileLinks(GameKind game, const QString& html, const QUrl& page);

struct PageDraw {
    int Year = 0;
    int Draw = 0;
    std::vector<DrawRecord> Drawings; // drawing 1, 2, ... of the draw
};

// How many drawings a draw of the game has on a results page: 2 for 5/35, else 1.
int drawingsOnResultsPage(GameKind game);

// The highest draw number a results page may show; the site numbers at most two draws a week.
inline constexpr int HighestPageDrawNo = 110;

// The draw of a results page: the first block "div.tir_result" outside the side bars, its title
// "Тираж 55 - 16.07.2026", and each drawing's "span.ball-white" numbers in its own "div.tir_numbers"
// (after a "div.teglene_title" where the draw has more than one). Nothing when the page holds no such
// block, or the block is not a whole, valid draw of this game: a drawing of another count of numbers,
// more drawings than the game has, a draw number above HighestPageDrawNo.
std::optional<PageDraw> resultsPageDraw(GameKind game, const QString& html);

// Whether bytes that should be a result file are a web page instead (a bot check, a login or error
// page).
bool looksLikeWebPage(const QByteArray& bytes);

} // namespace kavro
