// The shipped history lives in the Qt resource :/history as this program's own CSV export.
#include "exchange/bundled_history.h"

#include "archive/archive_files.h"
#include "archive/counted_words.h"
#include "exchange/csv_export.h"
#include "exchange/import_results.h"
#include "exchange/result_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kavro {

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
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// Declines a save whose file appeared meanwhile.
const QString AlreadyThere = QStringLiteral("exists");

} // namespace

InitOutcome WriteBundledHistory(const QDir& folder) {
    InitOutcome outcome;
    for (GameKind game : AllGames) {
        const QString fileName = QString::fromLatin1(gameInfo(game).FileName);
        const QString path = archiveFilePath(game, folder);
        if (pathTaken(path)) {
            outcome.Lines << fileName + QStringLiteral(": вече съществува, оставен непроменен");
            continue;
        }
        const std::vector<DrawRecord> records = bundledHistory(game);
        if (records.empty()) {
            outcome.Lines << fileName + QStringLiteral(": не е записан: липсва историята в програмата");
            outcome.Failed = true;
            continue;
        }
        const SaveResult saved = SaveArchiveChange(game, folder, [&](GameArchive& current) {
            // Checked again under the save: a file made since is left alone.
            if (pathTaken(path))
                return AlreadyThere;
            // The file did not exist, so the image is empty; the shipped records go from slot 0.
            const std::size_t count = std::min<std::size_t>(records.size(), SlotCapacity);
            std::copy_n(records.begin(), count, current.Slots.begin());
            std::fill(current.Slots.begin() + qsizetype(count), current.Slots.end(), DrawRecord{});
            RecountRecords(current);
            return QString();
        });
        if (saved.Saved) {
            std::vector<int> years;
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

} // namespace kavro
