// SPDX-License-Identifier: GPL-3.0-or-later
// The prizes of a drawing as its results page shows them: each tier's winners, amount per winner and
// total, and the jackpot, in the currency the page names ("лева" before 2026, "euro" from 2026 on). Kept
// in a side file of the archive folder, "prizes.csv".
#pragma once

#include "archive/archive_save.h"
#include "archive/game_info.h"

#include <QDate>
#include <QDir>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace kavro {

inline constexpr char DrawPrizesFileName[] = "prizes.csv";
inline constexpr qint64 LargestPrizesFile = 16 * 1024 * 1024;
// The bounds of the file's fields, the same for its reader and its writer.
inline constexpr qint64 LargestPrizeAmount = 99'999'999'999'999LL; // in hundredths: 12 digits and cents
inline constexpr qint64 MostPrizeWinners = 1'000'000'000LL;
inline constexpr qsizetype LongestTierName = 40;
inline constexpr int HighestPrizeDraw = 999;
inline constexpr int HighestPrizeDrawing = 9;

struct PrizeTier {
    QString Tier; // as the page names it: "6 числа"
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
    int Drawing = 1;  // a 5/35 draw has two drawings, each with its own table
    QString Currency; // "лева" or "euro"
    std::vector<PrizeTier> Tiers;
    std::optional<Jackpot> Top;

    bool empty() const { return Tiers.empty() && !Top; }
    // The tier of `hits` numbers: the first whose name starts with that count.
    const PrizeTier* tierOf(int hits) const;
};

// Why `prizes` cannot be written as the file's reader reads it; empty where it can.
QString prizesWriteProblem(const DrawPrizes& prizes);

class PrizeBook {
public:
    const DrawPrizes* find(GameKind game, int year, int draw, int drawing = 1) const;
    // The drawing held last among those known for the game.
    const DrawPrizes* latest(GameKind game) const;
    std::vector<const DrawPrizes*> ofGame(GameKind game) const;
    // Every drawing of the draw whose prizes are known, drawing 1 first.
    std::vector<const DrawPrizes*> ofDraw(GameKind game, int year, int draw) const;
    void put(const DrawPrizes& prizes) {
        draws_[{gameIndex(prizes.Game), prizes.Year, prizes.Draw, prizes.Drawing}] = prizes;
    }
    const std::map<std::tuple<int, int, int, int>, DrawPrizes>& all() const { return draws_; }

private:
    std::map<std::tuple<int, int, int, int>, DrawPrizes> draws_; // (game, year, draw, drawing)
};

struct PrizeBookReading {
    PrizeBook Book;
    QString Refusal; // why the text is not a prizes file, with its line
};

// "game,year,draw,drawing,tier,winners,amount,total,currency", a row per tier in the page's order and a
// row "jackpot" whose winners are 1 when it was won, 0 when not, and whose total is empty. Amounts with
// a decimal point. A file of an earlier edition, without the drawing column, holds drawing 1 of each
// draw. Anything else refuses the whole text.
PrizeBookReading parsePrizeBook(const QByteArray& text);
QByteArray prizeBookText(const PrizeBook& book);

// A missing file is an empty book; a damaged one gives an empty book and a Refusal naming the file.
PrizeBookReading LoadPrizeBook(const QDir& folder);
// Adds (or replaces) the drawings of `learned` in the folder's file. A damaged file is left as it is, and
// so it is where a drawing of `learned` could not be read back or the file would grow past its bound.
SaveResult SaveLearnedPrizes(const QDir& folder, const std::vector<DrawPrizes>& learned);

// "Печалби от 6/49, тираж 85/2026 (29.10.2026)" (", теглене 2" for a later drawing), a line per tier and
// the jackpot's line.
QStringList prizeLines(const DrawPrizes& prizes, std::optional<QDate> date);
// "drawing,tier,winners,amount,total,currency" and a row per tier, the jackpot's row last.
QStringList prizeCsvLines(const DrawPrizes& prizes);

// "45,20 €", "1 234,00 лв."
QString moneyText(qint64 hundredths, const QString& currency);

} // namespace kavro
