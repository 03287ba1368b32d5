// SPDX-License-Identifier: GPL-3.0-or-later
// Import: the files are read first, then sorted into new, present and conflicting against the archive
// as it stands under the save, so that another writer's records are respected.
#include "exchange/import_results.h"

#include "archive/archive_files.h"
#include "archive/counted_words.h"
#include "archive/time_order.h"
#include "exchange/result_file.h"
#include "exchange/year_alignment.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <QMultiHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <span>

namespace kavro {

namespace {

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

QString readInput(const QString& path, QByteArray& bytes) {
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("няма такъв файл");
    if (!info.isFile())
        return QStringLiteral("не е обикновен файл");
    if (info.size() > LargestResultFile)
        return QStringLiteral("твърде голям за файл с резултати");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    if (bytes.size() > LargestResultFile) // grown since it was looked at
        return QStringLiteral("твърде голям за файл с резултати");
    return {};
}

QString numbersText(GameKind game, const DrawRecord& record) {
    QStringList numbers;
    for (int i = 0; i < gameInfo(game).NumbersPerDrawing; ++i)
        numbers << QString::number(record.Numbers[i]);
    return numbers.join(u',');
}

// A record of the archive being built: one held before the import, or one it brings.
struct Entry {
    DrawRecord Record;
    TimeKey Key;
    int HeldSlot = -1; // its slot before the import; -1 for a new drawing
    int Source = -1;   // the file that last read it: its order stands for time within that file
};

// A drawing read whose draw the archive holds with other numbers.
struct Conflict {
    FileTally* File;
    int Line;
    DrawRecord Read;
    int Entry;
};

// Gives held records the numbers a source lists them under: for each year the source brings, the
// records of that year as held are lined up with the source's by the order of the year and their numbers
// (alignYear), and a lined-up record takes its partner's draw and drawing where the source contradicts
// the record's own (see `contradicted`), so that a source of a few draws never renames a held drawing
// that merely repeats one of them. A held record the source does not hold keeps its numbers, even where the
// source gives them to another drawing; `stale` collects such records. Returns how many records were
// renumbered.
int renumberFromSource(GameKind game, std::vector<Entry>& entries, const std::vector<int>& order,
                       std::span<const DrawRecord> records, std::span<const TimeKey> keys,
                       std::vector<int>& stale) {
    std::map<int, std::vector<int>> readByYear; // the first drawing of each key, by year
    QHash<quint64, int> readAt;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const quint64 key = drawingKey(records[i]);
        if (!readAt.contains(key)) {
            readAt.insert(key, int(i));
            readByYear[records[i].Year].push_back(int(i));
        }
    }
    std::map<int, std::vector<int>> heldByYear;
    for (int entry : order) {
        const DrawRecord& record = entries[std::size_t(entry)].Record;
        if (record.isOccupied() && readByYear.count(record.Year))
            heldByYear[record.Year].push_back(entry);
    }

    int renumbered = 0;
    for (const auto& [year, read] : readByYear) {
        const auto found = heldByYear.find(year);
        if (found == heldByYear.end())
            continue;
        const std::vector<int>& held = found->second;
        quint64 firstRead = ~quint64(0);
        quint64 lastRead = 0;
        for (int i : read) {
            firstRead = std::min(firstRead, drawingKey(records[std::size_t(i)]));
            lastRead = std::max(lastRead, drawingKey(records[std::size_t(i)]));
        }
        const bool fromTheStart = ((firstRead >> 16) & 0xFFFF) <= 1; // the year's draw 0 or 1 on
        // Whether the source holds a held draw and drawing of the year with other numbers.
        const bool clash = std::any_of(held.begin(), held.end(), [&](int entry) {
            const DrawRecord& record = entries[std::size_t(entry)].Record;
            const auto at = readAt.constFind(drawingKey(record));
            return at != readAt.cend() && !sameNumbers(game, record, records[std::size_t(*at)]);
        });
        // A held key the source lists (the alignment gave it another drawing), one past the source's last,
        // one before the first of a source that starts with the year, or, where the source clashes with
        // the year as held, one it skips (a refused line): the source numbers this part of the year
        // otherwise. A key before a source of the year's last draws, or one that a source agreeing with
        // the year skips (it brings only the draws missing), is not contradicted.
        const auto contradicted = [&](const DrawRecord& record) {
            const quint64 key = drawingKey(record);
            return readAt.contains(key) || key > lastRead || (key < firstRead && fromTheStart) ||
                   (clash && key > firstRead);
        };
        std::vector<DrawRecord> heldRecords, readRecords;
        for (int entry : held)
            heldRecords.push_back(entries[std::size_t(entry)].Record);
        for (int i : read)
            readRecords.push_back(records[std::size_t(i)]);
        std::vector<bool> lined(held.size());
        std::vector<std::pair<int, int>> renames; // entry, drawing read
        for (const AlignedPair& pair : alignYear(game, heldRecords, readRecords)) {
            const DrawRecord& record = heldRecords[std::size_t(pair.Held)];
            lined[std::size_t(pair.Held)] = true;
            if (drawingKey(record) != drawingKey(readRecords[std::size_t(pair.Read)]) && contradicted(record))
                renames.emplace_back(held[std::size_t(pair.Held)], read[std::size_t(pair.Read)]);
        }
        if (renames.empty())
            continue;
        QSet<quint64> renamedTo;
        for (const auto& [entry, i] : renames)
            renamedTo.insert(drawingKey(records[std::size_t(i)]));
        for (std::size_t h = 0; h < held.size(); ++h)
            if (!lined[h] && renamedTo.contains(drawingKey(heldRecords[h])))
                stale.push_back(held[h]);
        for (const auto& [index, i] : renames) {
            Entry& entry = entries[std::size_t(index)];
            entry.Record.DrawNo = records[std::size_t(i)].DrawNo;
            entry.Record.DrawingNo = records[std::size_t(i)].DrawingNo;
            entry.Key = keys[std::size_t(i)];
            if (entry.HeldSlot >= 0)
                ++renumbered;
        }
    }
    return renumbered;
}

// Sorts every drawing read into new, present or conflicting against `image`, and puts each new one
// right after the last record that comes before it in time, the records after it moved down. Before
// it in time: an earlier time key, or an earlier place in the same file (a file lists its drawings in
// the order they were held, as the archive does, even where a draw was held out of its turn).
Placement classify(GameKind game, GameArchive& image, std::vector<FileTally>& files) {
    std::vector<Entry> entries; // never reordered: `order` and `index` refer to them by position
    entries.reserve(std::size_t(image.RecordCount) + 1024);
    const std::vector<TimeKey> heldKeys =
        timeKeys(std::span<const DrawRecord>(image.Slots.data(), std::size_t(image.RecordCount)));
    QMultiHash<quint64, int> index; // each key to the entries that hold it
    std::vector<int> order;         // the entries in slot order
    order.reserve(std::size_t(image.RecordCount) + 1024);
    for (int slot = 0; slot < image.RecordCount; ++slot) {
        entries.push_back({image.Slots[slot], heldKeys[slot], slot});
        order.push_back(slot);
    }
    const auto indexEntries = [&] {
        index.clear();
        index.reserve(qsizetype(entries.size()) + 1024);
        for (std::size_t i = entries.size(); i-- > 0;) // values() lists the first entry first
            if (entries[i].Record.isOccupied())
                index.insert(drawingKey(entries[i].Record), int(i));
    };
    indexEntries();

    std::vector<Conflict> conflicts;
    const int room = SlotCapacity - image.RecordCount;
    int added = 0;
    for (int source = 0; source < int(files.size()); ++source) {
        FileTally& file = files[std::size_t(source)];
        file.New = file.Present = file.NoRoom = file.Renumbered = 0;
        file.Conflicts.clear();
        file.ConflictCount = 0;
        std::vector<DrawRecord> records;
        records.reserve(file.Read.Drawings.size());
        for (const ReadDrawing& drawing : file.Read.Drawings)
            records.push_back(drawing.Record);
        const std::vector<TimeKey> keys = timeKeys(records);
        file.Stale.clear();
        file.Renumbered = renumberFromSource(game, entries, order, records, keys, file.Stale);
        if (file.Renumbered > 0)
            indexEntries();
        for (std::size_t i = 0; i < records.size(); ++i) {
            const DrawRecord& record = records[i];
            const quint64 key = drawingKey(record);
            if (const QList<int> holders = index.values(key); !holders.isEmpty()) {
                // A key two records share after a renumbering: the one with these numbers is the drawing.
                const auto same = std::find_if(holders.begin(), holders.end(), [&](int entry) {
                    return sameNumbers(game, entries[std::size_t(entry)].Record, record);
                });
                if (same != holders.end()) {
                    ++file.Present;
                    entries[std::size_t(*same)].Source = source;
                } else if (file.ConflictCount++ < ListedProblemsPerFile) {
                    conflicts.push_back({&file, file.Read.Drawings[i].Line, record, holders.first()});
                }
                continue;
            }
            if (added == room) {
                ++file.NoRoom;
                continue;
            }
            // The last record before it in time, looked for from the end, where most drawings go.
            std::size_t at = order.size();
            while (at > 0) {
                const Entry& before = entries[std::size_t(order[at - 1])];
                if (before.Record.isOccupied() && (before.Source == source || before.Key < keys[i]))
                    break;
                --at;
            }
            index.insert(key, int(entries.size()));
            order.insert(order.begin() + qsizetype(at), int(entries.size()));
            entries.push_back({record, keys[i], -1, source});
            ++added;
            ++file.New;
        }
    }

    Placement placed;
    for (const FileTally& file : files)
        placed.Renumbered += file.Renumbered;
    std::vector<int> slotOf(entries.size());
    for (std::size_t slot = 0; slot < order.size(); ++slot) {
        const Entry& entry = entries[std::size_t(order[slot])];
        slotOf[std::size_t(order[slot])] = int(slot);
        image.Slots[slot] = entry.Record;
        if (entry.HeldSlot < 0) {
            placed.NewSlots.push_back(int(slot));
        } else if (entry.Record.isOccupied() && entry.HeldSlot != int(slot)) {
            ++placed.Moved;
            placed.LastMovedSlot = int(slot);
        }
    }
    RecountRecords(image);
    for (FileTally& file : files) {
        for (int& entry : file.Stale)
            entry = slotOf[std::size_t(entry)];
        std::sort(file.Stale.begin(), file.Stale.end());
    }
    for (const Conflict& conflict : conflicts) {
        const int slot = slotOf[std::size_t(conflict.Entry)];
        conflict.File->Conflicts.push_back(
            {conflict.Line, QStringLiteral("тираж %1/%2, теглене %3 е в архива с други числа: "
                                           "%4 (запис %5)")
                                .arg(conflict.Read.DrawNo)
                                .arg(conflict.Read.Year)
                                .arg(conflict.Read.DrawingNo)
                                .arg(numbersText(game, image.Slots[slot]))
                                .arg(slot)});
    }
    return placed;
}

// "запис 5", "записи 9551–9650", "записи 3–4, 9551": the new drawings' slots, runs joined.
QString slotRuns(const std::vector<int>& taken) {
    return (taken.size() == 1 ? QStringLiteral("запис ") : QStringLiteral("записи ")) + yearRanges(taken);
}

// Renumbered records are among the present ones; they are named only where there are any.
QString counts(int fresh, int present, int conflicts, int rejected, int renumbered) {
    return QStringLiteral("нови: %1, налични: %2, в конфликт: %3, отхвърлени редове: %4")
               .arg(fresh)
               .arg(present)
               .arg(conflicts)
               .arg(rejected) +
           (renumbered > 0 ? QStringLiteral(", преномерирани: %1").arg(renumbered) : QString());
}

void addFileLines(QStringList& lines, const FileTally& file) {
    if (!file.Read.Refusal.isEmpty()) {
        lines << file.Name + QStringLiteral(": отказан: ") + file.Read.Refusal;
    } else {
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
    std::stable_sort(problems.begin(), problems.end(),
                     [](const RejectedLine& a, const RejectedLine& b) { return a.Line < b.Line; });
    // Each list holds its first lines, so the first of both together are among them.
    for (std::size_t i = 0; i < problems.size() && i < ListedProblemsPerFile; ++i)
        lines << QStringLiteral("  ред %1: %2").arg(problems[i].Line).arg(problems[i].Reason);
    const int all = file.Read.RejectedCount + file.ConflictCount;
    if (all > ListedProblemsPerFile)
        lines << QStringLiteral("  … и още ") + counted(all - ListedProblemsPerFile, Noun::Line);
    if (file.NoRoom > 0)
        lines << QStringLiteral("  няма място в архива за ") + counted(file.NoRoom, Noun::Drawing);
}

// Held records a renumbering left under numbers that the file gives another drawing.
void addStaleLines(QStringList& lines, const FileTally& file, const GameArchive& after) {
    for (std::size_t i = 0; i < file.Stale.size() && i < ListedProblemsPerFile; ++i) {
        const DrawRecord& record = after.Slots[std::size_t(file.Stale[i])];
        lines << QStringLiteral(
                     "  запис %1: тираж %2/%3, теглене %4 не е във файла и остава под номер, който "
                     "файлът дава на друго теглене")
                     .arg(file.Stale[i])
                     .arg(record.DrawNo)
                     .arg(record.Year)
                     .arg(record.DrawingNo);
    }
    if (file.Stale.size() > ListedProblemsPerFile)
        lines << QStringLiteral("  … и още %1 такива")
                     .arg(counted(qint64(file.Stale.size() - ListedProblemsPerFile), Noun::Record));
}

// Marks a save that had nothing to write, told apart from a real refusal.
const QString NothingNew = QStringLiteral("nothing new");

} // namespace

QString yearRanges(std::vector<int> years) {
    std::sort(years.begin(), years.end());
    years.erase(std::unique(years.begin(), years.end()), years.end());
    QStringList runs;
    for (std::size_t i = 0; i < years.size();) {
        std::size_t end = i;
        while (end + 1 < years.size() && years[end + 1] == years[end] + 1)
            ++end;
        runs << (end == i ? QString::number(years[i])
                          : QStringLiteral("%1–%2").arg(years[i]).arg(years[end]));
        i = end + 1;
    }
    return runs.isEmpty() ? QStringLiteral("няма") : runs.join(QStringLiteral(", "));
}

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
    std::vector<FileTally> files;
    for (ImportSource& source : sources)
        files.push_back(FileTally{std::move(source.Name), std::move(source.Read), 0, 0, 0, 0, {}, {}, 0});
    GameArchive after;

    Placement placed;
    QString saveProblem;
    bool written = false;
    if (options.DryRun) {
        GameArchive image;
        LoadArchive(image, game, folder);
        RecountRecords(image);
        placed = classify(game, image, files);
        after = std::move(image);
    } else {
        const SaveResult saved = SaveArchiveChange(game, folder, [&](GameArchive& current) {
            placed = classify(game, current, files);
            after = current;
            return placed.NewSlots.empty() && placed.Renumbered == 0 ? NothingNew : QString();
        });
        written = saved.Saved;
        if (!saved.Saved && saved.Error != NothingNew)
            saveProblem = saved.Error;
    }

    ImportSummary summary;
    summary.Lines << QStringLiteral("Импорт на резултати в ") + gameLabel(game);
    int fresh = 0, present = 0, conflicts = 0, rejected = 0, noRoom = 0, renumbered = 0;
    std::vector<int> years;
    for (const FileTally& file : files) {
        addFileLines(summary.Lines, file);
        addStaleLines(summary.Lines, file, after);
        fresh += file.New;
        present += file.Present;
        conflicts += file.ConflictCount;
        rejected += file.Read.RejectedCount;
        noRoom += file.NoRoom;
        renumbered += file.Renumbered;
        for (const ReadDrawing& drawing : file.Read.Drawings)
            years.push_back(drawing.Record.Year);
        if (!file.Read.Refusal.isEmpty())
            summary.AllTaken = false;
        if (file.Read.YearMissing)
            summary.YearMissing << file.Name;
    }
    if (files.size() > 1)
        summary.Lines << QStringLiteral("Общо: ") + counts(fresh, present, conflicts, rejected, renumbered) +
                             QStringLiteral("; години ") + yearRanges(std::move(years));
    if (conflicts > 0 || rejected > 0 || noRoom > 0 || !saveProblem.isEmpty())
        summary.AllTaken = false;

    summary.Findings = summary.Lines.mid(1);
    const QString fileName = QString::fromLatin1(gameInfo(game).FileName);
    summary.NewCount = fresh;
    summary.RenumberedCount = renumbered;
    summary.SaveProblem = saveProblem;
    if (saveProblem.isEmpty()) {
        for (int slot : placed.NewSlots)
            summary.Added.push_back(after.Slots[slot]);
    }
    if (saveProblem.isEmpty() && after.RecordCount > 0)
        summary.Latest = after.Slots[after.RecordCount - 1];
    if (!saveProblem.isEmpty()) {
        summary.NewCount = 0;
        summary.RenumberedCount = 0;
        summary.Lines << QStringLiteral("Нищо не е записано: ") + saveProblem;
    } else if (options.DryRun) {
        summary.Lines << QStringLiteral("Пробно четене: нищо не е записано");
    } else if (written) {
        if (fresh > 0)
            summary.Lines << QStringLiteral("Записани %1 в %2, %3")
                                 .arg(counted(fresh, Noun::Drawing), fileName, slotRuns(placed.NewSlots));
        if (renumbered > 0)
            summary.Lines << QStringLiteral("Преномерирани %1 в %2 с номерата на тиражите от източника")
                                 .arg(counted(renumbered, Noun::Record), fileName);
        if (placed.Moved > 0)
            summary.Lines << QStringLiteral("По реда на тиражите: %1 след тях %2 надолу, до запис %3")
                                 .arg(counted(placed.Moved, Noun::Record),
                                      placed.Moved == 1 ? QStringLiteral("е преместен")
                                                        : QStringLiteral("са преместени"))
                                 .arg(placed.LastMovedSlot);
    } else {
        summary.Lines << QStringLiteral("Няма нови тегления: %1 не е променен").arg(fileName);
    }
    if (noRoom > 0)
        summary.Lines << QStringLiteral("Архивът е пълен: %1 не се %2")
                             .arg(counted(noRoom, Noun::Drawing),
                                  noRoom == 1 ? QStringLiteral("побра") : QStringLiteral("побраха"));
    return summary;
}

} // namespace kavro
