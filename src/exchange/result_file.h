// SPDX-License-Identifier: GPL-3.0-or-later
// A result file read into drawings: the operator's per-year files of every era, Word documents of
// such lines, and this program's CSV, all giving the same records, all checked by one routine.
#pragma once

#include "archive/draw_record.h"
#include "archive/game_info.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace kavro {

struct ReadDrawing {
    int Line; // from 1; a Word document counts paragraphs
    DrawRecord Record;
};

struct RejectedLine {
    int Line;
    QString Reason;
};

// Each file lists at most this many faulty lines; a stray web page would otherwise fill the screen, and
// keeping more would take memory in proportion to a file's faults.
inline constexpr int ListedProblemsPerFile = 20;

struct ResultFile {
    std::vector<ReadDrawing> Drawings;  // in the order read
    std::vector<RejectedLine> Rejected; // the first ListedProblemsPerFile rejected lines
    int RejectedCount = 0;              // all of them
    QString Refusal;                    // why nothing of the file is taken; empty when it was read
    bool YearMissing = false;           // refused because neither its lines nor its name give a year

    void reject(int line, const QString& reason) {
        if (RejectedCount++ < ListedProblemsPerFile)
            Rejected.push_back({line, reason});
    }
};

// Two drawings of the real 6/42 archive repeat a number, as published. This program's CSV carries an
// archive as it stands, so its rows may repeat a number; the operator's lines may not.
enum class RepeatedNumbers { Refused, Allowed };

// The years the editor accepts, and no others.
inline constexpr int FirstArchiveYear = FirstEditableYear;
int lastArchiveYear(); // this calendar year, and never less than 2020

// A file larger than this is no year's results.
inline constexpr qint64 LargestResultFile = 64 * 1024 * 1024;
// The longest result line is under a hundred characters; a line longer than this is not read at all.
inline constexpr int LongestResultLine = 1000;

// Why a drawing cannot go into the game's archive, or an empty text when it can.
QString checkDrawing(GameKind game, int year, int draw, int drawing, std::span<const int> numbers,
                     RepeatedNumbers repeats = RepeatedNumbers::Refused);

// The year in a file's name: 649_58.txt is 1958, 649_04.txt 2004, 649_2005.txt 2005 (the operator's
// names), and any other name that holds one year of the archive as four digits gives it
// (tiraji_2012.txt: 2012); a name with two different years gives none.
std::optional<int> yearFromFileName(const QString& fileName);

// The game an operator's file name names (649_2005.txt: 6/49), if any.
std::optional<GameKind> gameFromFileName(const QString& fileName);

// Reads one file's bytes, wherever they came from; `fileName` gives the game and year its name may
// tell. The year of a line that holds none is the file name's, else `givenYear`; a file that needs a
// year and has none is refused, as is one that holds no results at all, one larger than
// LargestResultFile and one that cannot be read (a damaged Word document, binary data). Time and memory
// grow linearly with the size of the bytes.
ResultFile readResultFile(GameKind game, const QString& fileName, const QByteArray& bytes,
                          std::optional<int> givenYear = std::nullopt);

} // namespace kavro
