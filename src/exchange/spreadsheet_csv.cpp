// SPDX-License-Identifier: GPL-3.0-or-later
// Each line is read as CSV fields and written again field by field.
#include "exchange/spreadsheet_csv.h"

#include <QStringList>

namespace kavro {

namespace {

// The fields of one CSV line; a quoted field may hold commas and doubled quotes.
QStringList fields(QStringView line) {
    QStringList read;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c != u'"')
                field += c;
            else if (i + 1 < line.size() && line[i + 1] == u'"')
                field += line[++i];
            else
                quoted = false;
        } else if (c == u'"') {
            // The opening quote is dropped and may come anywhere in a field: ab"c,d" reads as
            // abc,d.
            quoted = true;
        } else if (c == u',') {
            read << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no comma after it, so it is added here; an empty line thus gives one
    // empty field.
    read << field;
    return read;
}

QString quoted(QString text) { return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"'; }

// Moves `at` past a run of digits; false, with `at` unmoved, when there is none.
bool digits(QStringView text, qsizetype& at) {
    const qsizetype from = at;
    // isDigit() also accepts the digits of other scripts, hence the bound to ASCII.
    while (at < text.size() && text[at].isDigit() && text[at].unicode() < 128)
        ++at;
    return at > from;
}

// "-12.5", "0.25", "1.5e-07": a number with a fractional part, as the program writes one.
bool isFraction(QStringView field) {
    qsizetype at = field.startsWith(u'-') ? 1 : 0;
    // A whole number ends here for want of a point, and so stays bare.
    if (!digits(field, at) || at >= field.size() || field[at] != u'.')
        return false;
    ++at;
    if (!digits(field, at))
        return false;
    if (at < field.size() && (field[at] == u'e' || field[at] == u'E')) {
        ++at;
        if (at < field.size() && (field[at] == u'-' || field[at] == u'+'))
            ++at;
        if (!digits(field, at))
            return false;
    }
    // Anything left over makes it text: "1.2.3" stops at the second point and keeps its points.
    return at == field.size();
}

QString spreadsheetField(const QString& field) {
    // This comes before the separator test, as the new comma itself needs the quotes: -12.5
    // becomes "-12,5".
    if (isFraction(field))
        return quoted(QString(field).replace(u'.', u','));
    if (field.contains(u';') || field.contains(u',') || field.contains(u'"') || field != field.trimmed())
        return quoted(field);
    return field;
}

} // namespace

QString SpreadsheetCsv(const QString& csv) {
    QString written;
    written.reserve(csv.size() + csv.size() / 8 + 1);
    written += QChar(0xFEFF);
    bool firstLine = true;
    for (const QStringView line : QStringView(csv).split(u'\n')) {
        // The break goes before each line but the first, so a '\n' that ends `csv` gives an empty
        // last line and is kept.
        if (!firstLine)
            written += u'\n';
        firstLine = false;
        bool firstField = true;
        for (const QString& field : fields(line)) {
            if (!firstField)
                written += u';';
            firstField = false;
            written += spreadsheetField(field);
        }
    }
    return written;
}

} // namespace kavro
