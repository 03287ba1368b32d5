// SPDX-License-Identifier: GPL-3.0-or-later
// An update that brings five yearly files (2022-2026, the last holding draws 1-54) and the latest 26
// draws one by one (80 draws of 2026 in all) from a site served on 127.0.0.1, against reading the same
// bytes from disk.
#include "archive/archive_files.h"
#include "archive/archive_save.h"
#include "bench_ratio.h"
#include "full_archive.h"
#include "support/local_http_server.h"
#include "update/results_update.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

using namespace kavro;

namespace {

// Times a whole results update against reading the same bytes from disk. The source drawings are
// split once into an archive held beforehand and a map from path to answer, both kept in
// function-local statics, so the two benchmarks work on the same data. The update benchmark serves
// that map over HTTP and updates a folder holding the older years; the reference writes the same
// answers to files and reads them back. The entry point runs both and reports the ratio of their
// times.
constexpr int FirstFetchedYear = 2022;
constexpr int CurrentYear = 2026;
constexpr int LatestDraw = 80;
constexpr int DrawsInCurrentYearFile = LatestDraw - DrawsOfferedOneByOne;

// The real 6/49 archive where it is beside the project, else the benchmarks' full archive relabelled
// so that it reaches the current year.
const GameArchive& sourceArchive() {
    static const GameArchive archive = [] {
        GameArchive real;
        LoadArchive(real, GameKind::Game649, QDir(QStringLiteral(KAVRO_SAMPLE_DATA)));
        // The recounted total decides between the two sources: zero means no drawings were loaded,
        // and the made archive takes over.
        RecountRecords(real);
        if (real.RecordCount > 0)
            return real;
        GameArchive made = bench::fullArchive();
        // Years are counted back from the last slot, 220 slots to a year: the last slot and the
        // 219 before it become 2026, the one before those 2025. Draw and drawing numbers stay as
        // they are, and any 220 slots in a row still hold each pair of them once.
        for (int slot = 0; slot < made.RecordCount; ++slot)
            made.Slots[slot].Year =
                quint16(CurrentYear - (made.RecordCount - 1 - slot) / bench::DrawingsPerYear);
        return made;
    }();
    return archive;
}

QString numbersOf(const DrawRecord& record, QStringView separator) {
    QStringList numbers;
    for (int i = 0; i < NumberFieldCount; ++i)
        numbers << QString::number(record.Numbers[i]);
    return numbers.join(separator);
}

QByteArray resultsPage(int draw, const std::vector<const DrawRecord*>& drawings) {
    QString html = QStringLiteral("<html><body><aside class=\"sidebar\">другите игри</aside><main>"
                                  "<div class=\"tir_result\"><div class=\"title\">Тираж %1 - 01.01.%2</div>")
                       .arg(draw)
                       .arg(CurrentYear);
    // Each drawing gets a div of its own, so the numbers of a draw with several drawings stay in
    // separate groups.
    for (const DrawRecord* record : drawings) {
        html += QStringLiteral("<div>");
        for (int i = 0; i < NumberFieldCount; ++i)
            html += QStringLiteral("<span class=\"ball-white\">%1</span>").arg(record->Numbers[i]);
        html += QStringLiteral("</div>");
    }
    return (html + QStringLiteral("</div><table class=\"prizes\"></table></main></body></html>")).toUtf8();
}

// Every answer of the site, by path; the held archive is the source's years before the fetched ones.
struct Site {
    std::map<QString, QByteArray> Answers;
    GameArchive Held;
};

const Site& site() {
    static const Site made = [] {
        Site site;
        const GameArchive& archive = sourceArchive();
        std::map<int, QString> yearFiles;
        // The pointers lead into the static source archive, which outlives this map.
        std::map<int, std::vector<const DrawRecord*>> currentDraws;
        int held = 0;
        for (int slot = 0; slot < archive.RecordCount; ++slot) {
            const DrawRecord& record = archive.Slots[slot];
            if (!record.isOccupied())
                continue;
            // Each record goes to one place by year and draw: before 2022 into the held archive,
            // packed without gaps; 2022-2025 and the first 54 draws of 2026 as lines of a year's
            // file; draws 55-80 of 2026 to pages of their own. Anything later, such as draw 81 of
            // 2026, is left out.
            if (record.Year < FirstFetchedYear)
                site.Held.Slots[held++] = record;
            else if (record.Year < CurrentYear || record.DrawNo <= DrawsInCurrentYearFile)
                yearFiles[record.Year] += QStringLiteral("Тираж %1/%2, Теглене %3: %4\n")
                                              .arg(record.DrawNo)
                                              .arg(record.Year)
                                              .arg(record.DrawingNo)
                                              .arg(numbersOf(record, u" "));
            else if (record.Year == CurrentYear && record.DrawNo <= LatestDraw)
                currentDraws[record.DrawNo].push_back(&record);
        }
        // The slots were filled directly, so the record count has to be brought into line before
        // the archive is saved.
        RecountRecords(site.Held);
        QString links;
        for (const auto& [year, text] : yearFiles) {
            const QString path = QStringLiteral("/files/649_%1.txt").arg(year);
            links += QStringLiteral("<li><a href=\"%1\">%2</a></li>").arg(path).arg(year);
            site.Answers[path] = text.toUtf8();
        }
        site.Answers[QStringLiteral("/statistika/6x49")] =
            QStringLiteral("<html><body><ul>%1</ul></body></html>").arg(links).toUtf8();
        for (const auto& [draw, drawings] : currentDraws) {
            const QByteArray page = resultsPage(draw, drawings);
            site.Answers[QStringLiteral("/results/6x49/%1-%2").arg(CurrentYear).arg(draw)] = page;
            // The path without a draw number answers with the newest draw's page, so that page is
            // served under two paths.
            if (draw == LatestDraw)
                site.Answers[QStringLiteral("/results/6x49")] = page;
        }
        return site;
    }();
    return made;
}

void BM_UpdateFromLocalSite(benchmark::State& state) {
    test::LocalHttpServer server;
    for (const auto& [path, body] : site().Answers)
        server.set(path, test::HttpAnswer(200, body, path.endsWith(u".txt") ? "text/plain" : "text/html"));
    QTemporaryDir folder;
    UpdateOptions options;
    options.Source = server.url();
    int added = 0;
    for (auto _ : state) {
        // Each pass saves the held archive again, untimed, so that every update starts from the
        // same older years; otherwise a second pass would find the drawings of the first already
        // there.
        state.PauseTiming();
        if (!SaveArchive(site().Held, GameKind::Game649, folder.path()))
            std::abort();
        state.ResumeTiming();
        // The fetcher is made inside the timed part, so each update also pays for setting it up.
        PageFetcher fetcher;
        const UpdateOutcome outcome = UpdateResults({GameKind::Game649}, folder.path(), fetcher, options);
        // A failed update ends the program, so its time never enters the figures.
        if (!outcome.succeeded())
            std::abort();
        added = outcome.Games.at(0).NewCount;
    }
    state.counters["drawings"] = added;
    // The number of paths served, not a tally of requests: with all years and draws present, 5
    // year files, the statistics page, 26 draw pages and the newest draw's second path make 33.
    state.counters["fetches"] = double(site().Answers.size());
}
BENCHMARK(BM_UpdateFromLocalSite)->Unit(benchmark::kMillisecond);

// The reference: the same answers read from files on disk.
void BM_ReadSiteBytesFromDisk(benchmark::State& state) {
    QTemporaryDir folder;
    QStringList paths;
    for (const auto& [path, body] : site().Answers) {
        // Slashes become underscores so that every answer is a flat file in one folder:
        // /results/6x49 is stored as _results_6x49.
        QFile file(folder.filePath(QString(path).replace(u'/', u'_')));
        if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size())
            std::abort();
        paths << file.fileName();
    }
    for (auto _ : state) {
        qint64 total = 0;
        for (const QString& path : paths) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                std::abort();
            total += file.readAll().size();
        }
        // Keeps the compiler from dropping the reads' total as unused.
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadSiteBytesFromDisk)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Qt's event loop and networking need the application object, so it is made before any
    // benchmark runs.
    QCoreApplication application(argc, argv);
    // Printed as how many times the update takes what reading its bytes from disk takes.
    return bench::runWithRatios(argc, argv, {{"BM_UpdateFromLocalSite", "BM_ReadSiteBytesFromDisk"}});
}
