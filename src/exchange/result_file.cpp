// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a result file line by line, and the one check every drawing read passes.
#include "exchange/result_file.h"

#include "base/counted_words.h"
#include "exchange/docx_text.h"
#include "exchange/result_lines.h"
#include "exchange/text_decoding.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>

#include <QStringTokenizer>

#include <algorithm>
#include <bitset>

namespace kavro {

// Turns the raw bytes of a result file into checked draw records, or into one reason why nothing
// of the file is taken. The bytes become either Word paragraphs or decoded text, and both are
// visited line by line through the same callback. The first line with content decides between CSV
// rows and operator layouts, and that choice holds to the end of the file. A line's own year comes
// first, then the file name's, then the caller's. Each group of numbers must pass the shared
// drawing check before it is narrowed into a record.
int lastArchiveYear() { return latestEditableYear(QDate::currentDate().year()); }

// Returns the first fault found, so the order of the checks decides which message a drawing with
// several faults gets.
QString checkDrawing(GameKind game, int year, int draw, int drawing, std::span<const int> numbers,
                     RepeatedNumbers repeats) {
    const GameInfo& info = gameInfo(game);
    if (int(numbers.size()) != info.NumbersPerDrawing)
        return counted(qint64(numbers.size()), Noun::Number) + QStringLiteral(" вместо ") +
               QString::number(info.NumbersPerDrawing);
    if (year < FirstArchiveYear || year > lastArchiveYear())
        return QStringLiteral("годината %1 не е от %2 до %3")
            .arg(year)
            .arg(FirstArchiveYear)
            .arg(lastArchiveYear());
    if (draw > HighestDrawNo)
        return QStringLiteral("тиражът %1 не е от 0 до %2").arg(draw).arg(HighestDrawNo);
    if (drawing < 1 || drawing > HighestDrawingNo)
        return QStringLiteral("тегленето %1 не е от 1 до %2").arg(drawing).arg(HighestDrawingNo);
    // The range test must come before the bitset is touched: std::bitset::test throws for a
    // position of 64 or more, and the line readers can deliver values up to 100000.
    std::bitset<64> seen;
    for (int number : numbers) {
        if (number < 1 || number > info.HighestNumber)
            return QStringLiteral("числото %1 не е от 1 до %2").arg(number).arg(info.HighestNumber);
        if (seen.test(number) && repeats == RepeatedNumbers::Refused)
            return QStringLiteral("числото %1 се повтаря").arg(number);
        seen.set(number);
    }
    return {};
}

namespace {

const QRegularExpression& operatorFileName() {
    // The lookahead refuses longer or odd digit runs: 649_123 and 649_20051 do not match at all,
    // rather than giving the year 12 or 2005.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{3})_(\\d{4}|\\d{2})(?!\\d)"));
    return pattern;
}

} // namespace

std::optional<int> yearFromFileName(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    const QRegularExpressionMatch match = operatorFileName().match(name);
    // Three digits that begin no game's file name do not count as an operator name, so such a name
    // falls through to the general search below.
    if (match.hasMatch() && gameFromFileName(fileName)) {
        const int year = match.captured(2).toInt();
        // A four-digit year is returned without a range test; one outside the archive makes
        // checkDrawing reject the lines that rely on it.
        if (match.capturedLength(2) == 4)
            return year;
        // Two digits: the archive starts in 1958, so 58..99 are the 1900s and the rest the 2000s.
        return year >= FirstArchiveYear % 100 ? 1900 + year : 2000 + year;
    }
    // Any other name: a run of four digits that is a year of the archive, when it names only one.
    static const QRegularExpression fourDigits(QStringLiteral("(?<!\\d)\\d{4}(?!\\d)"));
    std::optional<int> found;
    for (const QRegularExpressionMatch& each : fourDigits.globalMatch(name)) {
        const int year = each.captured().toInt();
        // Four digits outside the archive's years are passed over, so they don't make a name
        // ambiguous: tiraji_2012_9999.txt still gives 2012.
        if (year < FirstArchiveYear || year > lastArchiveYear())
            continue;
        if (found && *found != year)
            return std::nullopt;
        found = year;
    }
    return found;
}

std::optional<GameKind> gameFromFileName(const QString& fileName) {
    const QRegularExpressionMatch match = operatorFileName().match(QFileInfo(fileName).fileName());
    if (!match.hasMatch())
        return std::nullopt;
    // The game is the one whose own archive file name starts with the same three digits.
    for (GameKind game : AllGames) {
        if (QLatin1String(gameInfo(game).FileName).startsWith(match.captured(1)))
            return game;
    }
    return std::nullopt;
}

namespace {

// The lines of a file, read as text: a Word document's paragraphs, or the decoded text split at line
// ends (LF or CRLF).
struct FileLines {
    QString Text;           // decoded text, when not a Word document
    QStringList Paragraphs; // a Word document's paragraphs
    QString Refusal;
};

FileLines fileLines(const QByteArray& bytes) {
    FileLines lines;
    // Tested before the search for NULs, since a zip container normally holds NUL bytes and would
    // be refused as binary.
    if (looksLikeZip(bytes)) {
        DocxText document = readDocxParagraphs(bytes);
        if (!document.Error.isEmpty())
            lines.Refusal = document.Error;
        lines.Paragraphs = std::move(document.Paragraphs);
        return lines;
    }
    // NULs belong to text only in the wide encodings, which a byte-order mark announces.
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
    if ((!marked || *marked == QStringConverter::Utf8) && bytes.contains('\0')) {
        lines.Refusal = QStringLiteral("не е текстов файл");
        return lines;
    }
    lines.Text = decodeResultText(bytes);
    return lines;
}

// Calls `visit(lineNumber, line)` for each line.
template <typename Visit> void forEachLine(const FileLines& lines, Visit visit) {
    // A Word document without paragraphs takes the text path with an empty Text, which yields one
    // empty line and so no results.
    if (!lines.Paragraphs.isEmpty()) {
        for (qsizetype i = 0; i < lines.Paragraphs.size(); ++i)
            visit(int(i + 1), QStringView(lines.Paragraphs[i]));
        return;
    }
    int number = 0;
    // Splitting at LF leaves the CR of a CRLF on the line; the line readers treat it as a blank.
    // Empty lines are visited too, which keeps the numbering true to the file.
    for (QStringView line : QStringView(lines.Text).tokenize(u'\n'))
        visit(++number, line);
}

} // namespace

ResultFile readResultFile(GameKind game, const QString& fileName, const QByteArray& bytes,
                          std::optional<int> givenYear) {
    ResultFile result;
    if (bytes.size() > LargestResultFile) {
        result.Refusal = QStringLiteral("твърде голям за файл с резултати");
        return result;
    }
    if (const std::optional<GameKind> named = gameFromFileName(fileName); named && *named != game) {
        result.Refusal =
            QStringLiteral("името на файла е за игра %1, а не за %2").arg(gameLabel(*named), gameLabel(game));
        return result;
    }
    const FileLines lines = fileLines(bytes);
    if (!lines.Refusal.isEmpty()) {
        result.Refusal = lines.Refusal;
        return result;
    }

    std::optional<int> fileYear = yearFromFileName(fileName);
    if (!fileYear)
        fileYear = givenYear;
    const int numbersPerDrawing = gameInfo(game).NumbersPerDrawing;
    bool csv = false;
    bool seenContent = false;
    bool yearMissing = false;
    LineDrawings read;
    result.Drawings.reserve(std::size_t(bytes.size() / 24)); // about one drawing per short line
    forEachLine(lines, [&](int lineNumber, QStringView line) {
        if (yearMissing || !result.Refusal.isEmpty())
            return;
        if (line.size() > LongestResultLine) {
            result.Rejected.push_back(
                {lineNumber, QStringLiteral("редът е по-дълъг от %1 знака").arg(LongestResultLine)});
            return;
        }
        // The CSV header, first of all lines that hold anything, makes the rest CSV rows.
        if (!seenContent && !line.trimmed().isEmpty()) {
            seenContent = true;
            if (const int columns = csvHeaderNumberCount(line); columns > 0) {
                csv = true;
                if (columns != numbersPerDrawing)
                    result.Refusal = QStringLiteral("CSV с %1 в тегленето, а %2 има %3")
                                         .arg(counted(columns, Noun::Number), gameLabel(game))
                                         .arg(numbersPerDrawing);
                return;
            }
        }
        LineKind kind = csv ? readCsvRow(line, read) : readOperatorLine(line, read, numbersPerDrawing);
        // A CSV row with no header ("2026,1,1,4,10,16,27,29,34"): no draw reaches a year's number.
        if (!csv && kind == LineKind::Drawings && read.Draw > HighestDrawNo) {
            LineDrawings row;
            if (readCsvRow(line, row) == LineKind::Drawings && row.Year >= FirstArchiveYear &&
                row.Year <= lastArchiveYear() && int(row.Numbers.size()) == numbersPerDrawing)
                read = std::move(row);
        }
        if (kind == LineKind::Heading)
            return;
        if (kind == LineKind::Unreadable) {
            result.reject(lineNumber, QStringLiteral("не е ред с резултати"));
            return;
        }
        int year = read.Year;
        if (year == NoYear) {
            if (!fileYear) {
                yearMissing = true;
                return;
            }
            year = *fileYear;
        }
        // Each drawing of a line is taken or refused on its own, so one faulty drawing costs no other.
        QStringList refused; // "теглене 2: числото 5 се повтаря"
        QString lastWhy;
        int begin = 0;
        for (int group = 0; group < read.groupCount(); ++group) {
            const int end = read.GroupEnds[group];
            const std::span<const int> numbers(read.Numbers.data() + begin, std::size_t(end - begin));
            begin = end;
            const int drawing = read.FirstDrawing + group;
            const QString why = checkDrawing(game, year, read.Draw, drawing, numbers,
                                             csv ? RepeatedNumbers::Allowed : RepeatedNumbers::Refused);
            if (!why.isEmpty()) {
                refused << (read.groupCount() > 1 ? QStringLiteral("теглене %1: ").arg(drawing) + why : why);
                lastWhy = why;
                continue;
            }
            DrawRecord record{quint16(year), quint16(read.Draw), quint16(drawing), {}};
            std::copy(numbers.begin(), numbers.end(), record.Numbers.begin());
            result.Drawings.push_back({lineNumber, record});
        }
        // A fault of the whole line (its year or draw) is told once.
        if (refused.size() > 1 && refused.size() == read.groupCount() &&
            std::all_of(refused.begin(), refused.end(),
                        [&](const QString& one) { return one.endsWith(lastWhy); }))
            refused = QStringList{lastWhy};
        if (!refused.isEmpty())
            result.reject(lineNumber, refused.join(QStringLiteral("; ")));
    });

    if (result.Refusal.isEmpty() && yearMissing) {
        result.Refusal = QStringLiteral("годината не е нито в редовете, нито в името на файла");
        result.YearMissing = true;
    } else if (result.Refusal.isEmpty() && result.Drawings.empty())
        result.Refusal = QStringLiteral("не съдържа резултати от тиражи");
    if (!result.Refusal.isEmpty())
        result.Drawings.clear();
    return result;
}

} // namespace kavro
