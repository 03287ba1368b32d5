// SPDX-License-Identifier: GPL-3.0-or-later
// A touch of a fresh 4 KB page costs the kernel a fault each; a 2 MB page is one fault for 512 of them.
// The heap's reserve is only address space until touched, and the system falls back to small pages
// wherever it has no large one to give.
#include "platform/large_page_heap.h"

#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace kavro {

namespace {

constexpr std::size_t LargePage = std::size_t(2) << 20;
constexpr int LargestFromHeap = 32 << 20; // the most glibc lets an allocation take from the heap
constexpr std::size_t Reserve = 30 << 20;

} // namespace

void putHeapOnLargePages() {
    // Large allocations from the heap too, and the memory they free kept there for the next ones.
    mallopt(M_MMAP_THRESHOLD, LargestFromHeap);
    mallopt(M_TRIM_THRESHOLD, 4 * LargestFromHeap);
    // The heap grows by the reserve now; glibc writes only the header of the free room after the probe,
    // so the pages before that are untouched when they are marked (a page touched before would keep
    // its whole large page on small ones). Volatile: a compiler may drop an allocation never used.
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    void* volatile const probe = std::malloc(Reserve);
    const auto probed = reinterpret_cast<std::uintptr_t>(probe);
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::free(probe);
    // The probe starts in the heap's old top and runs into what grew after `before`.
    if (before == std::uintptr_t(-1) || probed == 0 || after < probed + Reserve)
        return;
    const std::uintptr_t start = (before + LargePage - 1) & ~(LargePage - 1);
    const std::uintptr_t end = (probed + Reserve) & ~(LargePage - 1);
    if (end <= start || madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE) != 0)
        return;
    // The heap's free top begins below the first whole large page, and allocations are carved from it
    // in order: the room up to that page is taken here and kept, so that the run's memory starts on it.
    // Too large for the small-block caches, a freed probe goes back into the top it came from.
    void* volatile const next = std::malloc(64 << 10);
    const auto at = reinterpret_cast<std::uintptr_t>(next);
    std::free(next);
    constexpr std::uintptr_t Header = 2 * sizeof(std::size_t);
    if (at < start && start - at > 2 * Header) {
        void* volatile const kept = std::malloc(start - at - 2 * Header);
        (void)kept;
    }
}

} // namespace kavro
