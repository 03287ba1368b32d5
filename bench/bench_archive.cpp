// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a full archive file (15001 occupied slots) in one block, against reading it slot by slot, and
// recounting the three archives.
#include "archive/archive_files.h"
#include "bench_ratio.h"
#include "full_archive.h"
#include "session/archive_store.h"

#include <QDataStream>
#include <QFile>

#include <benchmark/benchmark.h>

using namespace kavro;
using kavro::bench::fullArchiveFolder;

namespace {

void BM_LoadArchive(benchmark::State& state) {
    const QDir folder(fullArchiveFolder().path());
    for (auto _ : state) {
        GameArchive archive;
        LoadArchive(archive, GameKind::Game649, folder);
        benchmark::DoNotOptimize(archive.Slots.data());
    }
    state.SetBytesProcessed(state.iterations() * ArchiveImageSize);
}
BENCHMARK(BM_LoadArchive);

// The straightforward way: one 18-byte read per slot, each field through a little-endian stream.
void BM_LoadArchiveSlotBySlot(benchmark::State& state) {
    const QString path = archiveFilePath(GameKind::Game649, QDir(fullArchiveFolder().path()));
    for (auto _ : state) {
        GameArchive archive;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        for (DrawRecord& slot : archive.Slots) {
            QDataStream in(file.read(DrawRecordSize));
            in.setByteOrder(QDataStream::LittleEndian);
            in >> slot.Year >> slot.DrawNo >> slot.DrawingNo;
            for (quint16& number : slot.Numbers)
                in >> number;
        }
        benchmark::DoNotOptimize(archive.Slots.data());
    }
    state.SetBytesProcessed(state.iterations() * ArchiveImageSize);
}
BENCHMARK(BM_LoadArchiveSlotBySlot);

void BM_RecountEmptyArchives(benchmark::State& state) {
    RunState run; // the slowest case: every slot of every game is tested
    for (auto _ : state) {
        RecountArchives(run);
        benchmark::DoNotOptimize(run.StatusTexts.data());
    }
}
BENCHMARK(BM_RecountEmptyArchives);

} // namespace

int main(int argc, char** argv) {
    return kavro::bench::runWithRatios(argc, argv, {{"BM_LoadArchiveSlotBySlot", "BM_LoadArchive"}});
}
