// Bringing result files into a game's archive: every new drawing of one call in one save, drawings
// already there counted and left alone, conflicting and faulty ones reported.
#pragma once

#include "archive/game_info.h"

#include <QDir>
#include <QStringList>

#include <optional>

namespace kavro {

struct ImportOptions {
    bool DryRun = false;     // read, check and report; write nothing
    std::optional<int> Year; // for files whose lines and name give none
};

struct ImportSummary {
    QStringList Lines;    // a heading, Findings, then what was written
    QStringList Findings; // per file, and the totals of several
    bool AllTaken = true; // every file read, every line new or present, and the new ones saved
    int NewCount = 0;     // drawings stored, or that a dry run would store
    QStringList YearMissing; // names of the files refused for want of a year, which Year would give
};

// A file larger than this is no year's results.
inline constexpr qint64 LargestResultFile = 64 * 1024 * 1024;

// Imports the files at `paths` into the game's archive file in `folder`. New drawings go into the
// empty slots after the last occupied one, in the order read.
ImportSummary ImportResultFiles(GameKind game, const QDir& folder, const QStringList& paths,
                                const ImportOptions& options = {});

// "1958–1962, 1965": ascending years, runs joined.
QString yearRanges(std::vector<int> years);

} // namespace kavro
