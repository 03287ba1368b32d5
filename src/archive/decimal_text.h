// Numbers as the program writes them: plain decimal, no grouping, no leading zeros.
#pragma once

#include <QString>

namespace kavro {

// Appends without a temporary string; reports build their lines by the thousand.
inline void appendDecimal(QString& text, quint32 value) {
    char16_t digits[10];
    int count = 0;
    do {
        digits[count++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        text += QChar(digits[--count]);
}

} // namespace kavro
