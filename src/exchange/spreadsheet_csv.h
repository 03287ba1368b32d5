// SPDX-License-Identifier: GPL-3.0-or-later
// CSV for a spreadsheet on a desktop whose numbers take a decimal comma, as Bulgarian ones do.
#pragma once

#include <QString>

namespace kavro {

// The program's CSV (commas between fields, decimal points, quotes only where a field needs them) in
// the form a spreadsheet opens as it is meant: a UTF-8 byte-order mark first, so that Cyrillic is read
// as such; semicolons between fields; a decimal comma in a number with a fraction, and such a number in
// quotes, so that a reader that also splits at commas keeps it whole; a text with a separator or a quote
// in quotes. Whole numbers stay bare. Lines are joined by '\n', with none after the last.
QString SpreadsheetCsv(const QString& csv);

} // namespace kavro
