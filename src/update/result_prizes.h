// SPDX-License-Identifier: GPL-3.0-or-later
// What a results page tells beside the numbers: the date of its draw ("Тираж 84 - 25.10.2026"), the
// prize table (div.tir_pechalbi) and the jackpot (div.tir_jackpot).
#pragma once

#include "archive/draw_dates.h"
#include "archive/draw_prizes.h"
#include "archive/game_info.h"

#include <QDate>
#include <QDir>
#include <QString>
#include <QStringList>

#include <optional>

namespace kavro {

struct PageFacts {
    int Year = 0;
    int Draw = 0;
    QDate Date; // invalid where the title holds no real date
    DrawPrizes Prizes; // no tiers and no jackpot where the page shows none
};

// The facts of the page's draw block (the first div.tir_result outside the side bars) and of the first
// prize table and jackpot outside them; nothing where the page names no draw.
std::optional<PageFacts> resultsPageFacts(GameKind game, const QString& html);

// The facts of the pages an update reads, kept in the side files once its drawings are stored.
class PageFactsKept {
public:
    void read(GameKind game, const QByteArray& page);
    // Adds the dates and prizes read to the folder's side files; a line says what could not be saved.
    void keep(const QDir& folder, QStringList& lines) const;

private:
    DrawDates dates_;
    std::vector<DrawPrizes> prizes_;
};

} // namespace kavro
