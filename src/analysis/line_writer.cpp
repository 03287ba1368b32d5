// Digits are made by hand into a small array: the standard conversions cost more than the rest of a row.
#include "analysis/line_writer.h"

#include <QString>

namespace kavro {

void LineWriter::text(QStringView text) {
    const QByteArray utf8 = text.toUtf8();
    bytes_.append(utf8.constData(), size_t(utf8.size()));
}

void LineWriter::decimal(quint32 value, qsizetype width) {
    char digits[10];
    int first = 10;
    do {
        digits[--first] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    const qsizetype pad = width - (10 - first);
    if (pad > 0)
        bytes_.append(size_t(pad), ' ');
    bytes_.append(digits + first, size_t(10 - first));
}

void LineCollector::lineEnded() {
    lines_ << QString::fromUtf8(bytes_.data(), qsizetype(bytes_.size()) - 1);
    bytes_.clear();
}

qsizetype textWidth(QByteArrayView utf8) {
    qsizetype width = 0;
    for (char c : utf8)
        width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return width;
}

} // namespace kavro
