// SPDX-License-Identifier: GPL-3.0-or-later
// Every statistics report on a full archive (15001 occupied slots), beside reading that archive's file,
// so that each report's time is printed as a multiple of one read.
#include "archive/archive_files.h"
#include "bench_ratio.h"
#include "full_archive.h"
#include "reports/frequency_reports.h"
#include "reports/general_statistics.h"
#include "reports/year_view.h"
#include "session/year_range.h"

#include <benchmark/benchmark.h>

using namespace kavro;
using kavro::bench::fullArchive;

namespace {

constexpr quint16 BusiestYear = 1960; // a whole year of DrawingsPerYear drawings

void BM_ReadArchiveFile(benchmark::State& state) {
    const QDir folder(kavro::bench::fullArchiveFolder().path());
    for (auto _ : state) {
        // Constructed inside the loop so that each iteration loads into a new archive; making and
        // destroying it is part of the measured read.
        GameArchive archive;
        LoadArchive(archive, GameKind::Game649, folder);
        benchmark::DoNotOptimize(archive.Slots.data());
    }
}
// The divisor of every ratio printed by main. The times are compared in each run's own unit, so a
// Unit() set here alone, or on one report alone, would scale the ratios: milliseconds against
// nanoseconds is a factor of 1 000 000.
BENCHMARK(BM_ReadArchiveFile);

// Times building the whole list of lines and freeing it again, as the list lives for one iteration
// only.
template <typename Report> void runReport(benchmark::State& state, Report report) {
    for (auto _ : state) {
        QStringList lines = report(fullArchive());
        benchmark::DoNotOptimize(lines.data());
    }
}

void BM_ReportFrequencies(benchmark::State& state) {
    runReport(state, [](const GameArchive& a) { return ReportFrequencies(GameKind::Game649, a); });
}
BENCHMARK(BM_ReportFrequencies);

void BM_ReportSortedFrequencies(benchmark::State& state) {
    runReport(state, [](const GameArchive& a) { return ReportSortedFrequencies(GameKind::Game649, a); });
}
BENCHMARK(BM_ReportSortedFrequencies);

void BM_ReportGeneralStatistics(benchmark::State& state) {
    runReport(state, [](const GameArchive& a) { return ReportGeneralStatistics(GameKind::Game649, a); });
}
BENCHMARK(BM_ReportGeneralStatistics);

void BM_ReportYearDrawings(benchmark::State& state) {
    runReport(state,
              [](const GameArchive& a) { return ReportYearDrawings(GameKind::Game649, a, BusiestYear); });
}
BENCHMARK(BM_ReportYearDrawings);

void BM_ReportYearFrequencies(benchmark::State& state) {
    runReport(state,
              [](const GameArchive& a) { return ReportYearFrequencies(GameKind::Game649, a, BusiestYear); });
}
BENCHMARK(BM_ReportYearFrequencies);

// The worst a damaged or foreign file can ask for: every slot of the archive in the chosen year.
void BM_ReportYearDrawingsAllInOneYear(benchmark::State& state) {
    // A copy, because the other benchmarks read the shared archive. It is changed before the loop,
    // so neither the copying nor the new years are timed; runReport is not used since it passes
    // the shared archive.
    GameArchive oneYear = fullArchive();
    for (DrawRecord& record : oneYear.Slots)
        record.Year = BusiestYear;
    for (auto _ : state) {
        QStringList lines = ReportYearDrawings(GameKind::Game649, oneYear, BusiestYear);
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_ReportYearDrawingsAllInOneYear);

void BM_UpdateYearRange(benchmark::State& state) {
    // One state serves all iterations, so from the second on the range is updated over the result
    // of the one before.
    RunState run;
    run.archive(GameKind::Game649) = fullArchive();
    for (auto _ : state) {
        UpdateYearRange(run, GameKind::Game649);
        benchmark::DoNotOptimize(run.YearChooser);
    }
}
BENCHMARK(BM_UpdateYearRange);

} // namespace

int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> ratios;
    // Each name must match its registered benchmark exactly, since a pair with an unknown or
    // filtered-out name is skipped silently. The report stands first and is divided by the read: 6
    // ms against 2 ms prints 3.0, and below 1 the report is the quicker.
    for (const char* report :
         {"BM_ReportFrequencies", "BM_ReportSortedFrequencies", "BM_ReportGeneralStatistics",
          "BM_ReportYearDrawings", "BM_ReportYearFrequencies", "BM_ReportYearDrawingsAllInOneYear",
          "BM_UpdateYearRange"})
        ratios.emplace_back(report, "BM_ReadArchiveFile");
    return kavro::bench::runWithRatios(argc, argv, ratios);
}
