// Counts and measures as Bulgarian text: a noun that agrees with its count ("1 тегление", "5 тегления")
// and a decimal comma ("1170,0").
#pragma once

#include <QString>

namespace kavro {

// "1 тегление", "0 тегления", "21 тегления": the singular goes with exactly one.
QString countedWord(qint64 count, const QString& one, const QString& many);

// A drawing count: "1 тегление", "5 тегления".
QString drawingCount(qint64 count);

// `value` with `decimals` places and a decimal comma: 1170.0 is "1170,0"; no digit grouping.
QString decimalComma(double value, int decimals = 1);

} // namespace kavro
