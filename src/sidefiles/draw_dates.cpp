// SPDX-License-Identifier: GPL-3.0-or-later
// The dates file is read strictly: a date shown must be a date published, so a file that is not exactly
// what this program writes is refused whole, rather than read in part.
#include "sidefiles/draw_dates.h"

#include "archive/game_info.h"
#include "archive/time_order.h"
#include "sidefiles/side_file.h"

#include <QFile>

namespace kavro {

namespace {

// Keeps one date per (year, draw) and moves those dates between memory and a small CSV file.
// Loading starts from the dates built into the program and lays the folder's learned dates over
// them; saving merges newly learned dates into what the file holds at that moment. Reading and
// writing share the same limits on year and draw, so that what is saved can be read again.
// Problems travel as text, where an empty string means that there is none.
const QByteArray DatesHeader = QByteArrayLiteral("year,draw,date");

std::optional<int> wholeNumber(const QByteArray& text, int lowest, int highest) {
    const std::optional<qint64> value = sideFileNumber(QString::fromLatin1(text), 5, lowest, highest);
    return value ? std::optional<int>(int(*value)) : std::nullopt;
}

} // namespace

std::optional<QDate> DrawDates::date(int year, int draw) const {
    const auto found = dates_.find({year, draw});
    if (found == dates_.end())
        return std::nullopt;
    return found->second;
}

// Overwrites on a shared key, so the order of calls decides which date wins: the set taken last.
void DrawDates::take(const DrawDates& other) {
    for (const auto& [key, date] : other.dates_)
        dates_[key] = date;
}

DrawDatesReading parseDrawDates(const QByteArray& text) {
    DrawDatesReading reading;
    // Returns why the row is refused, or an empty string once its date is stored. The field count
    // is tested again before each index, so a short row gives empty values instead of reading past
    // the list.
    const auto take = [&reading](int, const QString& line) -> QString {
        const QList<QByteArray> fields = line.toLatin1().split(',');
        const std::optional<int> year =
            fields.size() == 3 ? wholeNumber(fields[0], FirstEditableYear, 9999) : std::nullopt;
        const std::optional<int> draw =
            fields.size() == 3 ? wholeNumber(fields[1], 0, HighestDatedDraw) : std::nullopt;
        // The ISO parser tolerates text after the date, hence the exact length of ten.
        const QDate date = fields.size() == 3 && fields[2].size() == 10
                               ? QDate::fromString(QString::fromLatin1(fields[2]), Qt::ISODate)
                               : QDate();
        if (!year || !draw || !date.isValid())
            return QStringLiteral("не е „година,тираж,дата“ (2026,84,2026-10-25)");
        // Repeating a row with the same date is harmless. With 2026-10-25 held for 84/2026, a row
        // giving 2026-10-26 is refused.
        if (const std::optional<QDate> known = reading.Dates.date(*year, *draw); known && *known != date)
            return QStringLiteral("тираж %1/%2 има две дати").arg(*draw).arg(*year);
        reading.Dates.set(*year, *draw, date);
        return {};
    };
    // Dates may still hold rows taken before a refused one, so loading and saving look at Refusal
    // before using them.
    reading.Refusal = readSideFileLines(text, QLatin1String(DatesHeader), take, SideFileText::Latin1);
    return reading;
}

// The map's order sorts the rows by year and then draw, whatever order the dates were learned in.
QByteArray drawDatesText(const DrawDates& dates) {
    QByteArray text = DatesHeader + '\n';
    for (const auto& [key, date] : dates.all())
        text += QByteArray::number(key.first) + ',' + QByteArray::number(key.second) + ',' +
                date.toString(Qt::ISODate).toLatin1() + '\n';
    return text;
}

const DrawDates& shippedDrawDates() {
    // Parsed once, at the first call; later calls return the same object.
    static const DrawDates dates = [] {
        QFile file(QStringLiteral(":/history/draw_dates.csv"));
        if (!file.open(QIODevice::ReadOnly))
            return DrawDates();
        return parseDrawDates(file.readAll()).Dates;
    }();
    return dates;
}

DrawDatesReading LoadDrawDates(const QDir& folder) {
    DrawDatesReading reading;
    reading.Dates = shippedDrawDates();
    const QString path = folder.filePath(QLatin1String(DrawDatesFileName));
    const SideFileRead read = readSideFile(path, LargestDrawDatesFile);
    // A folder without the file is normal: the shipped dates are returned with no Refusal.
    if (read.Missing)
        return reading;
    DrawDatesReading learned =
        read.Refusal.isEmpty() ? parseDrawDates(read.Bytes) : DrawDatesReading{{}, read.Refusal};
    if (!learned.Refusal.isEmpty()) {
        reading.Refusal = QStringLiteral("Файлът с датите на тиражите %1 не е прочетен: %2")
                              .arg(QDir::toNativeSeparators(path), learned.Refusal);
        return reading;
    }
    // Taken last, so a learned date replaces the shipped one of the same draw.
    reading.Dates.take(learned.Dates);
    return reading;
}

QString datesWriteProblem(const DrawDates& dates) {
    // The date's own year is bounded as well, because the reader wants exactly ten characters and
    // a year outside 1 to 9999 is not written in four digits.
    for (const auto& [key, date] : dates.all())
        if (key.first < FirstEditableYear || key.first > 9999 || key.second < 0 ||
            key.second > HighestDatedDraw || !date.isValid() || date.year() < 1 || date.year() > 9999)
            return QStringLiteral("датата на тираж ") + QString::number(key.second) + u'/' +
                   QString::number(key.first) + QStringLiteral(" не може да бъде записана");
    return {};
}

SaveResult SaveLearnedDates(const QDir& folder, const DrawDates& learned) {
    const QString path = folder.filePath(QLatin1String(DrawDatesFileName));
    if (const QString problem = datesWriteProblem(learned); !problem.isEmpty())
        return {false, true, problem, problem};
    return SaveSideFileChange(path, LargestDrawDatesFile, [&](const QByteArray& current, QByteArray& next) {
        DrawDatesReading reading = parseDrawDates(current);
        if (!reading.Refusal.isEmpty())
            return QStringLiteral("файлът с датите ") + QDir::toNativeSeparators(path) +
                   QStringLiteral(" е повреден (") + reading.Refusal + QStringLiteral(") и не е променен");
        // A date the file holds stays: another program may have learned it meanwhile.
        DrawDates added = learned;
        // The file's dates go over the learned ones, not the other way round; swapping the two
        // would replace dates already in the file.
        added.take(reading.Dates);
        next = drawDatesText(added);
        return QString();
    });
}

QString dateText(QDate date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }

} // namespace kavro
