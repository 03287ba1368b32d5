// SPDX-License-Identifier: GPL-3.0-or-later
// Import: the files are read first, then sorted into new, present and conflicting against the archive
// as it stands under the save, so that another writer's records are respected.
#include "exchange/import_results.h"

#include "archive/archive_files.h"
#include "base/counted_words.h"
#include "exchange/bundled_history.h"
#include "exchange/import_placement.h"
#include "exchange/result_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kavro {

namespace {

// Imports drawings from result files into a game's archive and reports what became of them.
// ImportResultFiles makes each path an ImportSource and passes them all to ImportResults, which
// builds a FileTally for each and has classify sort their drawings, either on a loaded image (dry
// run) or inside the callback of SaveArchiveChange. Both ways leave the resulting image in
// `after`; the stale lines, the added drawings and the latest one are read from it, so they must
// come after classify. The small helpers before that read the input or turn tallies into report
// lines.
QString readInput(const QString& path, QByteArray& bytes) {
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("няма такъв файл");
    if (!info.isFile())
        return QStringLiteral("не е обикновен файл");
    // Asked before the read, so that an oversized file is not loaded into memory.
    if (info.size() > LargestResultFile)
        return QStringLiteral("твърде голям за файл с резултати");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    // readAll returns whatever it got even when the read fails midway, so the error has to be
    // asked for separately.
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    if (bytes.size() > LargestResultFile) // grown since it was looked at
        return QStringLiteral("твърде голям за файл с резултати");
    return {};
}

// "запис 5", "записи 9551–9650", "записи 3–4, 9551": the new drawings' slots, runs joined.
QString slotRuns(const std::vector<int>& taken) {
    // yearRanges joins runs in any list of integers, so it serves for slots as well.
    return (taken.size() == 1 ? QStringLiteral("запис ") : QStringLiteral("записи ")) + yearRanges(taken);
}

// Renumbered records (by the shipped history only) are among the present ones; they are named only where
// there are any.
QString counts(int fresh, int present, int conflicts, int rejected, int renumbered) {
    return QStringLiteral("нови: %1, налични: %2, в конфликт: %3, отхвърлени редове: %4")
               .arg(fresh)
               .arg(present)
               .arg(conflicts)
               .arg(rejected) +
           (renumbered > 0 ? QStringLiteral(", преномерирани: %1").arg(renumbered) : QString());
}

void addFileLines(QStringList& lines, const importing::FileTally& file) {
    // A refused file gets its reason in place of the counts.
    if (!file.Read.Refusal.isEmpty()) {
        lines << file.Name + QStringLiteral(": отказан: ") + file.Read.Refusal;
    } else {
        // One entry per drawing, repeats included: yearRanges sorts them and drops the repeats.
        std::vector<int> years;
        for (const ReadDrawing& drawing : file.Read.Drawings)
            years.push_back(drawing.Record.Year);
        lines << file.Name + QStringLiteral(": ") +
                     counts(file.New, file.Present, file.ConflictCount, file.Read.RejectedCount,
                            file.Renumbered) +
                     QStringLiteral("; години ") + yearRanges(std::move(years));
    }
    std::vector<RejectedLine> problems = file.Read.Rejected;
    problems.insert(problems.end(), file.Conflicts.begin(), file.Conflicts.end());
    // Stable, so where a line has both a rejection and a conflict, the rejection stays first.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const RejectedLine& a, const RejectedLine& b) { return a.Line < b.Line; });
    // Each list holds its first lines, so the first of both together are among them.
    for (std::size_t i = 0; i < problems.size() && i < ListedProblemsPerFile; ++i)
        lines << QStringLiteral("  ред %1: %2").arg(problems[i].Line).arg(problems[i].Reason);
    // Taken from the counters, because the lists stop at ListedProblemsPerFile while the counters
    // go on.
    const int all = file.Read.RejectedCount + file.ConflictCount;
    if (all > ListedProblemsPerFile)
        lines << QStringLiteral("  … и още ") + counted(all - ListedProblemsPerFile, Noun::Line);
    if (file.NoRoom > 0)
        lines << QStringLiteral("  няма място в архива за ") + counted(file.NoRoom, Noun::Drawing);
}

// Held records a renumbering by the shipped history left under numbers that it gives another drawing.
void addStaleLines(QStringList& lines, const importing::FileTally& file, const GameArchive& after) {
    for (std::size_t i = 0; i < file.Stale.size() && i < ListedProblemsPerFile; ++i) {
        // classify has already turned the stale entries into slots of the final image, so they fit
        // `after` and not the archive as it was before the import.
        const DrawRecord& record = after.Slots[std::size_t(file.Stale[i])];
        lines << QStringLiteral(
                     "  запис %1: тираж %2/%3, теглене %4 не е в историята на програмата и остава под "
                     "номер, който тя дава на друго теглене")
                     .arg(file.Stale[i])
                     .arg(record.DrawNo)
                     .arg(record.Year)
                     .arg(record.DrawingNo);
    }
    if (file.Stale.size() > ListedProblemsPerFile)
        lines << QStringLiteral("  … и още %1 такива")
                     .arg(counted(qint64(file.Stale.size() - ListedProblemsPerFile), Noun::Record));
}

// Where a file's conflicts lie in years held as an earlier edition of the program numbered them, the way
// to the operator's numbers.
void addEditionLine(QStringList& lines, GameKind game, const importing::FileTally& file,
                    const GameArchive& after) {
    if (file.ConflictYears.empty())
        return;
    // ConflictYears is sorted and free of repeats by now, the ascending order that
    // earlierEditionYears asks for.
    const std::vector<int> years = earlierEditionYears(game, after, file.ConflictYears);
    if (years.empty())
        return;
    lines << (years.size() == 1
                  ? QStringLiteral("  годината %1 в архива е номерирана от по-старо издание на програмата: "
                                   "kavro-cli init или въпросът на прозореца при стартиране я привежда към "
                                   "номерата на оператора")
                  : QStringLiteral("  годините %1 в архива са номерирани от по-старо издание на програмата: "
                                   "kavro-cli init или въпросът на прозореца при стартиране ги привежда към "
                                   "номерата на оператора"))
                 .arg(yearRanges(years));
}

// Marks a save that had nothing to write, told apart from a real refusal.
const QString NothingNew = QStringLiteral("nothing new");

} // namespace

// Takes its own copy, since it sorts it. For 2020, 2018, 2019, 2019, 2022 the list becomes 2018,
// 2019, 2020, 2022 and the text "2018–2020, 2022"; an empty list gives "няма".
QString yearRanges(std::vector<int> years) {
    std::sort(years.begin(), years.end());
    years.erase(std::unique(years.begin(), years.end()), years.end());
    QStringList runs;
    for (std::size_t i = 0; i < years.size();) {
        std::size_t end = i;
        // Relies on the repeats being gone: an equal neighbour would end the run early. In the
        // example `end` stops at index 2 and the next run starts at 3.
        while (end + 1 < years.size() && years[end + 1] == years[end] + 1)
            ++end;
        runs << (end == i ? QString::number(years[i])
                          : QStringLiteral("%1–%2").arg(years[i]).arg(years[end]));
        i = end + 1;
    }
    return runs.isEmpty() ? QStringLiteral("няма") : runs.join(QStringLiteral(", "));
}

// Reads every file before the archive is touched. A file that cannot be read still becomes a
// source, carrying its refusal, so that it gets its line in the report and clears AllTaken.
ImportSummary ImportResultFiles(GameKind game, const QDir& folder, const QStringList& paths,
                                const ImportOptions& options) {
    std::vector<ImportSource> sources;
    for (const QString& path : paths) {
        ImportSource source{QFileInfo(path).fileName(), {}};
        QByteArray bytes;
        source.Read.Refusal = readInput(path, bytes);
        if (source.Read.Refusal.isEmpty())
            source.Read = readResultFile(game, path, bytes, options.Year);
        sources.push_back(std::move(source));
    }
    return ImportResults(game, folder, std::move(sources), options);
}

ImportSummary ImportResults(GameKind game, const QDir& folder, std::vector<ImportSource> sources,
                            const ImportOptions& options) {
    std::vector<importing::FileTally> files;
    // The initialisers follow the field order of FileTally, so a field added or moved there must
    // be matched here.
    for (ImportSource& source : sources)
        files.push_back(
            importing::FileTally{std::move(source.Name), std::move(source.Read), 0, 0, 0, 0, {}, {}, 0, {}});
    GameArchive after;
    const importing::SourceKind kind =
        options.FromShippedHistory ? importing::SourceKind::Shipped : importing::SourceKind::Outside;

    importing::Placement placed;
    QString saveProblem;
    bool written = false;
    if (options.DryRun) {
        GameArchive image;
        LoadArchive(image, game, folder);
        // classify takes RecordCount for the number of held slots and works out the free room from
        // it, so the count is settled first.
        RecountRecords(image);
        placed = importing::classify(game, image, files, kind);
        after = std::move(image);
    } else {
        // classify runs on the image that the save hands over, not on one loaded earlier. It
        // resets each tally at its start, and `placed` and `after` are overwritten, so nothing is
        // counted twice should the callback run again.
        const SaveResult saved = SaveArchiveChange(game, folder, [&](GameArchive& current) {
            placed = importing::classify(game, current, files, kind);
            // Copied before the decision below, so the report has an image to read even when
            // nothing is saved.
            after = current;
            // A non-empty text stops the save. Renumbering alone is reason enough to write, even
            // without a new drawing.
            return placed.NewSlots.empty() && placed.Renumbered == 0 ? NothingNew : QString();
        });
        written = saved.Saved;
        // NothingNew is an ordinary outcome and must not reach the user as a save problem.
        if (!saved.Saved && saved.Error != NothingNew)
            saveProblem = saved.Error;
    }

    ImportSummary summary;
    summary.Lines << QStringLiteral("Импорт на резултати в ") + gameLabel(game);
    int fresh = 0, present = 0, conflicts = 0, rejected = 0, noRoom = 0, renumbered = 0;
    std::vector<int> years;
    for (const importing::FileTally& file : files) {
        addFileLines(summary.Lines, file);
        addStaleLines(summary.Lines, file, after);
        // Only an outside import is pointed to the renumbering; the shipped history carries it out
        // itself.
        if (kind == importing::SourceKind::Outside)
            addEditionLine(summary.Lines, game, file, after);
        fresh += file.New;
        present += file.Present;
        conflicts += file.ConflictCount;
        rejected += file.Read.RejectedCount;
        noRoom += file.NoRoom;
        renumbered += file.Renumbered;
        for (const ReadDrawing& drawing : file.Read.Drawings)
            years.push_back(drawing.Record.Year);
        // Checked apart from the counters below, since a refused file may have nothing rejected or
        // in conflict to show for it.
        if (!file.Read.Refusal.isEmpty())
            summary.AllTaken = false;
        if (file.Read.YearMissing)
            summary.YearMissing << file.Name;
    }
    // With a single file the total would only repeat that file's line.
    if (files.size() > 1)
        summary.Lines << QStringLiteral("Общо: ") + counts(fresh, present, conflicts, rejected, renumbered) +
                             QStringLiteral("; години ") + yearRanges(std::move(years));
    // Drawings already present do not count against AllTaken; only what was turned away, found no
    // room or could not be saved does.
    if (conflicts > 0 || rejected > 0 || noRoom > 0 || !saveProblem.isEmpty())
        summary.AllTaken = false;

    // Everything but the heading, copied here so that the outcome lines added below stay out of
    // Findings.
    summary.Findings = summary.Lines.mid(1);
    const QString fileName = QString::fromLatin1(gameInfo(game).FileName);
    summary.NewCount = fresh;
    summary.RenumberedCount = renumbered;
    summary.SaveProblem = saveProblem;
    if (saveProblem.isEmpty()) {
        // NewSlots refer to the image after placing, so the drawings are looked up in `after`.
        // They come in slot order, not in the order the files listed them.
        for (int slot : placed.NewSlots)
            summary.Added.push_back(after.Slots[slot]);
    }
    // The record in the last counted slot; the check keeps an empty archive from being read at
    // slot -1.
    if (saveProblem.isEmpty() && after.RecordCount > 0)
        summary.Latest = after.Slots[after.RecordCount - 1];
    // The tallies describe what classify placed in memory. After a failed save none of it is in
    // the file, so the counts go back to zero, while the lines for each file stay as findings.
    if (!saveProblem.isEmpty()) {
        summary.NewCount = 0;
        summary.RenumberedCount = 0;
        summary.Lines << QStringLiteral("Нищо не е записано: ") + saveProblem;
    } else if (options.DryRun) {
        // The counts and Added are kept in a dry run: they tell what a real import would bring.
        summary.Lines << QStringLiteral("Пробно четене: нищо не е записано");
    } else if (written) {
        if (fresh > 0)
            summary.Lines << QStringLiteral("Записани %1 в %2, %3")
                                 .arg(counted(fresh, Noun::Drawing), fileName, slotRuns(placed.NewSlots));
        if (renumbered > 0)
            summary.Lines << QStringLiteral(
                                 "Преномерирани %1 в %2 с номерата на тиражите от историята в програмата")
                                 .arg(counted(renumbered, Noun::Record), fileName);
        // Moved counts held records alone. With slots 0 to 99 held and one new drawing placed at
        // 97, the records from 97 to 99 go to 98 to 100: three moved, the last to slot 100.
        if (placed.Moved > 0)
            summary.Lines << QStringLiteral("По реда на тиражите: %1 след тях %2 надолу, до запис %3")
                                 .arg(counted(placed.Moved, Noun::Record),
                                      placed.Moved == 1 ? QStringLiteral("е преместен")
                                                        : QStringLiteral("са преместени"))
                                 .arg(placed.LastMovedSlot);
    } else {
        summary.Lines << QStringLiteral("Няма нови тегления: %1 не е променен").arg(fileName);
    }
    // Stands outside the chain above, because drawings can be left without room whatever the
    // outcome, a dry run included.
    if (noRoom > 0)
        summary.Lines << QStringLiteral("Архивът е пълен: %1 не се %2")
                             .arg(counted(noRoom, Noun::Drawing),
                                  noRoom == 1 ? QStringLiteral("побра") : QStringLiteral("побраха"));
    return summary;
}

} // namespace kavro
