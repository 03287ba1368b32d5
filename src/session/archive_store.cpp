// SPDX-License-Identifier: GPL-3.0-or-later
// Record counts and status texts of the three archives.
#include "session/archive_store.h"

#include "archive/archive_files.h"

#include <QDate>

namespace kavro {

QString StatusText(GameKind game, quint16 recordCount) {
    return gameLabel(game) + QStringLiteral("   ") + QString::number(recordCount) + QStringLiteral(" записа");
}

void RecountArchives(RunState& state) {
    for (GameKind game : AllGames) {
        GameArchive& archive = state.archive(game);
        RecountRecords(archive);
        if (archive.RecordCount > 0)
            state.rememberedSlot(game) = qint16(archive.RecordCount - 1);
    }
    for (GameKind game : AllGames)
        state.StatusTexts[gameIndex(game)] = StatusText(game, state.archive(game).RecordCount);
}

void LoadAllArchives(RunState& state, const QDir& folder) {
    // Each archive is read over in full, so the slots it already has are used again.
    for (GameKind game : AllGames)
        LoadArchive(state.archive(game), game, folder);
    RecountArchives(state);
    const int year = QDate::currentDate().year();
    for (GameKind game : AllGames)
        state.ForeignRecords[gameIndex(game)] = countForeignRecords(state.archive(game), game, year);
}

QStringList ForeignRecordNotices(const RunState& state, const QDir& folder) {
    QStringList lines;
    for (GameKind game : AllGames) {
        const int count = state.ForeignRecords[gameIndex(game)];
        if (count == 0)
            continue;
        const QString records =
            count == 1 ? QStringLiteral("1 запис в него не е теглене")
                       : QString::number(count) + QStringLiteral(" записа в него не са тегления");
        lines << QStringLiteral("Файлът „") + QDir::toNativeSeparators(archiveFilePath(game, folder)) +
                     QStringLiteral("“ е повреден: ") + records + QStringLiteral(" на ") + gameLabel(game) +
                     u'.';
    }
    // Short lines, each whole in the window's width; what the count means is said once under them.
    if (!lines.isEmpty())
        lines << QStringLiteral(
            "Година, тираж, теглене или число в тях е извън допустимото; справките ги четат "
            "такива, каквито са.");
    return lines;
}

} // namespace kavro
