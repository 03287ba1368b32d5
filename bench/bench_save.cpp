// SPDX-License-Identifier: GPL-3.0-or-later
// A store through the save routine (lock, fresh read, temporary file, sync, replace, sync of the
// folder) against writing the same bytes plainly over the file, and by a bare atomic replace.
#include "archive/archive_files.h"
#include "bench_ratio.h"
#include "full_archive.h"
#include "platform/posix/save_lock.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

using namespace kavro;

namespace {

const QTemporaryDir& saveFolder() {
    static const QTemporaryDir folder = [] {
        QTemporaryDir made;
        if (!SaveArchive(bench::fullArchive(), GameKind::Game649, made.path()))
            std::abort();
        return made;
    }();
    return folder;
}

// The straightforward write: open, truncate, write the image, sync, close.
void BM_PlainWrite(benchmark::State& state) {
    const QByteArray path = QFile::encodeName(archiveFilePath(GameKind::Game649, QDir(saveFolder().path())));
    const QByteArray image = archiveImage(bench::fullArchive());
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd < 0 || ::write(fd, image.constData(), size_t(image.size())) != image.size() ||
            ::fsync(fd) != 0)
            std::abort();
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * ArchiveImageSize);
}
BENCHMARK(BM_PlainWrite)->UseRealTime();

// The bare atomic replace: a new file written and synced, renamed over the old one.
void BM_WriteAndReplace(benchmark::State& state) {
    const QByteArray path = QFile::encodeName(archiveFilePath(GameKind::Game649, QDir(saveFolder().path())));
    const QByteArray temporary = path + ".new";
    const QByteArray image = archiveImage(bench::fullArchive());
    for (auto _ : state) {
        const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 || ::write(fd, image.constData(), size_t(image.size())) != image.size() ||
            ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temporary.constData(), path.constData()) != 0)
            std::abort();
    }
    state.SetBytesProcessed(state.iterations() * ArchiveImageSize);
}
BENCHMARK(BM_WriteAndReplace)->UseRealTime();

// The lock alone, taken and given back as a save does: its share of a store.
void BM_LockOnly(benchmark::State& state) {
    const QByteArray path = QFile::encodeName(archiveFilePath(GameKind::Game649, QDir(saveFolder().path())) +
                                              QStringLiteral(".lock"));
    for (auto _ : state) {
        SaveLock lock(path);
        if (lock.lock(QDeadlineTimer(SaveLockWaitMs)) != SaveLock::Outcome::Locked)
            std::abort();
    }
}
BENCHMARK(BM_LockOnly)->UseRealTime();

void BM_StoreUnderLock(benchmark::State& state) {
    const QDir folder(saveFolder().path());
    const DrawRecord stored{2026, 1, 1, {1, 2, 3, 4, 5, 6}};
    for (auto _ : state) {
        const SaveResult saved = SaveArchiveChange(GameKind::Game649, folder, [&](GameArchive& current) {
            current.Slots[100] = stored;
            return QString();
        });
        if (!saved)
            std::abort();
    }
    state.SetBytesProcessed(state.iterations() * ArchiveImageSize);
}
BENCHMARK(BM_StoreUnderLock)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    return kavro::bench::runWithRatios(argc, argv,
                                       {{"BM_PlainWrite/real_time", "BM_StoreUnderLock/real_time"},
                                        {"BM_WriteAndReplace/real_time", "BM_StoreUnderLock/real_time"}});
}
