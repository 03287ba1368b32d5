// SPDX-License-Identifier: GPL-3.0-or-later
// The repeated drawings search through its index against the pairwise search, on a full archive of
// random drawings and on the real archives beside the project: both must write the same lines.
#include "bench_ratio.h"
#include "search/repeated_search.h"
#include "session/archive_store.h"
#include "support/pairwise_repeated_search.h"

#include <QDir>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>

using namespace kavro;

namespace {

// Every slot occupied by a drawing of distinct numbers, as an archive filled for a lifetime would be.
GameArchive fullRandomArchive(GameKind game) {
    const GameInfo& info = gameInfo(game);
    QRandomGenerator random(2024);
    GameArchive archive;
    std::array<quint16, 50> pool{};
    std::iota(pool.begin(), pool.end(), quint16(1));
    for (int slot = 0; slot < SlotCapacity; ++slot) {
        DrawRecord& record = archive.Slots[slot];
        record = DrawRecord{quint16(1958 + slot / 250), quint16(slot % 250 + 1), 1, {}};
        std::shuffle(pool.begin(), pool.begin() + info.HighestNumber, random);
        std::copy_n(pool.begin(), info.NumbersPerDrawing, record.Numbers.begin());
    }
    archive.RecordCount = SlotCapacity;
    return archive;
}

struct Case {
    std::string name;
    GameArchive archive;
    GameKind game;
};

// Registers the pair of benchmarks of one archive and gives the names for the ratio; stops the run
// when the two searches disagree.
std::pair<std::string, std::string> registerPair(const Case& c) {
    const QStringList indexed = SearchRepeatedDrawings(c.archive, c.game);
    const QStringList pairwise = test::PairwiseRepeatedDrawings(c.archive, c.game);
    if (indexed != pairwise) {
        std::fprintf(stderr, "%s: the indexed search writes other lines than the pairwise one\n",
                     c.name.c_str());
        std::exit(1);
    }
    std::printf("%s: %d records, %lld lines, %lld groups, identical lines\n", c.name.c_str(),
                int(c.archive.RecordCount), qlonglong(indexed.size()), qlonglong(indexed.count(QString())));

    const std::string pairwiseName = "RepeatedPairwise/" + c.name;
    const std::string indexedName = "RepeatedIndexed/" + c.name;
    benchmark::RegisterBenchmark(pairwiseName.c_str(), [&c](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(test::PairwiseRepeatedDrawings(c.archive, c.game));
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(indexedName.c_str(), [&c](benchmark::State& state) {
        for (auto _ : state)
            benchmark::DoNotOptimize(SearchRepeatedDrawings(c.archive, c.game));
    })->Unit(benchmark::kMillisecond);
    return {pairwiseName, indexedName};
}

} // namespace

int main(int argc, char** argv) {
    std::vector<Case> cases;
    cases.push_back({"full 6/49", fullRandomArchive(GameKind::Game649), GameKind::Game649});

    const QDir sample(QStringLiteral(KAVRO_SAMPLE_DATA));
    if (sample.exists(QStringLiteral("649.dat"))) {
        RunState state;
        LoadAllArchives(state, sample);
        for (GameKind game : AllGames)
            cases.push_back({"real " + gameLabel(game).toStdString(), state.archive(game), game});
    } else {
        std::printf("no real archives in %s: only the full archive is measured\n", KAVRO_SAMPLE_DATA);
    }

    std::vector<std::pair<std::string, std::string>> pairs;
    for (const Case& c : cases)
        pairs.push_back(registerPair(c));
    return kavro::bench::runWithRatios(argc, argv, pairs);
}
