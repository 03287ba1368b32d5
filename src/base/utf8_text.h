// SPDX-License-Identifier: GPL-3.0-or-later
// Text built as UTF-8 bytes in one growing buffer, with no string per piece: reports write their
// lines by the hundred thousand, and the standard conversions cost more than the rest of a row.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <bit>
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
        const qsizetype count = digitCount(value);
        const qsizetype pad = width > count ? width - count : 0;
        // A short pad is one fixed-size copy of blanks (the digits then overwrite the tail) rather
        // than a call to memset per padded column.
        constexpr qsizetype Blanks = 16;
        char* at = room(std::max(pad, Blanks) + MostDigits);
        if (pad > Blanks) {
            for (qsizetype i = 0; i < pad; ++i)
                at[i] = ' ';
        } else if (pad > 0) {
            std::memcpy(at, "                ", size_t(Blanks));
        }
        // The digits go straight to their place, two at a time from the last: made in a buffer of
        // their own and copied on, they were read back before their stores had landed, which stalls.
        char* digit = at + pad + count;
        while (value >= 100) {
            digit -= 2;
            std::memcpy(digit, DigitPairs + 2 * (value % 100), 2);
            value /= 100;
        }
        if (value >= 10)
            std::memcpy(digit - 2, DigitPairs + 2 * value, 2);
        else
            digit[-1] = char('0' + value);
        size_ += pad + count;
    }
    void signedDecimal(qint32 value) {
        if (value < 0)
            text('-');
        decimal(value < 0 ? quint32(-qint64(value)) : quint32(value));
    }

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
    static constexpr qsizetype MostDigits = 10; // of a 32-bit value
    static constexpr char DigitPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";

    // How many digits `value` has: the powers of two's ten-logarithm, mended by one comparison.
    static qsizetype digitCount(quint32 value) {
        static constexpr quint32 PowersOfTen[] = {1,      10,      100,      1000,      10000,
                                                  100000, 1000000, 10000000, 100000000, 1000000000};
        const quint32 nonZero = value | 1; // as many digits as `value`: no power of ten is odd but 1
        // The bit width times 1233 / 4096 (just under log10(2)) is, for every width up to 32, the count
        // of digits beyond the first of the largest value that wide; a value below the power of ten
        // that count names has one digit fewer.
        const int guess = (std::bit_width(nonZero) * 1233) >> 12;
        return guess + 1 - (nonZero < PowersOfTen[guess] ? 1 : 0);
    }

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
