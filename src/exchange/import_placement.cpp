// SPDX-License-Identifier: GPL-3.0-or-later
// The placing of an import's drawings in the archive's image, as it stands under the save: renumbering
// from a source, then every drawing read sorted and the new ones put in time order.
#include "exchange/import_placement.h"

#include "archive/time_order.h"
#include "exchange/year_alignment.h"

#include <QHash>
#include <QMultiHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <map>
#include <span>

namespace kavro::importing {

namespace {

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

} // namespace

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

} // namespace kavro::importing
