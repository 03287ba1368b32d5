// SPDX-License-Identifier: GPL-3.0-or-later
// Bringing result files into a game's archive: every new drawing of one call in one save, drawings
// already there counted and left alone, conflicting and faulty ones reported.
#pragma once

#include "archive/game_info.h"
#include "exchange/result_file.h"

#include <QDir>
#include <QStringList>

#include <optional>

namespace kavro {

struct ImportOptions {
    bool DryRun = false;     // read, check and report; write nothing
    std::optional<int> Year; // for files whose lines and name give none
    // The program's own shipped history, which alone may give a held year its draw and drawing numbers.
    bool FromShippedHistory = false;
};

struct ImportSummary {
    QStringList Lines;             // a heading, Findings, then what was written
    QStringList Findings;          // per file, and the totals of several
    bool AllTaken = true;          // every file read, every line new or present, and the new ones saved
    int NewCount = 0;              // drawings stored, or that a dry run would store
    int RenumberedCount = 0;       // held records given the shipped draw and drawing numbers
    std::vector<DrawRecord> Added; // those drawings, in slot order
    DrawRecord Latest;             // the last record of the archive after the import, when it was read
    QStringList YearMissing;       // names of the files refused for want of a year, which Year would give
    QString SaveProblem;           // why nothing was written, when the save failed
};

// Results already read, and the name they are reported under.
struct ImportSource {
    QString Name;
    ResultFile Read;
};

// Imports the files at `paths` into the game's archive file in `folder`. A drawing is matched by year,
// draw and drawing, and a held record's numbering never changes: a key held with other numbers, or a
// drawing the year holds under another draw, is a conflict, named and not stored, so no drawing is held
// twice. Each new drawing goes right after the last record held before it in time (an earlier TimeKey,
// or an earlier line of the same file), the records after it moved down, so that the archive stays in
// the order the drawings were held whatever the order of the imports.
ImportSummary ImportResultFiles(GameKind game, const QDir& folder, const QStringList& paths,
                                const ImportOptions& options = {});

// The same for results read already (a download, say): every source in one save.
ImportSummary ImportResults(GameKind game, const QDir& folder, std::vector<ImportSource> sources,
                            const ImportOptions& options = {});

// "1958–1962, 1965": ascending years, runs joined.
QString yearRanges(std::vector<int> years);

} // namespace kavro
