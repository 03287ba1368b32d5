// SPDX-License-Identifier: GPL-3.0-or-later
// Fractions are rounded in whole numbers, so "1 към 56,66" is the exact ratio's rounding, not a
// double's.
#include "base/fraction_text.h"

namespace kavro {

QByteArray fractionText(quint64 numerator, quint64 denominator, int decimals, char point) {
    quint64 scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    const quint64 scaled = (numerator * scale + denominator / 2) / denominator;
    QByteArray text = QByteArray::number(scaled / scale);
    if (decimals > 0) {
        const QByteArray digits = QByteArray::number(scaled % scale);
        text += point;
        text += QByteArray(decimals - digits.size(), '0') + digits;
    }
    return text;
}

QByteArray realText(double value, int decimals, char point) {
    QByteArray text = QByteArray::number(value, 'f', decimals);
    // A value that rounds to zero shows no sign.
    if (text.startsWith('-') && text.count('0') == text.size() - 1 - (decimals > 0 ? 1 : 0))
        text.remove(0, 1);
    return text.replace('.', point);
}

QByteArray chanceText(double chance, char point) {
    constexpr double Smallest = 0.0001;
    if (chance < Smallest)
        return "< " + realText(Smallest, 4, point);
    return realText(chance, 4, point);
}

} // namespace kavro
