// SPDX-License-Identifier: GPL-3.0-or-later
// The first start in an empty folder.
#include "session/new_folder.h"

#include "archive/archive_files.h"
#include "exchange/bundled_history.h"

#include <QFileInfo>

namespace kavro {

std::optional<QStringList> FillNewArchiveFolder(const QDir& folder) {
    for (GameKind game : AllGames) {
        const QFileInfo file(archiveFilePath(game, folder));
        if (file.exists() || file.isSymLink())
            return std::nullopt;
    }
    const InitOutcome outcome = WriteBundledHistory(folder);
    if (outcome.Failed)
        return QStringList{QStringLiteral("Историята на тиражите не беше записана:")} + outcome.Lines;
    // A line per game, so that none is cut at the window's width.
    return QStringList{QStringLiteral("Заредена е историята на тиражите:")} + outcome.Loaded;
}

} // namespace kavro
