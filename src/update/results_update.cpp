// One game's update: fetch everything first, store nothing until all of it was read as results, then
// one import of every source, which keeps the archive in time order.
#include "update/results_update.h"

#include "archive/archive_files.h"
#include "archive/time_order.h"
#include "exchange/import_results.h"
#include "exchange/result_file.h"
#include "update/result_pages.h"

#include <map>

namespace kavro {

namespace {

// The last regular draw held or fetched: the one the draw-by-draw part goes on from.
struct DrawPoint {
    int Year = 0;
    int Draw = 0;
    friend auto operator<=>(const DrawPoint&, const DrawPoint&) = default;
};

void advance(DrawPoint& last, const DrawRecord& record) {
    if (record.isOccupied() && record.DrawNo <= LastRegularDrawNo)
        last = std::max(last, DrawPoint{record.Year, record.DrawNo});
}

// "2025: тиражи 1–104; 2026: тиражи 1–84"
QString drawsByYear(const std::vector<DrawRecord>& records) {
    std::map<int, std::vector<int>> draws;
    for (const DrawRecord& record : records)
        draws[record.Year].push_back(record.DrawNo);
    QStringList years;
    for (auto& [year, numbers] : draws)
        years << QStringLiteral("%1: тиражи %2").arg(year).arg(yearRanges(std::move(numbers)));
    return years.join(QStringLiteral("; "));
}

class GameRun {
public:
    GameRun(GameKind game, const QDir& folder, PageFetcher& fetcher, const UpdateOptions& options,
            UpdateOutcome& outcome)
        : game_(game), folder_(folder), fetcher_(fetcher), options_(options), outcome_(outcome) {
        update_.Game = game;
        update_.StatisticsPage = statisticsPage(options.Source, game);
    }

    GameUpdate run() {
        update_.Lines << QStringLiteral("Обновяване на ") + gameLabel(game_);
        if (fetchAll())
            store();
        else
            update_.AllTaken = false;
        return update_;
    }

private:
    // Fetches `address`; false, with the game stopped or the whole update ended, where it gave nothing.
    bool get(const QUrl& address, QByteArray& body, bool* missing = nullptr) {
        if (options_.Progress)
            options_.Progress(QStringLiteral("%1: %2").arg(gameLabel(game_), address.toString()));
        Fetched fetched = fetcher_.fetch(address);
        if (fetched.ok()) {
            body = std::move(fetched.Body);
            return true;
        }
        if (missing && fetched.Status == 404) {
            *missing = true;
            return false;
        }
        if (fetched.Cancelled)
            outcome_.Cancelled = true;
        else if (fetched.NoConnection)
            outcome_.NoConnection = QStringLiteral("Няма връзка със сайта: ") + fetched.Error;
        else
            stop(fetched.Error, false);
        return false;
    }

    void stop(const QString& why, bool notResults) {
        update_.Stopped = true;
        update_.NotResults = notResults;
        update_.Lines << QStringLiteral("Спряно, нищо не е записано: ") + why;
        if (notResults)
            update_.Lines << QStringLiteral("Файловете могат да бъдат изтеглени от %1 и внесени с "
                                            "„Импорт на резултати...“")
                                 .arg(update_.StatisticsPage.toString());
    }

    bool fetchAll() {
        GameArchive archive;
        LoadArchive(archive, game_, folder_);
        RecountRecords(archive);
        int lastYear = 0;
        for (int slot = 0; slot < archive.RecordCount; ++slot) {
            advance(last_, archive.Slots[slot]);
            lastYear = std::max<int>(lastYear, archive.Slots[slot].Year);
        }

        const QUrl page = update_.StatisticsPage;
        QByteArray body;
        if (!get(page, body))
            return false;
        const std::vector<YearFileLink> links = yearFileLinks(game_, QString::fromUtf8(body), page);
        if (links.empty()) {
            stop(QStringLiteral("%1 не е страница с годишните файлове на %2")
                     .arg(page.toString(), gameLabel(game_)),
                 true);
            return false;
        }
        for (const YearFileLink& link : links) {
            if (link.Year < lastYear)
                continue;
            if (!get(link.Address, body))
                return false;
            const QString where = link.Address.toString();
            if (looksLikeWebPage(body)) {
                stop(QStringLiteral("%1 е уеб страница, а не файл с резултати").arg(where), true);
                return false;
            }
            ResultFile read = readResultFile(game_, link.Address.fileName(), body, link.Year);
            if (!read.Refusal.isEmpty()) {
                stop(QStringLiteral("%1 не е файл с резултати: %2").arg(where, read.Refusal), true);
                return false;
            }
            for (const ReadDrawing& drawing : read.Drawings)
                advance(last_, drawing.Record);
            sources_.push_back({where, std::move(read)});
        }
        return fetchDraws();
    }

    // The draws after the last one held or in a yearly file, up to the latest the site shows.
    bool fetchDraws() {
        const QString resultsPath = QStringLiteral("/results/") + siteGameName(game_);
        const QUrl latestPage = options_.Source.resolved(QUrl(resultsPath));
        QByteArray body;
        if (!get(latestPage, body))
            return false;
        const std::optional<PageDraw> latest = resultsPageDraw(game_, QString::fromUtf8(body));
        if (!latest) {
            stop(QStringLiteral("%1 не е страница с резултати от тираж").arg(latestPage.toString()), true);
            return false;
        }
        if (DrawPoint{latest->Year, latest->Draw} <= last_)
            return true;
        ResultFile pages;
        std::vector<int> unavailable;
        const int first = latest->Year == last_.Year ? last_.Draw + 1 : 1;
        for (int draw = first; draw < latest->Draw; ++draw) {
            if (latest->Draw - draw >= DrawsOfferedOneByOne) {
                unavailable.push_back(draw);
                continue;
            }
            const QUrl address = options_.Source.resolved(
                QUrl(QStringLiteral("%1/%2-%3").arg(resultsPath).arg(latest->Year).arg(draw)));
            bool missing = false;
            if (!get(address, body, &missing)) {
                if (!missing)
                    return false;
                unavailable.push_back(draw);
                continue;
            }
            const std::optional<PageDraw> shown = resultsPageDraw(game_, QString::fromUtf8(body));
            if (!shown || shown->Year != latest->Year || shown->Draw != draw) {
                stop(QStringLiteral("%1 не е страница с резултатите от тираж %2/%3")
                         .arg(address.toString())
                         .arg(draw)
                         .arg(latest->Year),
                     true);
                return false;
            }
            for (const DrawRecord& record : shown->Drawings)
                pages.Drawings.push_back({draw, record});
        }
        for (const DrawRecord& record : latest->Drawings)
            pages.Drawings.push_back({latest->Draw, record});
        if (!unavailable.empty())
            update_.Lines << QStringLiteral(
                                 "Не могат да бъдат получени тиражи %1 от %2: сайтът дава поотделно "
                                 "само последните %3 тиража, а годишният файл още не ги съдържа")
                                 .arg(yearRanges(unavailable))
                                 .arg(latest->Year)
                                 .arg(DrawsOfferedOneByOne);
        sources_.push_back({latestPage.toString(), std::move(pages)});
        return true;
    }

    void store() {
        ImportOptions importing;
        importing.DryRun = options_.DryRun;
        const ImportSummary summary = ImportResults(game_, folder_, std::move(sources_), importing);
        update_.Lines << summary.Lines.mid(1);
        update_.AllTaken = summary.AllTaken;
        update_.NewCount = summary.NewCount;
        if (!summary.SaveProblem.isEmpty())
            return; // "Нищо не е записано" and why said it all
        update_.Lines << (summary.Added.empty()
                              ? QStringLiteral("%1: няма нови тегления").arg(gameLabel(game_))
                              : QStringLiteral("%1: нови тегления: %2 (%3)")
                                    .arg(gameLabel(game_))
                                    .arg(summary.Added.size())
                                    .arg(drawsByYear(summary.Added)));
        if (summary.Latest.isOccupied())
            update_.Lines << QStringLiteral("Последното теглене в архива: тираж %1/%2, теглене %3")
                                 .arg(summary.Latest.DrawNo)
                                 .arg(summary.Latest.Year)
                                 .arg(summary.Latest.DrawingNo);
    }

    GameKind game_;
    const QDir& folder_;
    PageFetcher& fetcher_;
    const UpdateOptions& options_;
    UpdateOutcome& outcome_;
    GameUpdate update_;
    DrawPoint last_;
    std::vector<ImportSource> sources_;
};

} // namespace

bool UpdateOutcome::succeeded() const {
    if (Cancelled || !NoConnection.isEmpty())
        return false;
    return std::all_of(Games.begin(), Games.end(), [](const GameUpdate& game) { return game.AllTaken; });
}

QUrl statisticsPage(const QUrl& source, GameKind game) {
    return source.resolved(QUrl(QStringLiteral("/statistika/") + siteGameName(game)));
}

UpdateOutcome UpdateResults(const std::vector<GameKind>& games, const QDir& folder, PageFetcher& fetcher,
                            const UpdateOptions& options) {
    UpdateOutcome outcome;
    for (GameKind game : games) {
        GameUpdate update = GameRun(game, folder, fetcher, options, outcome).run();
        if (outcome.Cancelled || !outcome.NoConnection.isEmpty())
            break; // nothing of the game interrupted was stored
        outcome.Games.push_back(std::move(update));
    }
    return outcome;
}

QStringList updateLines(const UpdateOutcome& outcome) {
    QStringList lines;
    for (const GameUpdate& game : outcome.Games)
        lines << game.Lines;
    if (!outcome.NoConnection.isEmpty())
        lines << outcome.NoConnection;
    if (outcome.Cancelled)
        lines << QStringLiteral("Обновяването е прекъснато; недовършената игра не е променена");
    return lines;
}

} // namespace kavro
