// SPDX-License-Identifier: GPL-3.0-or-later
// Small buffers come from malloc; from 2 MiB on, from aligned anonymous mappings with huge pages advised.
#include "ui/output/page_buffer.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace kavro::ui {

namespace {

constexpr qsizetype SmallCapacity = 64 * 1024;
constexpr qsizetype HugePage = 2 * 1024 * 1024;

// `size` bytes at a multiple of HugePage: a larger mapping with its ends cut off.
char* mapAligned(qsizetype size) {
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

} // namespace

PageBuffer::~PageBuffer() {
    if (mapped_)
        munmap(data_, size_t(capacity_));
    else
        std::free(data_);
}

void PageBuffer::grow(qsizetype needed) {
    if (needed <= SmallCapacity && !mapped_) {
        void* grown = std::realloc(data_, size_t(SmallCapacity));
        if (!grown)
            throw std::bad_alloc();
        data_ = static_cast<char*>(grown);
        capacity_ = SmallCapacity;
        return;
    }
    qsizetype capacity = std::max(HugePage, mapped_ ? 2 * capacity_ : HugePage);
    while (capacity < needed)
        capacity *= 2;
    char* grown = mapAligned(capacity);
    if (size_ > 0)
        std::memcpy(grown, data_, size_t(size_));
    PageBuffer old(std::move(*this));
    data_ = grown;
    size_ = old.size_;
    capacity_ = capacity;
    mapped_ = true;
}

} // namespace kavro::ui
