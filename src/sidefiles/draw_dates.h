// SPDX-License-Identifier: GPL-3.0-or-later
// The date of each draw. The operator numbers a draw once for all its games, so one date serves the
// 6/49, 6/42 and 5/35 drawings of a draw alike. Dates ship with the program and are learned from the
// result pages; what was learned is kept in a side file of the archive folder, "draw_dates.csv".
#pragma once

#include "archive/archive_save.h"
#include "archive/game_archive.h"

#include <QDate>
#include <QDir>
#include <QString>

#include <map>
#include <optional>
#include <utility>

namespace kavro {

inline constexpr char DrawDatesFileName[] = "draw_dates.csv";
// Some 60 years of two draws a week fit many times over.
inline constexpr qint64 LargestDrawDatesFile = 4 * 1024 * 1024;
inline constexpr int HighestDatedDraw = 999;

class DrawDates {
public:
    std::optional<QDate> date(int year, int draw) const;
    void set(int year, int draw, QDate date) { dates_[{year, draw}] = date; }
    // Adds every date of `other`; where both know a draw, `other`'s date is taken.
    void take(const DrawDates& other);
    bool empty() const { return dates_.empty(); }
    qsizetype size() const { return qsizetype(dates_.size()); }
    const std::map<std::pair<int, int>, QDate>& all() const { return dates_; }

private:
    std::map<std::pair<int, int>, QDate> dates_; // (year, draw)
};

struct DrawDatesReading {
    DrawDates Dates;
    QString Refusal; // why the text is not a dates file (with its line); empty when read
};

// "year,draw,date" and one row per draw, the date as 2026-10-25. A row that is not such a row, a date
// that does not exist or a draw dated twice refuses the whole text.
DrawDatesReading parseDrawDates(const QByteArray& text);
QByteArray drawDatesText(const DrawDates& dates);

// The dates that ship with the program.
const DrawDates& shippedDrawDates();

// The shipped dates and those learned in `folder`. A side file that cannot be read or is damaged leaves
// the shipped dates alone and says why in Refusal.
DrawDatesReading LoadDrawDates(const QDir& folder);

// Why `dates` cannot be written as the file's reader reads it; empty where they can.
QString datesWriteProblem(const DrawDates& dates);

// Adds to the folder's side file the dates of `learned` that it does not hold; a date it holds is kept.
// A damaged side file, or a date the reader would refuse, is left out and the save refused.
SaveResult SaveLearnedDates(const QDir& folder, const DrawDates& learned);

// "25.10.2026"
QString dateText(QDate date);

} // namespace kavro
