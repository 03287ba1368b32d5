// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped history lives in the Qt resource :/history as this program's own CSV export.
#include "exchange/bundled_history.h"

#include "archive/archive_files.h"
#include "base/counted_words.h"
#include "exchange/csv_export.h"
#include "exchange/import_results.h"
#include "exchange/result_file.h"
#include "exchange/year_alignment.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace kavro {

// Turns each game's CSV resource into records and brings them into the archive files of a folder.
// bundledHistory parses the resource with the reader that imported result files go through, and
// gives an empty vector when it cannot be opened. A file that does not exist is filled through
// SaveArchiveChange; a merge goes through ImportResults, with the records wrapped as one import
// source. missingBundledHistory runs that same import dry, so its counts come from the rules a
// real merge follows.
std::vector<DrawRecord> bundledHistory(GameKind game) {
    const QString name = csvFileName(game);
    QFile file(QStringLiteral(":/history/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const ResultFile read = readResultFile(game, name, file.readAll());
    std::vector<DrawRecord> records;
    records.reserve(read.Drawings.size());
    for (const ReadDrawing& drawing : read.Drawings)
        records.push_back(drawing.Record);
    return records;
}

namespace {

// A path that names anything at all, a dangling link included.
bool pathTaken(const QString& path) {
    // exists() follows a link and is false once the target is gone; isSymLink() still sees the
    // link itself, so its name counts as taken.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Declines a save whose file appeared meanwhile.
const QString AlreadyThere = QStringLiteral("exists");

ImportSource bundledSource(GameKind game, const std::vector<DrawRecord>& records) {
    ImportSource source{QStringLiteral("историята на %1 в програмата").arg(gameLabel(game)), {}};
    source.Read.Drawings.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        source.Read.Drawings.push_back({int(i) + 2, records[i]}); // the CSV's line, after its header
    return source;
}

void mergeInto(InitOutcome& outcome, GameKind game, const QDir& folder,
               const std::vector<DrawRecord>& records) {
    std::vector<ImportSource> sources;
    sources.push_back(bundledSource(game, records));
    ImportOptions shipped;
    shipped.FromShippedHistory = true;
    const ImportSummary merged = ImportResults(game, folder, std::move(sources), shipped);
    const QString fileName = QString::fromLatin1(gameInfo(game).FileName);
    for (const QString& line : merged.Lines.mid(1))
        outcome.Lines << fileName + QStringLiteral(": ") + line;
    outcome.Failed = outcome.Failed || !merged.AllTaken;
}

} // namespace

InitOutcome WriteBundledHistory(const QDir& folder, ExistingArchive existing) {
    InitOutcome outcome;
    for (GameKind game : AllGames) {
        const QString fileName = QString::fromLatin1(gameInfo(game).FileName);
        const QString path = archiveFilePath(game, folder);
        if (pathTaken(path) && existing == ExistingArchive::Keep) {
            outcome.Lines << fileName + QStringLiteral(": вече съществува, оставен непроменен");
            continue;
        }
        const std::vector<DrawRecord> records = bundledHistory(game);
        // No archive is created without records: an empty one would count as existing, and Keep
        // would then leave it that way on later runs.
        if (records.empty()) {
            outcome.Lines << fileName + QStringLiteral(": не е записан: липсва историята в програмата");
            outcome.Failed = true;
            continue;
        }
        if (pathTaken(path)) {
            mergeInto(outcome, game, folder, records);
            continue;
        }
        // The text the lambda returns decides: an empty one lets the save go on, any other
        // declines it and comes back in saved.Error, where the branches below compare it with
        // AlreadyThere.
        const SaveResult saved = SaveArchiveChange(game, folder, [&](GameArchive& current) {
            // Checked again under the save: a file made since is left alone.
            if (pathTaken(path))
                return AlreadyThere;
            // The file did not exist, so the image is empty; the shipped records go from slot 0.
            const std::size_t count = std::min<std::size_t>(records.size(), SlotCapacity);
            std::copy_n(records.begin(), count, current.Slots.begin());
            // With 3 records, slots 0 to 2 are copied and those from 3 on are blanked. The recount
            // comes last because it depends on the finished slots.
            std::fill(current.Slots.begin() + qsizetype(count), current.Slots.end(), DrawRecord{});
            RecountRecords(current);
            return QString();
        });
        if (saved.Saved) {
            std::vector<int> years;
            // One year per record is enough, as yearRanges sorts and drops repeats: 2019, 2019,
            // 2020, 2022 becomes "2019–2020, 2022".
            for (const DrawRecord& record : records)
                years.push_back(record.Year);
            const QString loaded =
                counted(qint64(records.size()), Noun::Drawing) + QStringLiteral(", ") + yearRanges(years);
            outcome.Lines << fileName + QStringLiteral(": записани ") + loaded;
            outcome.Loaded << gameLabel(game) + QStringLiteral(": ") + loaded;
        } else if (saved.Declined && saved.Error == AlreadyThere) {
            outcome.Lines << fileName + QStringLiteral(": вече съществува, оставен непроменен");
        } else {
            outcome.Lines << fileName + QStringLiteral(": не е записан: ") + saved.Error;
            outcome.Failed = true;
        }
    }
    return outcome;
}

InitOutcome MergeBundledHistory(const QDir& folder, const std::vector<GameKind>& games) {
    InitOutcome outcome;
    // A game without a file is passed over without a line, so Lines can come back empty with
    // Failed still false.
    for (GameKind game : games)
        if (pathTaken(archiveFilePath(game, folder)))
            mergeInto(outcome, game, folder, bundledHistory(game));
    return outcome;
}

std::vector<int> earlierEditionYears(GameKind game, const GameArchive& held, const std::vector<int>& years) {
    std::vector<int> earlier;
    if (years.empty())
        return earlier;
    const std::vector<DrawRecord> shipped = bundledHistory(game);
    for (int year : years) {
        const auto inYear = [year](const DrawRecord& record) { return record.Year == year; };
        std::vector<DrawRecord> ours, theirs;
        std::copy_if(held.Slots.begin(), held.Slots.begin() + held.RecordCount, std::back_inserter(ours),
                     inYear);
        std::copy_if(shipped.begin(), shipped.end(), std::back_inserter(theirs), inYear);
        const std::vector<AlignedPair> pairs = alignYear(game, ours, theirs);
        if (std::any_of(pairs.begin(), pairs.end(), [&](const AlignedPair& pair) {
                return drawingKey(ours[std::size_t(pair.Held)]) != drawingKey(theirs[std::size_t(pair.Read)]);
            }))
            earlier.push_back(year);
    }
    return earlier;
}

std::vector<MissingHistory> missingBundledHistory(const QDir& folder) {
    std::vector<MissingHistory> missing;
    for (GameKind game : AllGames) {
        if (!pathTaken(archiveFilePath(game, folder)))
            continue;
        const std::vector<DrawRecord> records = bundledHistory(game);
        if (records.empty())
            continue;
        std::vector<ImportSource> sources;
        sources.push_back(bundledSource(game, records));
        ImportOptions dryRun;
        dryRun.DryRun = true;
        dryRun.FromShippedHistory = true;
        const ImportSummary merged = ImportResults(game, folder, std::move(sources), dryRun);
        if (merged.NewCount > 0 || merged.RenumberedCount > 0)
            missing.push_back({game, records.back(), merged.NewCount, merged.RenumberedCount});
    }
    return missing;
}

} // namespace kavro
