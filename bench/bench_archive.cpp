// Reading a full archive file (15001 occupied slots) in one block, against reading it slot by slot, and
// recounting the three archives.
#include "archive/archive_files.h"
#include "archive/archive_store.h"
#include "bench_ratio.h"

#include <QDataStream>
#include <QFile>

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace kavro;

namespace {

// A folder holding a "6/49" file whose every slot is occupied.
const QTemporaryDir& fullArchiveFolder() {
    static const QTemporaryDir folder = [] {
        QTemporaryDir made;
        GameArchive archive;
        for (int slot = 0; slot < SlotCapacity; ++slot)
            archive.Slots[slot] = DrawRecord{quint16(1958 + slot / 300),
                                             quint16(slot % 100 + 1),
                                             1,
                                             {1, 2, 3, 4, 5, quint16(6 + slot % 40)}};
        if (!SaveArchive(archive, GameKind::Game649, made.path()))
            std::abort();
        return made;
    }();
    return folder;
}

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
