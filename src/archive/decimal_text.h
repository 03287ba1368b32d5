// Numbers as the program writes them: plain decimal, no grouping, no leading zeros.
#pragma once

#include <QString>

namespace kavro {

// Appends without a temporary string; reports build their lines by the thousand.
inline void appendDecimal(QString& text, quint32 value) {
    QChar digits[10];
    int first = 10;
    do {
        digits[--first] = QChar(char16_t(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    text.append(digits + first, 10 - first);
}

} // namespace kavro
