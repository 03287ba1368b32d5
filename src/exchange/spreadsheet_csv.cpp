// SPDX-License-Identifier: GPL-3.0-or-later
// Each line is read as CSV fields and written again field by field.
#include "exchange/spreadsheet_csv.h"

#include <QRegularExpression>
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
            quoted = true;
        } else if (c == u',') {
            read << field;
            field.clear();
        } else {
            field += c;
        }
    }
    read << field;
    return read;
}

QString quoted(QString text) { return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"'; }

QString spreadsheetField(const QString& field) {
    static const QRegularExpression fraction(QStringLiteral("^-?\\d+\\.\\d+([eE][-+]?\\d+)?$"));
    if (fraction.match(field).hasMatch())
        return quoted(QString(field).replace(u'.', u','));
    if (field.contains(u';') || field.contains(u',') || field.contains(u'"') || field != field.trimmed())
        return quoted(field);
    return field;
}

} // namespace

QString SpreadsheetCsv(const QString& csv) {
    QStringList lines;
    for (const QStringView line : QStringView(csv).split(u'\n')) {
        QStringList written;
        for (const QString& field : fields(line))
            written << spreadsheetField(field);
        lines << written.join(u';');
    }
    return QChar(0xFEFF) + lines.join(u'\n');
}

} // namespace kavro
