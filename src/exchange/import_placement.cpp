// SPDX-License-Identifier: GPL-3.0-or-later
// The placing of an import's drawings in the archive's image, as it stands under the save: renumbering
// from the shipped history, then every drawing read sorted and the new ones put in time order.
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
    int SourceAt = -1; // its place among that file's drawings
};

// A drawing read whose draw the archive holds with other numbers, or (Elsewhere) whose numbers it holds
// under another draw.
struct Conflict {
    FileTally* File;
    int Line;
    DrawRecord Read;
    int Entry;
    bool Elsewhere = false;
};

// A year and the sorted numbers of a drawing in one number, for finding a drawing held under another
// key: equal drawings give equal values (a number past 63, only in a damaged file, may share its value
// with another, so a hit is checked).
quint64 numbersKey(GameKind game, const DrawRecord& record) {
    quint64 key = record.Year;
    for (quint16 number : sortedNumbers(game, record))
        key = key << 6 | (number & 63);
    return key;
}

// Gives held records the shipped numbers: for each year the shipped history brings, the records of that
// year as held are lined up with the shipped ones by the order of the year and their numbers
// (alignYear), and a lined-up record takes its partner's draw and drawing. The shipped history holds
// every drawing of its years, so a record it lines up with one is that drawing. A held record it does
// not line up (one the player added) keeps its numbers, even where the shipped history gives them to
// another drawing; `stale` collects such records. Returns how many records were renumbered.
int renumberFromShipped(GameKind game, std::vector<Entry>& entries, const std::vector<int>& order,
                        std::span<const DrawRecord> records, std::span<const TimeKey> keys,
                        std::vector<int>& stale) {
    std::map<int, std::vector<int>> readByYear; // the first drawing of each key, by year
    QSet<quint64> seen;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (const quint64 key = drawingKey(records[i]); !seen.contains(key)) {
            seen.insert(key);
            readByYear[records[i].Year].push_back(int(i));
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
        std::vector<DrawRecord> heldRecords, readRecords;
        for (int entry : held)
            heldRecords.push_back(entries[std::size_t(entry)].Record);
        for (int i : read)
            readRecords.push_back(records[std::size_t(i)]);
        std::vector<bool> lined(held.size());
        std::vector<std::pair<int, int>> renames; // entry, drawing read
        for (const AlignedPair& pair : alignYear(game, heldRecords, readRecords)) {
            lined[std::size_t(pair.Held)] = true;
            if (drawingKey(heldRecords[std::size_t(pair.Held)]) !=
                drawingKey(readRecords[std::size_t(pair.Read)]))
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

Placement classify(GameKind game, GameArchive& image, std::vector<FileTally>& files, SourceKind kind) {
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
    QMultiHash<quint64, int> byNumbers; // each year and numbers to the entries that hold them
    byNumbers.reserve(qsizetype(entries.size()) + 1024);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Record.isOccupied())
            byNumbers.insert(numbersKey(game, entries[i].Record), int(i));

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
        file.ConflictYears.clear();
        if (kind == SourceKind::Shipped) {
            file.Renumbered = renumberFromShipped(game, entries, order, records, keys, file.Stale);
            if (file.Renumbered > 0)
                indexEntries();
        }
        QMultiHash<quint64, int> listed; // the source's drawings by key
        listed.reserve(qsizetype(records.size()));
        for (std::size_t i = 0; i < records.size(); ++i)
            listed.insert(drawingKey(records[i]), int(i));
        // Whether the source lists `key` with the numbers of `record`.
        const auto listsAs = [&](quint64 key, const DrawRecord& record) {
            for (auto at = listed.constFind(key); at != listed.cend() && at.key() == key; ++at)
                if (sameNumbers(game, records[std::size_t(*at)], record))
                    return true;
            return false;
        };
        const auto conflict = [&](std::size_t i, int entry, bool elsewhere) {
            file.ConflictYears.push_back(records[i].Year);
            if (file.ConflictCount++ < ListedProblemsPerFile)
                conflicts.push_back({&file, file.Read.Drawings[i].Line, records[i], entry, elsewhere});
        };
        // The held drawing of the year with the numbers of `record` under a key that the source does not
        // list with them; -1 where there is none.
        const auto heldElsewhere = [&](const DrawRecord& record, quint64 numbers) {
            int found = -1;
            for (auto at = byNumbers.constFind(numbers); at != byNumbers.cend() && at.key() == numbers;
                 ++at) {
                const DrawRecord& held = entries[std::size_t(*at)].Record;
                if (held.Year == record.Year && sameNumbers(game, held, record) &&
                    drawingKey(held) != drawingKey(record) && !listsAs(drawingKey(held), held) &&
                    (found < 0 || *at < found))
                    found = *at;
            }
            return found;
        };
        // The held drawings the file lists take their place in it, those further down the file included:
        // a new drawing goes before what the file lists after it, whatever their keys say.
        for (std::size_t i = 0; i < records.size(); ++i)
            for (int entry : index.values(drawingKey(records[i])))
                if (Entry& held = entries[std::size_t(entry)];
                    held.Source != source && sameNumbers(game, held.Record, records[i])) {
                    held.Source = source;
                    held.SourceAt = int(i);
                    break;
                }
        for (std::size_t i = 0; i < records.size(); ++i) {
            const DrawRecord& record = records[i];
            const quint64 key = drawingKey(record);
            const quint64 numbers = numbersKey(game, record);
            if (const QList<int> holders = index.values(key); !holders.isEmpty()) {
                // A key two records share after a renumbering: the one with these numbers is the drawing.
                const auto same = std::find_if(holders.begin(), holders.end(), [&](int entry) {
                    return sameNumbers(game, entries[std::size_t(entry)].Record, record);
                });
                if (same != holders.end()) {
                    ++file.Present;
                } else if (const int elsewhere = heldElsewhere(record, numbers); elsewhere >= 0) {
                    conflict(i, elsewhere, true); // what matters most: the drawing is held already
                } else {
                    conflict(i, holders.first(), false);
                }
                continue;
            }
            if (const int elsewhere = heldElsewhere(record, numbers); elsewhere >= 0) {
                conflict(i, elsewhere, true);
                continue;
            }
            if (added == room) {
                ++file.NoRoom;
                continue;
            }
            // The last record before it in time, looked for from the end, where most drawings go. A
            // drawing of the year that the shipped history lacks (one the player added) places nothing:
            // its number may be an earlier edition's.
            std::size_t at = order.size();
            while (at > 0) {
                const Entry& before = entries[std::size_t(order[at - 1])];
                if (before.Record.isOccupied()) {
                    if (before.Source == source) {
                        if (before.SourceAt < int(i))
                            break;
                    } else if (kind != SourceKind::Shipped || before.Record.Year != record.Year) {
                        if (before.Key < keys[i])
                            break;
                    }
                }
                --at;
            }
            index.insert(key, int(entries.size()));
            byNumbers.insert(numbers, int(entries.size()));
            order.insert(order.begin() + qsizetype(at), int(entries.size()));
            entries.push_back({record, keys[i], -1, source, int(i)});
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
    for (FileTally& file : files) {
        std::sort(file.ConflictYears.begin(), file.ConflictYears.end());
        file.ConflictYears.erase(std::unique(file.ConflictYears.begin(), file.ConflictYears.end()),
                                 file.ConflictYears.end());
    }
    for (const Conflict& conflict : conflicts) {
        const int slot = slotOf[std::size_t(conflict.Entry)];
        const DrawRecord& held = image.Slots[slot];
        const QString read = QStringLiteral("тираж %1/%2, теглене %3")
                                 .arg(conflict.Read.DrawNo)
                                 .arg(conflict.Read.Year)
                                 .arg(conflict.Read.DrawingNo);
        const QString why = conflict.Elsewhere
                                ? QStringLiteral(" вече е в архива като тираж %1/%2, теглене %3 (запис %4)")
                                      .arg(held.DrawNo)
                                      .arg(held.Year)
                                      .arg(held.DrawingNo)
                                      .arg(slot)
                                : QStringLiteral(" е в архива с други числа: %1 (запис %2)")
                                      .arg(numbersText(game, held))
                                      .arg(slot);
        conflict.File->Conflicts.push_back({conflict.Line, read + why});
    }
    return placed;
}

} // namespace kavro::importing
