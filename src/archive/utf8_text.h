// Text built as UTF-8 bytes in one growing buffer, with no string per piece: reports write their
// lines by the hundred thousand, and the standard conversions cost more than the rest of a row.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <string>

namespace kavro {

class Utf8Text {
public:
    void text(QByteArrayView utf8) { bytes_.append(utf8.data(), size_t(utf8.size())); }
    void text(QStringView text);
    void text(char c) { bytes_.push_back(c); }

    // Plain decimal, right-aligned in `width` columns (wider values push on).
    void decimal(quint32 value, qsizetype width = 0) {
        char digits[10];
        int first = 10;
        do {
            digits[--first] = char('0' + value % 10);
            value /= 10;
        } while (value != 0);
        if (const qsizetype pad = width - (10 - first); pad > 0)
            bytes_.append(size_t(pad), ' ');
        bytes_.append(digits + first, size_t(10 - first));
    }
    void signedDecimal(qint32 value);

    QString toString() const { return QString::fromUtf8(bytes_.data(), qsizetype(bytes_.size())); }

protected:
    std::string bytes_;
};

// How many columns a UTF-8 text takes, one for each character.
qsizetype textWidth(QByteArrayView utf8);

} // namespace kavro
