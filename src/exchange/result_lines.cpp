// SPDX-License-Identifier: GPL-3.0-or-later
// The layouts of result lines, as a table: each row recognises its lines and reads them.
#include "exchange/result_lines.h"

#include <algorithm>

namespace kavro {

namespace {

// Numbers that no field can hold stay at this, so that a range check still names them.
constexpr int NumberCeiling = 100000;

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == QChar(0xA0); }

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A small forward scanner over one line.
struct Cursor {
    QStringView text;
    qsizetype at = 0;

    bool atEnd() const { return at >= text.size(); }
    QChar current() const { return atEnd() ? QChar() : text[at]; }
    // Skips blanks; tells whether there were any.
    bool skipBlanks() {
        const qsizetype start = at;
        while (!atEnd() && isBlank(text[at]))
            ++at;
        return at > start;
    }
    bool take(QChar c) {
        if (current() != c)
            return false;
        ++at;
        return true;
    }
    bool takeWord(QStringView word) {
        if (!text.sliced(at).startsWith(word, Qt::CaseInsensitive))
            return false;
        at += word.size();
        return true;
    }
    bool readNumber(int& value) {
        if (!isDigit(current()))
            return false;
        value = 0;
        while (!atEnd() && isDigit(text[at])) {
            value = std::min(value * 10 + (text[at].unicode() - u'0'), NumberCeiling);
            ++at;
        }
        return true;
    }
};

void clear(LineDrawings& read) {
    read.Year = NoYear;
    read.Draw = 0;
    read.FirstDrawing = 1;
    read.Numbers.clear();
    read.GroupEnds.clear();
}

void endGroup(LineDrawings& read) { read.GroupEnds.push_back(int(read.Numbers.size())); }

// Groups of numbers: within a group the numbers are joined by commas (blanks around a comma are only
// padding, "4, 8,17", " 5,  6,  8"); blanks between two numbers with no comma start the next drawing, and
// so does a wide gap (a tab, or more blanks than padding takes) after a group that holds `perDrawing`
// numbers already, comma or not ("19,     1,11"). A seventh number after single blanks stays in its
// group, which its count refuses. A trailing comma is harmless.
bool readGroups(Cursor& cursor, LineDrawings& read, int perDrawing) {
    bool afterComma = true;
    bool groupOpen = false;
    const auto groupSize = [&] {
        return int(read.Numbers.size()) - (read.GroupEnds.empty() ? 0 : read.GroupEnds.back());
    };
    for (;;) {
        const qsizetype gapStart = cursor.at;
        const bool gap = cursor.skipBlanks();
        const QStringView blanks = cursor.text.sliced(gapStart, cursor.at - gapStart);
        const bool wide = blanks.size() >= 3 || blanks.contains(u'\t');
        if (cursor.atEnd())
            break;
        if (cursor.take(u',')) {
            afterComma = true;
            continue;
        }
        int number = 0;
        if (!cursor.readNumber(number))
            return false;
        if (groupOpen && gap && (!afterComma || (wide && perDrawing > 0 && groupSize() == perDrawing)))
            endGroup(read);
        read.Numbers.push_back(number);
        groupOpen = true;
        afterComma = false;
    }
    endGroup(read); // a line with a draw and no numbers is one empty drawing, refused by its count
    return true;
}

// The draw number ("НГ" for the New Year draw), then ',' or '-' or blanks, then the groups.
bool readDrawAndGroups(QStringView line, LineDrawings& read, int perDrawing) {
    Cursor cursor{line};
    cursor.skipBlanks();
    if (cursor.takeWord(u"НГ"))
        read.Draw = NewYearDrawNo;
    else if (!cursor.readNumber(read.Draw))
        return false;
    cursor.skipBlanks();
    if (!cursor.take(u','))
        cursor.take(u'-');
    return readGroups(cursor, read, perDrawing);
}

// "Тираж   1/2018, Теглене 1: 5 10 11 35 40 41"
bool readDrawingLine(QStringView line, LineDrawings& read, int) {
    Cursor cursor{line};
    cursor.skipBlanks();
    if (!cursor.takeWord(u"Тираж"))
        return false;
    cursor.skipBlanks();
    if (!cursor.readNumber(read.Draw))
        return false;
    cursor.skipBlanks();
    if (!cursor.take(u'/'))
        return false;
    cursor.skipBlanks();
    if (!cursor.readNumber(read.Year))
        return false;
    cursor.skipBlanks();
    cursor.take(u',');
    cursor.skipBlanks();
    if (!cursor.takeWord(u"Теглене"))
        return false;
    cursor.skipBlanks();
    if (!cursor.readNumber(read.FirstDrawing))
        return false;
    cursor.skipBlanks();
    if (!cursor.take(u':'))
        return false;
    // One drawing: its numbers are separated by blanks, or by commas.
    for (;;) {
        cursor.skipBlanks();
        if (cursor.atEnd())
            break;
        if (cursor.take(u','))
            continue;
        int number = 0;
        if (!cursor.readNumber(number))
            return false;
        read.Numbers.push_back(number);
    }
    endGroup(read);
    return true;
}

bool looksLikeDrawingLine(QStringView line) {
    return line.trimmed().startsWith(u"Тираж", Qt::CaseInsensitive);
}

// Leading blanks and a draw number; what follows it tells the layouts apart.
QChar afterDraw(QStringView line, bool& blanks) {
    Cursor cursor{line};
    cursor.skipBlanks();
    int draw = 0;
    if (!cursor.readNumber(draw))
        return QChar();
    blanks = cursor.skipBlanks();
    return cursor.current();
}

bool looksLikeCommaAfterDraw(QStringView line) {
    bool blanks = false;
    return afterDraw(line, blanks) == u',';
}

bool looksLikeDashAfterDraw(QStringView line) {
    bool blanks = false;
    return afterDraw(line, blanks) == u'-';
}

// "НГ-4,9,16,25,33,41 …"
bool looksLikeNewYearDraw(QStringView line) {
    QStringView rest = line.trimmed();
    if (!rest.startsWith(u"НГ", Qt::CaseInsensitive))
        return false;
    rest = rest.sliced(2).trimmed();
    return rest.startsWith(u'-') || rest.startsWith(u',');
}

bool looksLikeBlanksAfterDraw(QStringView line) {
    bool blanks = false;
    return isDigit(afterDraw(line, blanks)) && blanks;
}

struct LineLayout {
    bool (*looksLike)(QStringView line);
    bool (*read)(QStringView line, LineDrawings& read, int perDrawing);
};

// Every layout the operator has published, newest first.
constexpr LineLayout OperatorLayouts[] = {
    {looksLikeDrawingLine, readDrawingLine}, // "Тираж   1/2018, Теглене 1: 5 10 11 35 40 41"
    {looksLikeBlanksAfterDraw, readDrawAndGroups}, // "  1\t\t13, 18, 21, 30, 34, 37\t\t 2, 19, …"
    {looksLikeDashAfterDraw, readDrawAndGroups},   // "  1-5, 6, 9,30,42,44\t\t2,17,20,25,32,36"
    {looksLikeNewYearDraw, readDrawAndGroups},     // "НГ-4,9,16,25,33,41\t\t…"
    {looksLikeCommaAfterDraw, readDrawAndGroups},  // "1,13,18,22,25,28,33     4,9,37,39,45,49"
};

} // namespace

LineKind readOperatorLine(QStringView line, LineDrawings& read, int numbersPerDrawing) {
    clear(read);
    for (const LineLayout& layout : OperatorLayouts) {
        if (layout.looksLike(line))
            return layout.read(line, read, numbersPerDrawing) ? LineKind::Drawings : LineKind::Unreadable;
    }
    return LineKind::Heading;
}

LineKind readCsvRow(QStringView line, LineDrawings& read) {
    clear(read);
    if (line.trimmed().isEmpty())
        return LineKind::Heading;
    Cursor cursor{line};
    int* const leading[] = {&read.Year, &read.Draw, &read.FirstDrawing};
    for (int* field : leading) {
        cursor.skipBlanks();
        if (!cursor.readNumber(*field))
            return LineKind::Unreadable;
        cursor.skipBlanks();
        if (!cursor.take(u','))
            return LineKind::Unreadable;
    }
    for (;;) {
        cursor.skipBlanks();
        int number = 0;
        if (!cursor.readNumber(number))
            return LineKind::Unreadable;
        read.Numbers.push_back(number);
        cursor.skipBlanks();
        if (cursor.atEnd())
            break;
        if (!cursor.take(u','))
            return LineKind::Unreadable;
    }
    endGroup(read);
    return LineKind::Drawings;
}

int csvHeaderNumberCount(QStringView line) {
    const QStringView trimmed = line.trimmed();
    if (!trimmed.startsWith(u"year,draw,drawing,"))
        return 0;
    int count = 0;
    for (QStringView column : trimmed.sliced(18).tokenize(u',')) {
        if (column != QStringLiteral("n%1").arg(count + 1))
            return 0;
        ++count;
    }
    return count;
}

} // namespace kavro
