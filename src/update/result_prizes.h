// SPDX-License-Identifier: GPL-3.0-or-later
// What a results page tells beside the numbers, all within its draw block (div.tir_result): the date
// of its draw ("Тираж 84 - 25.10.2026"), and for each drawing its jackpot (div.tir_jackpot) and prize
// table (div.tir_pechalbi).
#pragma once

#include "archive/game_archive.h"
#include "archive/game_info.h"
#include "sidefiles/draw_dates.h"
#include "sidefiles/draw_prizes.h"

#include <QDate>
#include <QDir>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace kavro {

struct PageFacts {
    int Year = 0;
    int Draw = 0;
    QDate Date;                     // invalid where the title holds no real date
    std::vector<DrawPrizes> Prizes; // each drawing whose table or jackpot the page shows, in order
    QStringList Refused;            // a table or jackpot not taken, and why
};

// An amount as the site writes it ("2 538 119.44 euro", "35.00 euro", "1 234,56 лв."): its hundredths
// and currency ("лева" or "euro"), or why it is not one (no currency, another currency, a sign, more
// than 12 digits).
struct PageAmount {
    qint64 Hundredths = 0;
    QString Currency;
    QString Problem;
};
PageAmount pageAmount(const QString& text);

// The facts of the page's draw block, the first div.tir_result outside the side bars; nothing where the
// page names no draw. A drawing's table is the div.tir_pechalbi after its div.tir_numbers.
std::optional<PageFacts> resultsPageFacts(GameKind game, const QString& html);

// The draws the page offers one by one (its list ul.dropdown-menu of links …/results/6x49/2026-30),
// as (year, draw), in page order.
std::vector<std::pair<int, int>> offeredDraws(GameKind game, const QString& html);

// The facts of the pages an update reads, kept in the side files once its drawings are stored.
class PageFactsKept {
public:
    void read(GameKind game, const QByteArray& page);
    // Adds to the folder's side files the dates and prizes of the pages whose every drawing `held`
    // holds with the page's numbers. A page that conflicts with the archive gives nothing; a date other
    // than the one known for the draw is named and not taken; a refused amount is named. False, with a
    // line, where a side file could not be saved.
    bool keep(const QDir& folder, const GameArchive& held, QStringList& lines) const;

private:
    struct Page {
        PageFacts Facts;
        std::vector<DrawRecord> Drawings;
    };
    GameKind game_ = GameKind::Game649;
    std::vector<Page> pages_;
};

} // namespace kavro
