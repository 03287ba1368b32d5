// The rarer pieces of UTF-8 text: converted strings, signs, widths.
#include "archive/utf8_text.h"

namespace kavro {

void Utf8Text::text(QStringView text) {
    const QByteArray utf8 = text.toUtf8();
    bytes_.append(utf8.constData(), size_t(utf8.size()));
}

void Utf8Text::signedDecimal(qint32 value) {
    if (value < 0)
        bytes_.push_back('-');
    decimal(value < 0 ? quint32(-qint64(value)) : quint32(value));
}

qsizetype textWidth(QByteArrayView utf8) {
    qsizetype width = 0;
    for (char c : utf8)
        width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return width;
}

} // namespace kavro
