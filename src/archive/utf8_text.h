// Text built as UTF-8 bytes in one growing buffer, with no string per piece: reports write their
// lines by the hundred thousand, and the standard conversions cost more than the rest of a row.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <memory>

namespace kavro {

class Utf8Text {
public:
    Utf8Text() = default;
    Utf8Text(const Utf8Text&) = delete;
    Utf8Text& operator=(const Utf8Text&) = delete;

    void text(QByteArrayView utf8) {
        std::memcpy(room(utf8.size()), utf8.data(), size_t(utf8.size()));
        size_ += utf8.size();
    }
    void text(QStringView text);
    void text(char c) {
        *room(1) = c;
        ++size_;
    }

    // Plain decimal, right-aligned in `width` columns (wider values push on).
    void decimal(quint32 value, qsizetype width = 0) {
        qsizetype digits = 1;
        for (quint32 rest = value; rest >= 10; rest /= 10)
            ++digits;
        const qsizetype pad = width > digits ? width - digits : 0;
        // A short pad is one fixed-size copy of blanks (the digits then overwrite the tail) rather
        // than a call to memset per padded column.
        constexpr qsizetype Blanks = 16;
        char* at = room(std::max(pad + digits, Blanks));
        if (pad <= Blanks) {
            std::memcpy(at, "                ", size_t(Blanks));
        } else {
            for (qsizetype i = 0; i < pad; ++i)
                at[i] = ' ';
        }
        size_ += pad + digits;
        char* end = at + pad + digits;
        do {
            *--end = char('0' + value % 10);
            value /= 10;
        } while (value != 0);
    }
    void signedDecimal(qint32 value);

    // The first `size` bytes of the `Block` bytes at `source`, copied as the whole block: a copy of a
    // fixed size is a few moves with no call. What follows is written over the bytes past `size`.
    template <qsizetype Block> void block(const char* source, qsizetype size) {
        std::memcpy(room(Block), source, size_t(Block));
        size_ += size;
    }

    QByteArrayView bytes() const { return {data_.get(), size_}; }
    QString toString() const { return QString::fromUtf8(data_.get(), size_); }
    void clear() { size_ = 0; }
    void reserve(qsizetype capacity);

private:
    // Where `count` more bytes go.
    char* room(qsizetype count) {
        if (capacity_ - size_ < count)
            reserve(std::max(size_ + count, 2 * capacity_));
        return data_.get() + size_;
    }

    std::unique_ptr<char[]> data_;
    qsizetype size_ = 0;
    qsizetype capacity_ = 0;
};

// How many columns a UTF-8 text takes, one for each character.
qsizetype textWidth(QByteArrayView utf8);

} // namespace kavro
