// SPDX-License-Identifier: GPL-3.0-or-later
// One line of a result file: which layout it is in, told by what it looks like, and what it says.
#pragma once

#include <QString>
#include <QStringTokenizer>
#include <QStringView>

#include <vector>

namespace kavro {

// The year of a line that does not say one; a year written as 0 is a year, and a wrong one.
inline constexpr int NoYear = -1;

// A draw and the numbers of one or more of its drawings, as one line gives them.
struct LineDrawings {
    int Year = NoYear; // NoYear where the line does not say; the file's year applies then
    int Draw = 0;
    int FirstDrawing = 1;       // drawing number of the first group; the others follow on
    std::vector<int> Numbers;   // the groups' numbers one after another
    std::vector<int> GroupEnds; // where each group ends in Numbers

    int groupCount() const { return int(GroupEnds.size()); }
};

enum class LineKind {
    Heading,    // no draw on it: skipped
    Drawings,   // read into LineDrawings
    Unreadable, // looks like a result line, but is not one
};

// The draw that the operator's files of 6/42 and 5/35 print as "НГ" (New Year), as the 6/49 file of the
// same year numbers that evening.
inline constexpr int NewYearDrawNo = 601;

// A line of the operator's files, in any of the layouts they have used over the years. With the game's
// count of numbers a drawing, a group that holds them all ends at a wide gap even after a comma
// ("19,     1,11,…"); without it, only a blank with no comma before it ends a group.
LineKind readOperatorLine(QStringView line, LineDrawings& read, int numbersPerDrawing = 0);

// A data row of this program's CSV: year,draw,drawing,n1,...
LineKind readCsvRow(QStringView line, LineDrawings& read);

// The CSV header "year,draw,drawing,n1,..,nK": K, or 0 when the line is not that header.
int csvHeaderNumberCount(QStringView line);

} // namespace kavro
