// SPDX-License-Identifier: GPL-3.0-or-later
// The process's start and large buffers on POSIX: SIGXFSZ ignored, anonymous mappings with huge pages
// advised.
#include "platform/platform.h"

#include <csignal>
#include <new>
#include <sys/mman.h>

namespace kavro::platform {

namespace {

constexpr qsizetype HugePage = 2 * 1024 * 1024;

} // namespace

void prepareProcess(bool) {
    // A write beyond the file-size limit then fails with its reason instead of killing the process.
    std::signal(SIGXFSZ, SIG_IGN);
}

std::optional<QStringList> textArguments() { return std::nullopt; }

// A larger mapping with its ends cut off.
char* mapPages(qsizetype size) {
    const size_t spare = size_t(size + HugePage);
    void* mapped = mmap(nullptr, spare, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    char* start = static_cast<char*>(mapped);
    char* aligned =
        reinterpret_cast<char*>((reinterpret_cast<quintptr>(start) + HugePage - 1) & ~quintptr(HugePage - 1));
    if (aligned != start)
        munmap(start, size_t(aligned - start));
    char* end = start + spare;
    if (end != aligned + size)
        munmap(aligned + size, size_t(end - (aligned + size)));
#ifdef MADV_HUGEPAGE
    madvise(aligned, size_t(size), MADV_HUGEPAGE);
#endif
    return aligned;
}

void unmapPages(char* pages, qsizetype size) { munmap(pages, size_t(size)); }

} // namespace kavro::platform
