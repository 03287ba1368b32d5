// The first start in an empty folder.
#include "session/new_folder.h"

#include "archive/archive_files.h"
#include "exchange/bundled_history.h"

#include <QFileInfo>

namespace kavro {

std::optional<QString> FillNewArchiveFolder(const QDir& folder) {
    for (GameKind game : AllGames) {
        const QFileInfo file(archiveFilePath(game, folder));
        if (file.exists() || file.isSymLink())
            return std::nullopt;
    }
    const InitOutcome outcome = WriteBundledHistory(folder);
    if (outcome.Failed)
        return QStringLiteral("Историята на тиражите не беше записана: ") +
               outcome.Lines.join(QStringLiteral("; "));
    return QStringLiteral("Заредена е историята на тиражите: ") + outcome.Loaded.join(QStringLiteral("; "));
}

} // namespace kavro
