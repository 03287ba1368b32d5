// SPDX-License-Identifier: GPL-3.0-or-later
// A growing byte buffer for the output area's long reports. Fresh memory costs a page fault per page
// touched, and those faults cost more than writing the bytes: past a small start the buffer is mapped in
// 2 MiB-aligned blocks that the kernel may back with huge pages, one fault each.
#pragma once

#include <QtGlobal>

#include <cstring>

namespace kavro::ui {

class PageBuffer {
public:
    PageBuffer() = default;
    PageBuffer(PageBuffer&& other) noexcept { swap(other); }
    PageBuffer& operator=(PageBuffer&& other) noexcept {
        PageBuffer gone(std::move(*this));
        swap(other);
        return *this;
    }
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;
    ~PageBuffer();

    const char* data() const { return data_; }
    qsizetype size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }

    void append(const void* bytes, qsizetype count) {
        if (count == 0)
            return;
        if (capacity_ - size_ < count)
            grow(size_ + count);
        std::memcpy(data_ + size_, bytes, size_t(count));
        size_ += count;
    }

private:
    void grow(qsizetype needed);
    void swap(PageBuffer& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        std::swap(mapped_, other.mapped_);
    }

    char* data_ = nullptr;
    qsizetype size_ = 0;
    qsizetype capacity_ = 0;
    bool mapped_ = false; // by mmap, else by malloc
};

} // namespace kavro::ui
