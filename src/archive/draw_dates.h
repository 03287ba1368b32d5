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

// Adds `learned` to the folder's side file. A damaged side file is left as it is and the save refused.
SaveResult SaveLearnedDates(const QDir& folder, const DrawDates& learned);

// The dates that hold for a game's archive: a year whose records number their draws beyond the last
// dated draw of the year is numbered otherwise than the operator numbers it, and gets no date at all.
DrawDates datesForArchive(const DrawDates& dates, const GameArchive& archive);

// "25.10.2026"
QString dateText(QDate date);

} // namespace kavro
