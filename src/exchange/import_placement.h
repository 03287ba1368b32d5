// SPDX-License-Identifier: GPL-3.0-or-later
// Where an import puts what it read: each drawing sorted into new, present or conflicting against the
// archive, held records renumbered as a source lists them, and the new ones placed in time order.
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
    int Renumbered = 0;     // held records that took this file's draw and drawing numbers
    std::vector<int> Stale; // slots of held records the file lacks, under numbers it gives another
    std::vector<RejectedLine> Conflicts; // the first ListedProblemsPerFile of them
    int ConflictCount = 0;
};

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
Placement classify(GameKind game, GameArchive& image, std::vector<FileTally>& files);

} // namespace kavro::importing
