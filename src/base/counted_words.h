// SPDX-License-Identifier: GPL-3.0-or-later
// Counts and measures as Bulgarian text: a noun that agrees with its count ("1 теглене", "5 тегления")
// and a decimal comma ("1170,0", "6,06%"). Every text that prints a count with a noun goes through here.
#pragma once

#include "base/utf8_text.h"

#include <QByteArrayView>
#include <QString>

namespace kavro {

// The nouns the program counts, each with its form for one and for any other count.
enum class Noun { Drawing, Draw, Number, Ticket, Column, Record, Line, Time, Year, Pair, Second };

// The noun's form for `count` as UTF-8: "теглене" for exactly one, "тегления" for any other count.
QByteArrayView nounForm(qint64 count, Noun noun);

// "1 теглене", "0 тегления", "21 тегления".
QString counted(qint64 count, Noun noun);

// The same, written into `out` without a temporary string.
void writeCounted(Utf8Text& out, quint32 count, Noun noun);

// "1 X", "5 Xs" for a noun not in the list: the singular goes with exactly one.
QString countedWord(qint64 count, const QString& one, const QString& many);

// A drawing count: "1 теглене", "5 тегления".
QString drawingCount(qint64 count);

// "предишното теглене", "предишните 100 тегления"
QString previousDrawings(qint64 count);

// `value` with `decimals` places and a decimal comma: 1170.0 is "1170,0"; no digit grouping.
QString decimalComma(double value, int decimals = 1);

// A share in per cent with a decimal comma: 6.0606 with two places is "6,06%".
QString percentText(double percent, int decimals = 2);

} // namespace kavro
