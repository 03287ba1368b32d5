// SPDX-License-Identifier: GPL-3.0-or-later
// Importing 48 years of 6/49 result files in the operator's layouts in one call, and writing the
// shipped history into an empty folder, against merely reading the same bytes.
#include "archive/archive_files.h"
#include "bench_ratio.h"
#include "exchange/bundled_history.h"
#include "exchange/csv_export.h"
#include "exchange/import_results.h"
#include "full_archive.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

using namespace kavro;

namespace {

// Times the import of generated result files and the writing of the bundled history, each beside a
// plain reading or writing of comparable data. The source archive is turned once into a temporary
// set of per-year text files, which the import and its reference then share. Benchmarks that
// create archives delete them with the timer paused, so each pass starts from an empty folder.
constexpr int ImportedYears = 48;

// The real 6/49 archive where it is beside the project, else the benchmarks' full archive.
const GameArchive& sourceArchive() {
    // The load's own result is not looked at; the recount decides. A missing archive leaves no
    // records, and the full archive is used instead.
    static const GameArchive archive = [] {
        GameArchive real;
        const QDir folder(QStringLiteral(KAVRO_SAMPLE_DATA));
        LoadArchive(real, GameKind::Game649, folder);
        RecountRecords(real);
        return real.RecordCount > 0 ? real : bench::fullArchive();
    }();
    return archive;
}

// One line per draw in the layout of its years: "draw,n1,…" to 2002, "  draw-n1,…" to 2012, the
// right-aligned draw and tabs to 2017, "Тираж N/YYYY, Теглене K: …" after.
QByteArray drawLine(int year, int draw, const std::vector<const DrawRecord*>& drawings) {
    // groups collects one entry per drawing for the layouts that put a whole draw on one line.
    // line is used from 2018 on, where each drawing has a line of its own, so a draw with two
    // drawings gives two lines.
    QStringList groups;
    QString line;
    for (const DrawRecord* record : drawings) {
        QStringList numbers;
        for (int i = 0; i < NumberFieldCount; ++i)
            numbers << QString::number(record->Numbers[i]);
        if (year >= 2018)
            line += QStringLiteral("Тираж %1/%2, Теглене %3: %4\n")
                        .arg(draw)
                        .arg(year)
                        .arg(record->DrawingNo)
                        .arg(numbers.join(u' '));
        else if (year >= 2013)
            groups << numbers.join(QStringLiteral(", "));
        else
            groups << numbers.join(u',');
    }
    // The years are tested from the newest down, so each test needs just its lower bound.
    if (year >= 2018)
        return line.toUtf8();
    // The width of 3 right-aligns the draw number: draw 7 is written as two spaces and a 7.
    if (year >= 2013)
        return QStringLiteral("%1\t\t%2\n").arg(draw, 3).arg(groups.join(QStringLiteral("\t\t"))).toUtf8();
    if (year >= 2003)
        return QStringLiteral("%1-%2\n").arg(draw, 3).arg(groups.join(QStringLiteral("      "))).toUtf8();
    return QStringLiteral("%1,%2\n").arg(draw).arg(groups.join(QStringLiteral("     "))).toUtf8();
}

// The first 48 years of the archive as the operator's per-year files, named as the site names them.
const QStringList& yearFiles() {
    // Static like the paths, because the folder and its files are deleted when this object is
    // destroyed.
    static QTemporaryDir folder;
    static const QStringList paths = [] {
        const GameArchive& archive = sourceArchive();
        // The ordered maps put years and draws in ascending order, while drawings keep their slot
        // order. The pointers stay valid because sourceArchive() returns a static archive.
        std::map<int, std::map<int, std::vector<const DrawRecord*>>> years;
        for (int slot = 0; slot < archive.RecordCount; ++slot) {
            const DrawRecord& record = archive.Slots[slot];
            // A year already present raises the limit by one. With 47 years held, a new year still
            // passes (47 < 48); with 48 held, a new year is refused, but further records of the
            // held years pass (48 < 49).
            if (record.isOccupied() && int(years.size()) < ImportedYears + (years.count(record.Year) ? 1 : 0))
                years[record.Year][record.DrawNo].push_back(&record);
        }
        QStringList made;
        for (const auto& [year, draws] : years) {
            // Years before 2005 get two digits padded with zero: 2004 gives 649_04.txt, while 2005
            // gives 649_2005.txt.
            const QString name = year < 2005
                                     ? QStringLiteral("649_%1.txt").arg(year % 100, 2, 10, QChar(u'0'))
                                     : QStringLiteral("649_%1.txt").arg(year);
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::WriteOnly))
                std::abort();
            for (const auto& [draw, drawings] : draws)
                file.write(drawLine(year, draw, drawings));
            made << file.fileName();
        }
        return made;
    }();
    return paths;
}

// A file that is not there makes remove return false, which is ignored, so the first pass needs no
// special case.
void removeArchives(const QDir& folder) {
    for (GameKind game : AllGames)
        QFile::remove(archiveFilePath(game, folder));
}

void BM_Import48Years(benchmark::State& state) {
    // Fetched before the loop, so that generating the files is not part of the measured time.
    const QStringList& files = yearFiles();
    QTemporaryDir folder;
    int stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Without this, later passes would import into archives that already hold the drawings and
        // would measure different work.
        removeArchives(folder.path());
        state.ResumeTiming();
        stored = ImportResultFiles(GameKind::Game649, folder.path(), files).NewCount;
    }
    state.counters["drawings"] = stored;
    state.counters["files"] = double(files.size());
}
BENCHMARK(BM_Import48Years)->Unit(benchmark::kMillisecond);

// The reference: only reading the same files' bytes.
void BM_ReadYearFileBytes(benchmark::State& state) {
    const QStringList& files = yearFiles();
    for (auto _ : state) {
        qint64 total = 0;
        for (const QString& path : files) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                std::abort();
            total += file.readAll().size();
        }
        // Keeps the compiler from dropping the sum as unused.
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadYearFileBytes)->Unit(benchmark::kMillisecond);

void BM_Init(benchmark::State& state) {
    QTemporaryDir folder;
    for (auto _ : state) {
        state.PauseTiming();
        removeArchives(folder.path());
        state.ResumeTiming();
        // A failed write stops the program, so that its time is not reported as a result.
        if (WriteBundledHistory(folder.path()).Failed)
            std::abort();
    }
}
BENCHMARK(BM_Init)->Unit(benchmark::kMillisecond);

// The reference: reading the shipped CSV bytes and writing three archive images of zeros, plainly.
void BM_ReadHistoryBytesWriteImages(benchmark::State& state) {
    QTemporaryDir folder;
    // Allocated once outside the loop, leaving the reading and writing as the measured work.
    const QByteArray zeros(ArchiveImageSize, '\0');
    for (auto _ : state) {
        state.PauseTiming();
        removeArchives(folder.path());
        state.ResumeTiming();
        for (GameKind game : AllGames) {
            // A path starting with a colon is read from the resources built into the program, not
            // from disk.
            QFile history(QStringLiteral(":/history/") + csvFileName(game));
            QFile archive(archiveFilePath(game, folder.path()));
            if (!history.open(QIODevice::ReadOnly) || !archive.open(QIODevice::WriteOnly))
                std::abort();
            benchmark::DoNotOptimize(history.readAll().size());
            // The file is closed, and its buffered bytes written out, when archive goes out of
            // scope at the end of each game's turn, still within the timed part.
            archive.write(zeros);
        }
    }
}
BENCHMARK(BM_ReadHistoryBytesWriteImages)->Unit(benchmark::kMillisecond);

} // namespace

// As in the other ratio lists, the reference comes first, and the names are those of the benchmark
// functions registered above.
int main(int argc, char** argv) {
    return kavro::bench::runWithRatios(
        argc, argv,
        {{"BM_ReadYearFileBytes", "BM_Import48Years"}, {"BM_ReadHistoryBytesWriteImages", "BM_Init"}});
}
