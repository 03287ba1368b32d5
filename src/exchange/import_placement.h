// SPDX-License-Identifier: GPL-3.0-or-later
// Where an import puts what it read: each drawing sorted into new, present or conflicting against the
// archive, and the new ones placed in time order. Only the shipped history renumbers held records.
#pragma once

#include "archive/game_archive.h"
#include "archive/game_info.h"
#include "exchange/result_file.h"

#include <QString>

#include <vector>

namespace kavro::importing {

// One file of an import: what was read from it and what became of its drawings.
struct FileTally {
    QString Name;
    ResultFile Read;
    int New = 0;
    int Present = 0;
    int NoRoom = 0;
    int Renumbered = 0;     // held records that took the shipped draw and drawing numbers
    std::vector<int> Stale; // slots of held records the shipped history lacks, under numbers it gives another
    std::vector<RejectedLine> Conflicts; // the first ListedProblemsPerFile of them
    int ConflictCount = 0;               // keys held with other numbers, and drawings held under another key
    std::vector<int> ConflictYears;      // the years of all of them, ascending, once each
};

// What a source may do to held records. An outside source (a file, a drop, a page) matches a drawing by
// year, draw and drawing and never renames one; the program's own shipped history, complete and trusted,
// gives a held year its numbers where the two line up.
enum class SourceKind { Outside, Shipped };

// Where the new drawings went: their slots in the saved image, and how many records moved down.
struct Placement {
    std::vector<int> NewSlots; // ascending
    int Moved = 0;
    int LastMovedSlot = -1;
    int Renumbered = 0;
};

// Sorts every drawing read into new, present or conflicting against `image`, and puts each new one
// right after the last record that comes before it in time, the records after it moved down. Before
// it in time: an earlier time key, or an earlier place in the same file (a file lists its drawings in
// the order they were held, as the archive does, even where a draw was held out of its turn).
// A drawing whose key is free but whose numbers the year holds under a key that the source does not also
// list with those numbers is a conflict, not stored: it would hold the drawing twice. A repeat the
// source lists itself (the same numbers in two draws) is two drawings.
Placement classify(GameKind game, GameArchive& image, std::vector<FileTally>& files,
                   SourceKind kind = SourceKind::Outside);

} // namespace kavro::importing
