// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers as the program writes them (plain decimal, no grouping, no leading zeros) and as it reads
// them from a typed field.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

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

// A typed whole number: optional blanks, an optional sign, decimal digits and optional blanks, and
// nothing else; nullopt for any other text and for a value beyond 32 bits. "07" is 7; "", "ab", "-"
// and "1 2" are not numbers.
std::optional<qint32> TextToInteger(QStringView text);

} // namespace kavro
