// Import: the files are read first, then sorted into new, present and conflicting against the archive
// as it stands under the save, so that another writer's records are respected.
#include "exchange/import_results.h"

#include "archive/archive_files.h"
#include "exchange/result_file.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace kavro {

namespace {

// Each file lists at most this many faulty lines; a stray web page would otherwise fill the screen.
constexpr int ListedProblemsPerFile = 20;

struct FileTally {
    QString Name;
    ResultFile Read;
    int New = 0;
    int Present = 0;
    int NoRoom = 0;
    std::vector<RejectedLine> Conflicts;
};

struct Placement {
    int FirstSlot = -1;
    int LastSlot = -1;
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

quint64 drawingKey(const DrawRecord& record) {
    return quint64(record.Year) << 32 | quint64(record.DrawNo) << 16 | record.DrawingNo;
}

// The same numbers in any order; a five-number game's sixth field is not its own.
bool sameNumbers(GameKind game, const DrawRecord& a, const DrawRecord& b) {
    const auto sorted = [count = gameInfo(game).NumbersPerDrawing](const DrawRecord& record) {
        std::array<quint16, NumberFieldCount> numbers{};
        for (int i = 0; i < count; ++i)
            numbers[i] = record.Numbers[i];
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    };
    return sorted(a) == sorted(b);
}

QString numbersText(GameKind game, const DrawRecord& record) {
    QStringList numbers;
    for (int i = 0; i < gameInfo(game).NumbersPerDrawing; ++i)
        numbers << QString::number(record.Numbers[i]);
    return numbers.join(u',');
}

// Sorts every drawing read into new, present or conflicting against `image`, and puts the new ones
// into its empty slots after the last occupied one.
Placement classify(GameKind game, GameArchive& image, std::vector<FileTally>& files) {
    QHash<quint64, int> index;
    index.reserve(image.RecordCount + 1024);
    for (int slot = 0; slot < image.RecordCount; ++slot) {
        if (image.Slots[slot].isOccupied())
            if (const quint64 key = drawingKey(image.Slots[slot]); !index.contains(key))
                index.insert(key, slot);
    }
    Placement placed;
    int next = image.RecordCount;
    for (FileTally& file : files) {
        file.New = file.Present = file.NoRoom = 0;
        file.Conflicts.clear();
        for (const ReadDrawing& drawing : file.Read.Drawings) {
            const quint64 key = drawingKey(drawing.Record);
            if (const auto found = index.constFind(key); found != index.cend()) {
                const DrawRecord& stored = image.Slots[*found];
                if (sameNumbers(game, stored, drawing.Record)) {
                    ++file.Present;
                } else {
                    file.Conflicts.push_back(
                        {drawing.Line, QStringLiteral("тираж %1/%2, теглене %3 е в архива с други числа: "
                                                      "%4 (запис %5)")
                                           .arg(drawing.Record.DrawNo)
                                           .arg(drawing.Record.Year)
                                           .arg(drawing.Record.DrawingNo)
                                           .arg(numbersText(game, stored))
                                           .arg(*found)});
                }
            } else if (next < SlotCapacity) {
                image.Slots[next] = drawing.Record;
                index.insert(key, next);
                if (placed.FirstSlot < 0)
                    placed.FirstSlot = next;
                placed.LastSlot = next;
                ++next;
                ++file.New;
            } else {
                ++file.NoRoom;
            }
        }
    }
    RecountRecords(image);
    return placed;
}

QString counts(int fresh, int present, int conflicts, int rejected) {
    return QStringLiteral("нови: %1, налични: %2, в конфликт: %3, отхвърлени редове: %4")
        .arg(fresh)
        .arg(present)
        .arg(conflicts)
        .arg(rejected);
}

void addFileLines(QStringList& lines, const FileTally& file) {
    if (!file.Read.Refusal.isEmpty()) {
        lines << file.Name + QStringLiteral(": отказан: ") + file.Read.Refusal;
    } else {
        std::vector<int> years;
        for (const ReadDrawing& drawing : file.Read.Drawings)
            years.push_back(drawing.Record.Year);
        lines << file.Name + QStringLiteral(": ") +
                     counts(file.New, file.Present, int(file.Conflicts.size()),
                            int(file.Read.Rejected.size())) +
                     QStringLiteral("; години ") + yearRanges(std::move(years));
    }
    std::vector<RejectedLine> problems = file.Read.Rejected;
    problems.insert(problems.end(), file.Conflicts.begin(), file.Conflicts.end());
    std::stable_sort(problems.begin(), problems.end(),
                     [](const RejectedLine& a, const RejectedLine& b) { return a.Line < b.Line; });
    for (std::size_t i = 0; i < problems.size() && i < ListedProblemsPerFile; ++i)
        lines << QStringLiteral("  ред %1: %2").arg(problems[i].Line).arg(problems[i].Reason);
    if (problems.size() > ListedProblemsPerFile)
        lines << QStringLiteral("  … и още %1 реда").arg(problems.size() - ListedProblemsPerFile);
    if (file.NoRoom > 0)
        lines << QStringLiteral("  няма място в архива за %1 тегления").arg(file.NoRoom);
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
    std::vector<FileTally> files;
    for (const QString& path : paths) {
        FileTally file;
        file.Name = QFileInfo(path).fileName();
        QByteArray bytes;
        file.Read.Refusal = readInput(path, bytes);
        if (file.Read.Refusal.isEmpty())
            file.Read = readResultFile(game, path, bytes, options.Year);
        files.push_back(std::move(file));
    }

    Placement placed;
    QString saveProblem;
    bool written = false;
    if (options.DryRun) {
        GameArchive image;
        LoadArchive(image, game, folder);
        RecountRecords(image);
        placed = classify(game, image, files);
    } else {
        const SaveResult saved = SaveArchiveChange(game, folder, [&](GameArchive& current) {
            placed = classify(game, current, files);
            return placed.FirstSlot < 0 ? NothingNew : QString();
        });
        written = saved.Saved;
        if (!saved.Saved && saved.Error != NothingNew)
            saveProblem = saved.Error;
    }

    ImportSummary summary;
    summary.Lines << QStringLiteral("Импорт на резултати в ") + gameLabel(game);
    int fresh = 0, present = 0, conflicts = 0, rejected = 0, noRoom = 0;
    std::vector<int> years;
    for (const FileTally& file : files) {
        addFileLines(summary.Lines, file);
        fresh += file.New;
        present += file.Present;
        conflicts += int(file.Conflicts.size());
        rejected += int(file.Read.Rejected.size());
        noRoom += file.NoRoom;
        for (const ReadDrawing& drawing : file.Read.Drawings)
            years.push_back(drawing.Record.Year);
        if (!file.Read.Refusal.isEmpty())
            summary.AllTaken = false;
        if (file.Read.YearMissing)
            summary.YearMissing << file.Name;
    }
    if (files.size() > 1)
        summary.Lines << QStringLiteral("Общо: ") + counts(fresh, present, conflicts, rejected) +
                             QStringLiteral("; години ") + yearRanges(std::move(years));
    if (conflicts > 0 || rejected > 0 || noRoom > 0 || !saveProblem.isEmpty())
        summary.AllTaken = false;

    summary.Findings = summary.Lines.mid(1);
    const QString fileName = QString::fromLatin1(gameInfo(game).FileName);
    summary.NewCount = fresh;
    if (!saveProblem.isEmpty()) {
        summary.NewCount = 0;
        summary.Lines << QStringLiteral("Нищо не е записано: ") + saveProblem;
    } else if (options.DryRun) {
        summary.Lines << QStringLiteral("Пробно четене: нищо не е записано");
    } else if (written) {
        const QString where = placed.FirstSlot == placed.LastSlot
                                  ? QStringLiteral("запис %1").arg(placed.FirstSlot)
                                  : QStringLiteral("записи %1–%2").arg(placed.FirstSlot).arg(placed.LastSlot);
        summary.Lines << QStringLiteral("Записани %1 тегления в %2, %3").arg(fresh).arg(fileName, where);
    } else {
        summary.Lines << QStringLiteral("Няма нови тегления: %1 не е променен").arg(fileName);
    }
    if (noRoom > 0)
        summary.Lines << QStringLiteral("Архивът е пълен: %1 тегления не се побраха").arg(noRoom);
    return summary;
}

} // namespace kavro
