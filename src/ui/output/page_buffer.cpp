// SPDX-License-Identifier: GPL-3.0-or-later
// Small buffers come from malloc; from 2 MiB on, from aligned anonymous mappings with huge pages advised.
#include "ui/output/page_buffer.h"

#include "platform/platform.h"

#include <cstdlib>
#include <new>

namespace kavro::ui {

namespace {

constexpr qsizetype SmallCapacity = 64 * 1024;
constexpr qsizetype HugePage = 2 * 1024 * 1024;

} // namespace

PageBuffer::~PageBuffer() {
    if (mapped_)
        platform::unmapPages(data_, capacity_);
    else
        std::free(data_);
}

void PageBuffer::grow(qsizetype needed) {
    // realloc on the initial null pointer acts as malloc. If it fails, the old block is untouched
    // and still owned.
    if (needed <= SmallCapacity && !mapped_) {
        void* grown = std::realloc(data_, size_t(SmallCapacity));
        if (!grown)
            throw std::bad_alloc();
        data_ = static_cast<char*>(grown);
        capacity_ = SmallCapacity;
        return;
    }
    // Past 64 KiB the bytes move to a mapping: 65537 bytes take 2 MiB, and 5 MiB goes 2, 4, 8.
    qsizetype capacity = std::max(HugePage, mapped_ ? 2 * capacity_ : HugePage);
    while (capacity < needed)
        capacity *= 2;
    char* grown = platform::mapPages(capacity);
    if (size_ > 0)
        std::memcpy(grown, data_, size_t(size_));
    // The move empties this buffer, so the size comes back from `old`, which frees the former
    // block the way it was allocated.
    PageBuffer old(std::move(*this));
    data_ = grown;
    size_ = old.size_;
    capacity_ = capacity;
    mapped_ = true;
}

} // namespace kavro::ui
