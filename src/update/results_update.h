// SPDX-License-Identifier: GPL-3.0-or-later
// Brings each game's archive up to date from the operator's site: the yearly result files from the
// year of the last drawing held on, then the current year's draws one by one, all through the import.
#pragma once

#include "archive/game_info.h"
#include "update/page_fetcher.h"

#include <QDir>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <vector>

namespace kavro {

inline constexpr char DefaultUpdateSource[] = "https://info.toto.bg";

// The site offers its latest draws one by one, this many of them.
inline constexpr int DrawsOfferedOneByOne = 26;

struct UpdateOptions {
    QUrl Source = QUrl(QString::fromLatin1(DefaultUpdateSource));
    bool DryRun = false;
    std::function<void(const QString&)> Progress; // what is being fetched now
};

struct GameUpdate {
    GameKind Game;
    QStringList Lines;
    bool Stopped = false;    // a fetch failed or gave no results: nothing of this game stored
    bool NotResults = false; // stopped by an answer that was not results (a bot check, an error page)
    bool AllTaken = true;    // every drawing fetched was new or present, and the new ones stored
    QUrl StatisticsPage;     // where the player can fetch the files by hand
    int NewCount = 0;
};

struct UpdateOutcome {
    std::vector<GameUpdate> Games;
    QString NoConnection; // one line: the site cannot be reached at all; no game was updated
    bool Cancelled = false;

    bool succeeded() const;
};

// The statistics page of a game on `source`: /statistika/6x49.
QUrl statisticsPage(const QUrl& source, GameKind game);

// Updates the games in turn; each game's new drawings are saved at once, in one save.
UpdateOutcome UpdateResults(const std::vector<GameKind>& games, const QDir& folder, PageFetcher& fetcher,
                            const UpdateOptions& options);

// Every game's lines, and the connection or cancel line, in order.
QStringList updateLines(const UpdateOutcome& outcome);

} // namespace kavro
