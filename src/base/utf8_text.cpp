// SPDX-License-Identifier: GPL-3.0-or-later
// The rarer pieces of UTF-8 text: converted strings, growing the buffer, and the width of a text.
#include "base/utf8_text.h"

namespace kavro {

void Utf8Text::text(QStringView text) {
    const QByteArray utf8 = text.toUtf8();
    this->text(QByteArrayView(utf8));
}

void Utf8Text::reserve(qsizetype capacity) {
    if (capacity <= capacity_)
        return;
    capacity = std::max<qsizetype>(capacity, 64);
    std::unique_ptr<char[]> grown(new char[size_t(capacity)]);
    if (size_ > 0)
        std::memcpy(grown.get(), data_.get(), size_t(size_));
    data_ = std::move(grown);
    capacity_ = capacity;
}

qsizetype textWidth(QByteArrayView utf8) {
    qsizetype width = 0;
    for (char c : utf8)
        width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return width;
}

} // namespace kavro
