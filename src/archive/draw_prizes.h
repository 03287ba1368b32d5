// SPDX-License-Identifier: GPL-3.0-or-later
// The prizes of a draw as its results page shows them: each tier's winners, amount per winner and total,
// and the jackpot, in the currency of the page ("лева" before 2026, "euro" from 2026 on). Kept in a side
// file of the archive folder, "prizes.csv".
#pragma once

#include "archive/archive_save.h"
#include "archive/game_info.h"

#include <QDate>
#include <QDir>
#include <QStringList>
#include <QString>

#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace kavro {

inline constexpr char DrawPrizesFileName[] = "prizes.csv";
inline constexpr qint64 LargestPrizesFile = 16 * 1024 * 1024;

struct PrizeTier {
    QString Tier;     // as the page names it: "6 числа"
    qint64 Winners = 0;
    qint64 Amount = 0; // per winner, in hundredths (стотинки, cents)
    qint64 Total = 0;  // in hundredths
};

struct Jackpot {
    qint64 Amount = 0; // in hundredths
    bool Won = false;  // "Спечелен"; else "Няма"
};

struct DrawPrizes {
    GameKind Game = GameKind::Game649;
    int Year = 0;
    int Draw = 0;
    QString Currency; // "лева" or "euro"
    std::vector<PrizeTier> Tiers;
    std::optional<Jackpot> Top;

    bool empty() const { return Tiers.empty() && !Top; }
    // The tier of `hits` numbers: the first whose name starts with that count.
    const PrizeTier* tierOf(int hits) const;
};

class PrizeBook {
public:
    const DrawPrizes* find(GameKind game, int year, int draw) const;
    // The draw held last among those known for the game.
    const DrawPrizes* latest(GameKind game) const;
    std::vector<const DrawPrizes*> ofGame(GameKind game) const;
    void put(const DrawPrizes& prizes) { draws_[{gameIndex(prizes.Game), prizes.Year, prizes.Draw}] = prizes; }
    const std::map<std::tuple<int, int, int>, DrawPrizes>& all() const { return draws_; }

private:
    std::map<std::tuple<int, int, int>, DrawPrizes> draws_; // (game, year, draw)
};

struct PrizeBookReading {
    PrizeBook Book;
    QString Refusal; // why the text is not a prizes file, with its line
};

// "game,year,draw,tier,winners,amount,total,currency", a row per tier in the page's order and a row
// "jackpot" whose winners are 1 when it was won, 0 when not, and whose total is empty. Amounts with a
// decimal point. Anything else refuses the whole text.
PrizeBookReading parsePrizeBook(const QByteArray& text);
QByteArray prizeBookText(const PrizeBook& book);

// A missing file is an empty book; a damaged one gives an empty book and a Refusal naming the file.
PrizeBookReading LoadPrizeBook(const QDir& folder);
// Adds (or replaces) the draws of `learned` in the folder's file; a damaged file is left as it is.
SaveResult SaveLearnedPrizes(const QDir& folder, const std::vector<DrawPrizes>& learned);

// "Печалби от 6/49, тираж 85/2026 (29.10.2026)", a line per tier and the jackpot's line.
QStringList prizeLines(const DrawPrizes& prizes, std::optional<QDate> date);
// "tier,winners,amount,total,currency" and a row per tier, the jackpot's row last.
QStringList prizeCsvLines(const DrawPrizes& prizes);

// "45,20 €", "1 234,00 лв."
QString moneyText(qint64 hundredths, const QString& currency);

} // namespace kavro
