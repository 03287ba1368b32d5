// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers with decimals as the chance reports write them: exact fractions rounded half up, and the
// computed statistics, with a decimal comma in the lines people read and a point in CSV.
#pragma once

#include "base/utf8_text.h"

#include <QByteArray>

namespace kavro {

inline constexpr char DecimalComma = ',';
inline constexpr char DecimalPoint = '.';

// numerator / denominator with `decimals` digits after `point`, rounded half up; the denominator is
// above 0 and numerator · 10^decimals fits in 64 bits.
QByteArray fractionText(quint64 numerator, quint64 denominator, int decimals, char point);

// A computed value with `decimals` digits after `point`.
QByteArray realText(double value, int decimals, char point);

// A chance with four decimals, or "< 0,0001" when it is smaller than that.
QByteArray chanceText(double chance, char point);

} // namespace kavro
