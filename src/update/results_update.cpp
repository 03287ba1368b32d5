// SPDX-License-Identifier: GPL-3.0-or-later
// One game's update: fetch everything first, store nothing until all of it was read as results, then
// one import of every source, which keeps the archive in time order.
#include "update/results_update.h"

#include "analysis/ticket_results.h"
#include "archive/archive_files.h"
#include "archive/drawing_line.h"
#include "archive/time_order.h"
#include "base/counted_words.h"
#include "exchange/import_results.h"
#include "exchange/result_file.h"
#include "exchange/year_alignment.h"
#include "update/result_pages.h"
#include "update/result_prizes.h"

#include <QDate>
#include <QMultiHash>
#include <QSet>

#include <algorithm>
#include <map>
#include <set>
#include <span>

namespace kavro {

namespace {

// The new drawings listed one a line after an update; a first update of years lists the first of them.
constexpr size_t MostDrawingsListed = 100;

// How many drawings of each regular draw of `year` the records hold.
void countDraws(std::map<int, int>& draws, int year, std::span<const DrawRecord> records) {
    // Counts drawings, not draws: a 5/35 draw with both its drawings in the records adds 2, the
    // number fetchDraws compares with drawingsOnResultsPage.
    for (const DrawRecord& record : records)
        if (record.isOccupied() && record.Year == year && record.DrawNo <= LastRegularDrawNo)
            ++draws[record.DrawNo];
}

// The year most of a file's drawings carry (the later of equals).
int commonYear(const ResultFile& read) {
    std::map<int, int> years;
    for (const ReadDrawing& drawing : read.Drawings)
        ++years[drawing.Record.Year];
    int year = 0;
    int most = 0;
    // The map runs through the years upwards, so `>=` lets the later win a tie: three drawings
    // each for 2011 and 2012 give 2012. A file without drawings gives 0.
    for (const auto& [value, count] : years)
        if (count >= most) {
            year = value;
            most = count;
        }
    return year;
}

// A yearly file holds its own year only: a drawing of another year is a rejected line.
void keepOwnYear(ResultFile& read, int year) {
    // Consecutive drawings from one line are rejected with one message, so a line that holds both
    // drawings of a draw is not reported twice.
    int lastRejected = 0;
    std::erase_if(read.Drawings, [&](const ReadDrawing& drawing) {
        if (drawing.Record.Year == year)
            return false;
        if (drawing.Line != lastRejected)
            read.reject(drawing.Line, QStringLiteral("тираж %1/%2 не е от годината на файла, %3")
                                          .arg(drawing.Record.DrawNo)
                                          .arg(drawing.Record.Year)
                                          .arg(year));
        lastRejected = drawing.Line;
        return true;
    });
}

// "2025: тиражи 1–104; 2026: тиражи 1–84"
QString drawsByYear(const std::vector<DrawRecord>& records) {
    // The map puts the years in ascending order whatever the order of the records. Its vectors are
    // moved out below, as it is not used again.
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
        fetcher_.startBudget(); // each game has the whole budget
        if (fetchAll())
            store();
        else
            update_.AllTaken = false;
        // After a failed fetch update_ still carries the lines that say why, with AllTaken false
        // so that the update cannot count as a success.
        return update_;
    }

private:
    // Fetches `address`; false, with the game stopped or the whole update ended, where it gave nothing.
    bool get(const QUrl& address, QByteArray& body, bool* missing = nullptr) {
        if (options_.Progress)
            options_.Progress(QStringLiteral("%1: %2").arg(gameLabel(game_), address.toString()));
        // `body` is replaced only on success; after a failure it still holds the previous page.
        Fetched fetched = fetcher_.fetch(address);
        if (fetched.ok()) {
            body = std::move(fetched.Body);
            return true;
        }
        // A 404 is an ordinary answer just for callers that pass `missing`; for the others it
        // falls through and stops the game.
        if (missing && fetched.Status == 404) {
            *missing = true;
            return false;
        }
        // Cancelling and a lost connection go to the outcome shared by all games, and
        // UpdateResults ends on them. Any other failure stops this game alone, and the next one is
        // still tried.
        if (fetched.Cancelled)
            outcome_.Cancelled = true;
        else if (fetched.NoConnection)
            outcome_.NoConnection = QStringLiteral("Няма връзка със сайта: ") + fetched.Error;
        else
            stop(fetched.Error, false);
        return false;
    }

    // `notResults` marks content that could not be read as results, rather than a failed fetch;
    // then the lines also tell the user how to import the files by hand.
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
        LoadArchive(held_, game_, folder_);
        RecountRecords(held_);
        int lastYear = 0;
        // The latest year held, or 0 for an empty archive, in which case no year is skipped as
        // old.
        for (int slot = 0; slot < held_.RecordCount; ++slot)
            lastYear = std::max<int>(lastYear, held_.Slots[slot].Year);

        const QUrl page = update_.StatisticsPage;
        QByteArray body;
        if (!get(page, body))
            return false;
        const std::vector<YearFileLink> links = yearFileLinks(game_, QString::fromUtf8(body), page);
        // A page without one usable link is taken for a wrong page, not for a site with nothing
        // new.
        if (links.empty()) {
            stop(QStringLiteral("%1 не е страница с годишните файлове на %2")
                     .arg(page.toString(), gameLabel(game_)),
                 true);
            return false;
        }
        std::set<int> yearsRead;
        // The latest held year is read again, as its file may have grown: with 2025 held last,
        // 2024 is skipped while 2025 and 2026 are fetched. Links with a known year come first in
        // the list, so yearsRead already holds those years when the undated files are reached.
        for (const YearFileLink& link : links) {
            // Held already, read already, or a year to come; a file put up in year U holds year U at the
            // latest.
            if ((link.Year != 0 && (link.Year < lastYear || yearsRead.count(link.Year) ||
                                    link.Year > QDate::currentDate().year())) ||
                (link.Year == 0 && link.UploadYear != 0 && link.UploadYear < lastYear))
                continue;
            // No `missing` is passed, so a yearly file the site does not have stops the game
            // instead of leaving a gap.
            if (!get(link.Address, body))
                return false;
            const QString where = link.Address.toString();
            // A fetch can succeed and still bring a login or error page, so the content is looked
            // at before it is parsed.
            if (looksLikeWebPage(body)) {
                stop(QStringLiteral("%1 е уеб страница, а не файл с резултати").arg(where), true);
                return false;
            }
            const QString name = link.Address.fileName();
            int year = link.Year;
            ResultFile read =
                readResultFile(game_, name, body, year != 0 ? std::optional<int>(year) : std::nullopt);
            // The second try is for a file whose rows give no year. One put up in January 2023 is
            // read again as 2022; an upload in another month could belong to either year and is
            // not guessed.
            if (year == 0 && read.YearMissing && link.UploadMonth == 1) {
                year = link.UploadYear - 1; // January's file is the year just ended
                read = readResultFile(game_, name, body, year);
            }
            if (read.YearMissing) {
                stop(QStringLiteral("%1: годината на файла не може да бъде определена: не е в текста на "
                                    "връзката, в името му или в редовете му")
                         .arg(where),
                     true);
                return false;
            }
            if (!read.Refusal.isEmpty()) {
                stop(QStringLiteral("%1 не е файл с резултати: %2").arg(where, read.Refusal), true);
                return false;
            }
            // The rows carried their own years, so the file's year is taken from them.
            if (year == 0)
                year = commonYear(read);
            if (year < lastYear || yearsRead.count(year))
                continue; // fetched only to learn its year
            yearsRead.insert(year);
            // Runs after the year is settled and before the file joins sources_, so stray years
            // are neither counted by fetchDraws nor imported.
            keepOwnYear(read, year);
            sources_.push_back({where, std::move(read)});
        }
        // Single draws come last because fetchDraws needs the yearly files in sources_ to know
        // which draws are still wanting.
        return fetchDraws();
    }

    // Every draw of the latest year that the site offers and neither the archive nor a yearly file
    // holds, holes included, and the latest draw itself, so that a held draw the site shows with other
    // numbers is a conflict.
    bool fetchDraws() {
        const QString resultsPath = QStringLiteral("/results/") + siteGameName(game_);
        const QUrl latestPage = options_.Source.resolved(QUrl(resultsPath));
        QByteArray body;
        if (!get(latestPage, body))
            return false;
        const std::optional<PageDraw> latest = resultsPageDraw(game_, QString::fromUtf8(body));
        facts_.read(game_, body);
        if (!latest) {
            stop(QStringLiteral("%1 не е страница с резултати от тираж на %2")
                     .arg(latestPage.toString(), gameLabel(game_)),
                 true);
            return false;
        }
        std::map<int, int> had; // drawings of each draw of the latest year, held or in a yearly file
        countDraws(had, latest->Year,
                   std::span<const DrawRecord>(held_.Slots.data(), std::size_t(held_.RecordCount)));
        for (const ImportSource& source : sources_)
            for (const ReadDrawing& drawing : source.Read.Drawings)
                countDraws(had, latest->Year, std::span<const DrawRecord>(&drawing.Record, 1));
        std::map<int, int> held; // the same, of the archive alone
        countDraws(held, latest->Year,
                   std::span<const DrawRecord>(held_.Slots.data(), std::size_t(held_.RecordCount)));
        // The draws the site offers one by one: its list of them, or else the latest so many.
        std::set<int> listed;
        for (const auto& [year, draw] : offeredDraws(game_, QString::fromUtf8(body)))
            if (year == latest->Year)
                listed.insert(draw);
        const auto offered = [&](int draw) {
            return listed.empty() ? latest->Draw - draw < DrawsOfferedOneByOne : listed.count(draw) > 0;
        };
        // A held draw whose date or prizes are not known yet is fetched again while the site offers it,
        // so that an update cut short after its archive save loses nothing for good.
        const DrawDates dates = LoadDrawDates(folder_).Dates;
        const PrizeBook prizes = LoadPrizeBook(folder_).Book;
        const auto lacksFacts = [&](int draw) {
            if (!dates.date(latest->Year, draw))
                return true;
            for (int drawing = 1; drawing <= drawingsOnResultsPage(game_); ++drawing)
                if (!prizes.find(game_, latest->Year, draw, drawing))
                    return true;
            return false;
        };

        ResultFile pages;
        std::vector<int> unavailable;
        // A year may start at draw 0; the site's list says whether it offers that one.
        for (int draw = listed.count(0) ? 0 : 1; draw < latest->Draw; ++draw) {
            const auto found = had.find(draw);
            const bool have = found != had.end() && found->second >= drawingsOnResultsPage(game_);
            const bool holds = held.count(draw) > 0;
            if (have && !(holds && offered(draw) && lacksFacts(draw)))
                continue;
            if (!offered(draw)) {
                unavailable.push_back(draw);
                continue;
            }
            const QUrl address = options_.Source.resolved(
                QUrl(QStringLiteral("%1/%2-%3").arg(resultsPath).arg(latest->Year).arg(draw)));
            bool missing = false;
            if (!get(address, body, &missing)) {
                if (!missing)
                    return false;
                if (!have)
                    unavailable.push_back(draw);
                continue;
            }
            const std::optional<PageDraw> shown = resultsPageDraw(game_, QString::fromUtf8(body));
            facts_.read(game_, body);
            if (have && (!shown || shown->Year != latest->Year || shown->Draw != draw)) {
                update_.Lines << QStringLiteral("%1 не е страница с резултатите от тираж %2/%3; датата и "
                                                "печалбите му не са взети")
                                     .arg(address.toString())
                                     .arg(draw)
                                     .arg(latest->Year);
                continue;
            }
            if (!shown || shown->Year != latest->Year || shown->Draw != draw) {
                stop(QStringLiteral("%1 не е страница с резултатите от тираж %2/%3 на %4")
                         .arg(address.toString())
                         .arg(draw)
                         .arg(latest->Year)
                         .arg(gameLabel(game_)),
                     true);
                return false;
            }
            for (const DrawRecord& record : shown->Drawings)
                pages.Drawings.push_back({draw, record});
        }
        for (const DrawRecord& record : latest->Drawings)
            pages.Drawings.push_back({latest->Draw, record});
        if (!unavailable.empty())
            update_.Lines << QString::fromUtf8(
                                 unavailable.size() == 1
                                     ? "Не може да бъде получен тираж %1 от %2: сайтът дава поотделно "
                                       "само последните %3 тиража, а годишният файл още не го съдържа"
                                     : "Не могат да бъдат получени тиражи %1 от %2: сайтът дава поотделно "
                                       "само последните %3 тиража, а годишният файл още не ги съдържа")
                                 .arg(yearRanges(unavailable))
                                 .arg(latest->Year)
                                 .arg(DrawsOfferedOneByOne);
        nameDoubtfulDraws(*latest);
        sources_.push_back({latestPage.toString(), std::move(pages)});
        return true;
    }

    // A held regular draw after the latest the site shows is likely mistyped; it is named, and the
    // update goes on.
    void nameDoubtfulDraws(const PageDraw& latest) {
        // The set names a draw once even if several of its drawings are held, and orders the draws
        // by year and number.
        std::set<std::pair<int, int>> doubtful;
        // Pairs compare by year first: with 2026/84 as the latest, 2026/90 and 2027/1 are named
        // and 2025/104 is not.
        for (int slot = 0; slot < held_.RecordCount; ++slot) {
            const DrawRecord& record = held_.Slots[slot];
            if (record.isOccupied() && record.DrawNo <= LastRegularDrawNo &&
                std::pair<int, int>(record.Year, record.DrawNo) > std::pair(latest.Year, latest.Draw))
                doubtful.insert({record.Year, record.DrawNo});
        }
        int listed = 0;
        for (const auto& [year, draw] : doubtful) {
            // The counter is compared before it grows, so ListedProblemsPerFile draws are named in
            // full; with three more than that, the closing line says 3.
            if (listed++ == ListedProblemsPerFile) {
                update_.Lines << QStringLiteral("… и още %1 такива тиража")
                                     .arg(doubtful.size() - ListedProblemsPerFile);
                break;
            }
            update_.Lines << QStringLiteral("тираж %1/%2 е след последния тираж на сайта, %3/%4")
                                 .arg(draw)
                                 .arg(year)
                                 .arg(latest.Draw)
                                 .arg(latest.Year);
        }
    }

    void store() {
        std::vector<DrawRecord> read; // every drawing fetched, once
        QSet<quint64> seen;
        for (const ImportSource& source : sources_)
            for (const ReadDrawing& drawing : source.Read.Drawings)
                if (const quint64 key = drawingKey(drawing.Record); !seen.contains(key)) {
                    seen.insert(key);
                    read.push_back(drawing.Record);
                }
        ImportOptions importing;
        importing.DryRun = options_.DryRun;
        const ImportSummary summary = ImportResults(game_, folder_, std::move(sources_), importing);
        update_.Lines << summary.Lines.mid(1);
        update_.AllTaken = summary.AllTaken;
        update_.NewCount = summary.NewCount;
        if (!summary.SaveProblem.isEmpty())
            return; // "Нищо не е записано" and why said it all
        if (!options_.DryRun) {
            GameArchive now;
            LoadArchive(now, game_, folder_);
            RecountRecords(now);
            // A side file that could not be saved is said, and the update has not succeeded.
            if (!facts_.keep(folder_, now, update_.Lines))
                update_.AllTaken = false;
        }
        update_.Lines << (summary.Added.empty()
                              ? QStringLiteral("%1: няма нови тегления").arg(gameLabel(game_))
                              : QStringLiteral("%1: нови тегления: %2 (%3)")
                                    .arg(gameLabel(game_))
                                    .arg(summary.Added.size())
                                    .arg(drawsByYear(summary.Added)));
        // The new drawings themselves, so that the player sees what came in without a report.
        const size_t listed = std::min(summary.Added.size(), MostDrawingsListed);
        for (size_t i = 0; i < listed; ++i)
            update_.Lines << QStringLiteral("  ") + FormatDrawingLine(summary.Added[i], game_);
        if (summary.Added.size() > listed)
            update_.Lines << QStringLiteral("  и още %1").arg(summary.Added.size() - listed);
        if (!options_.DryRun)
            checkKept(read);
        if (summary.Latest.isOccupied())
            update_.Lines << QStringLiteral("Последното теглене в архива: тираж %1/%2, теглене %3")
                                 .arg(summary.Latest.DrawNo)
                                 .arg(summary.Latest.Year)
                                 .arg(summary.Latest.DrawingNo);
        if (!options_.DryRun)
            update_.Lines << TicketNewsLines(game_, folder_, summary.Added);
    }

    // Reads the archive as it now stands: every drawing fetched must be there with its numbers, whatever
    // another program stored meanwhile. Where fewer are, the update says so and has not succeeded.
    void checkKept(const std::vector<DrawRecord>& read) {
        GameArchive now;
        LoadArchive(now, game_, folder_);
        RecountRecords(now);
        QMultiHash<quint64, DrawRecord> held;
        for (int slot = 0; slot < now.RecordCount; ++slot)
            if (now.Slots[slot].isOccupied())
                held.insert(drawingKey(now.Slots[slot]), now.Slots[slot]);
        const auto kept = std::count_if(read.begin(), read.end(), [&](const DrawRecord& record) {
            const QList<DrawRecord> holders = held.values(drawingKey(record));
            return std::any_of(holders.begin(), holders.end(),
                               [&](const DrawRecord& one) { return sameNumbers(game_, one, record); });
        });
        if (kept < qsizetype(read.size())) {
            update_.AllTaken = false;
            update_.Lines << gameLabel(game_) +
                                 (read.size() == 1 ? QStringLiteral(": прочетено е ")
                                                   : QStringLiteral(": прочетени са ")) +
                                 counted(qint64(read.size()), Noun::Drawing) +
                                 QStringLiteral(", а в архива са %1 от тях").arg(kept);
        }
    }

    GameKind game_;
    const QDir& folder_;
    PageFetcher& fetcher_;
    const UpdateOptions& options_;
    UpdateOutcome& outcome_;
    GameUpdate update_;
    GameArchive held_; // the archive as it was when the update began
    // Yearly files in the order of their links, then the single pages; emptied into the import by
    // store.
    std::vector<ImportSource> sources_;
    PageFactsKept facts_;
};

} // namespace

bool UpdateOutcome::succeeded() const {
    // A cancelled or disconnected update fails even if the games finished before it took
    // everything. With no games and no interruption the result is true, as all_of is on an empty
    // list.
    if (Cancelled || !NoConnection.isEmpty())
        return false;
    return std::all_of(Games.begin(), Games.end(), [](const GameUpdate& game) { return game.AllTaken; });
}

QUrl statisticsPage(const QUrl& source, GameKind game) {
    // Gives the path /statistika/6x49 on the source's scheme and host, whatever path the source
    // itself has.
    return source.resolved(QUrl(QStringLiteral("/statistika/") + siteGameName(game)));
}

UpdateOutcome UpdateResults(const std::vector<GameKind>& games, const QDir& folder, PageFetcher& fetcher,
                            const UpdateOptions& options) {
    UpdateOutcome outcome;
    for (GameKind game : games) {
        // A game is fetched and stored before the next begins, so games finished before an
        // interruption remain stored. run returns its result by value, so the temporary GameRun
        // may end with this statement.
        GameUpdate update = GameRun(game, folder, fetcher, options, outcome).run();
        if (outcome.Cancelled || !outcome.NoConnection.isEmpty())
            break; // nothing of the game interrupted was stored
        // A game that was stopped is added too, with its reason in its lines, and the loop goes on
        // to the next.
        outcome.Games.push_back(std::move(update));
    }
    return outcome;
}

QStringList updateLines(const UpdateOutcome& outcome) {
    QStringList lines;
    for (const GameUpdate& game : outcome.Games)
        lines << game.Lines;
    // The interrupted game is not among Games, so these closing lines are all that is said of it.
    if (!outcome.NoConnection.isEmpty())
        lines << outcome.NoConnection;
    if (outcome.Cancelled)
        lines << QStringLiteral("Обновяването е прекъснато; недовършената игра не е променена");
    return lines;
}

} // namespace kavro
