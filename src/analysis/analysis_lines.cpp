// Each table is a row of column names over right-aligned numbers; a column is as wide as its name, so
// the numbers stand under the ends of the names. A drawing is shown as the searches show it.
#include "analysis/analysis_lines.h"

#include "archive/decimal_text.h"
#include "search/match_count.h"

#include <algorithm>
#include <initializer_list>

namespace kavro {

namespace {

// The column names, two blanks apart.
struct Columns {
    QStringList names;

    QString heading() const { return names.join(QStringLiteral("  ")); }

    // `values` right-aligned under the names; a value wider than its name pushes the rest along.
    // Built digit by digit: a report may hold a hundred thousand rows.
    QString row(std::initializer_list<int> values) const {
        QString line;
        appendRow(line, values);
        return line;
    }

    // The row of `values` followed by `rest`, in one allocation.
    QString rowThen(std::initializer_list<int> values, std::initializer_list<QStringView> rest) const {
        qsizetype size = heading().size() + 8;
        for (QStringView piece : rest)
            size += piece.size();
        QString line;
        line.reserve(size);
        appendRow(line, values);
        for (QStringView piece : rest)
            line += piece;
        return line;
    }

    void appendRow(QString& line, std::initializer_list<int> values) const {
        int column = 0;
        for (int value : values) {
            if (column > 0)
                line += QStringLiteral("  ");
            int digits = 1;
            for (int rest = value; rest >= 10; rest /= 10)
                ++digits;
            for (qsizetype pad = digits; pad < names[column].size(); ++pad)
                line += u' ';
            appendDecimal(line, quint32(value));
            ++column;
        }
    }
};

// Each drawing's line is built once, however often it is listed.
class DrawingLines {
public:
    DrawingLines(const GameArchive& archive, const AnalysisDrawings& drawings)
        : archive_(archive), drawings_(drawings), lines_(size_t(drawings.size())) {}

    const QString& operator()(int drawing) {
        QString& line = lines_[size_t(drawing)];
        if (line.isNull())
            line =
                FormatDrawingLine(archive_.Slots[size_t(drawings_.slotOf[size_t(drawing)])], drawings_.game);
        return line;
    }

private:
    const GameArchive& archive_;
    const AnalysisDrawings& drawings_;
    std::vector<QString> lines_;
};

QString joined(NumberMask mask) {
    QStringList numbers;
    for (int number : maskNumbers(mask))
        numbers << QString::number(number);
    return numbers.join(u',');
}

QString drawingsNote(int drawings) { return QStringLiteral(" (%1 тегления)").arg(drawings); }

} // namespace

QStringList TicketCheckLines(const GameArchive& archive, const AnalysisDrawings& drawings,
                             const std::vector<TicketCheck>& checks) {
    const int most = gameInfo(drawings.game).NumbersPerDrawing;
    QStringList lines{QStringLiteral("Проверка на фишове в ") + gameLabel(drawings.game) +
                      drawingsNote(drawings.size())};
    const Columns counts{{QStringLiteral("Познати"), QStringLiteral("Тегления")}};
    const Columns listed{{QStringLiteral("Познати"), QStringLiteral("Теглене")}};
    DrawingLines drawingLine(archive, drawings);
    for (size_t t = 0; t < checks.size(); ++t) {
        const TicketCheck& check = checks[t];
        lines << QString() << QStringLiteral("Фиш %1: %2").arg(t + 1).arg(joined(check.ticket));
        lines << counts.heading();
        for (int hits = LeastListedHits; hits <= most; ++hits)
            lines << counts.row({hits, check.drawingsByHits[size_t(hits)]});
        if (check.listed.empty())
            continue;
        std::vector<TicketHit> best = check.listed;
        std::stable_sort(best.begin(), best.end(),
                         [](const TicketHit& x, const TicketHit& y) { return x.hits > y.hits; });
        lines << QString() << listed.heading();
        for (const TicketHit& hit : best)
            lines << listed.rowThen({hit.hits}, {u"  ", drawingLine(hit.drawing)});
    }
    return lines;
}

QStringList RecentLines(GameKind game, const RecentFrequencies& figures) {
    QStringList lines{QStringLiteral("Числата от %1 в последните %2 от %3 тегления")
                          .arg(gameLabel(game))
                          .arg(figures.window)
                          .arg(figures.drawings),
                      QString()};
    const Columns columns{{QStringLiteral("Число"), QStringLiteral("Последни"), QStringLiteral("Всички")}};
    lines << columns.heading();
    for (size_t number = 1; number < figures.recent.size(); ++number)
        lines << columns.row({int(number), figures.recent[number], figures.allTime[number]});
    return lines;
}

QStringList OverdueLines(GameKind game, int drawings, const std::vector<OverdueFigure>& figures) {
    QStringList lines{QStringLiteral("Изоставане на числата от ") + gameLabel(game) + drawingsNote(drawings),
                      QString()};
    const Columns columns{{QStringLiteral("Число"), QStringLiteral("Не е излизало"),
                           QStringLiteral("Най-дълго"), QStringLiteral("Излизало")}};
    lines << columns.heading();
    for (size_t number = 1; number < figures.size(); ++number) {
        const OverdueFigure& figure = figures[number];
        lines << columns.row({int(number), figure.since, figure.longest, figure.drawn});
    }
    return lines;
}

QStringList PairLines(GameKind game, int drawings, const std::vector<PairCount>& pairs) {
    QStringList lines{QStringLiteral("Двойки числа в ") + gameLabel(game) + drawingsNote(drawings),
                      QString()};
    const Columns columns{{QStringLiteral("Число"), QStringLiteral("Число"), QStringLiteral("Пъти")}};
    lines << columns.heading();
    for (const PairCount& pair : pairs)
        lines << columns.row({pair.a, pair.b, pair.count});
    return lines;
}

QStringList TripletLines(GameKind game, int drawings, const std::vector<TripletCount>& triplets) {
    QStringList lines{QStringLiteral("Най-честите %1 тройки числа в ").arg(triplets.size()) +
                          gameLabel(game) + drawingsNote(drawings),
                      QString()};
    const Columns columns{
        {QStringLiteral("Число"), QStringLiteral("Число"), QStringLiteral("Число"), QStringLiteral("Пъти")}};
    lines << columns.heading();
    for (const TripletCount& triplet : triplets)
        lines << columns.row({triplet.a, triplet.b, triplet.c, triplet.count});
    return lines;
}

QStringList SharedLines(const GameArchive& archive, const AnalysisDrawings& drawings, int atLeast,
                        const std::vector<SharedPair>& pairs) {
    QStringList lines{QStringLiteral("Тегления с поне %1 общи числа в ").arg(atLeast) +
                          gameLabel(drawings.game) + drawingsNote(drawings.size()),
                      QString()};
    lines.reserve(qsizetype(pairs.size()) + 6);
    const Columns columns{{QStringLiteral("Общи"), QStringLiteral("Между")}};
    lines << columns.heading() + QStringLiteral("  Тегления");
    DrawingLines drawingLine(archive, drawings);
    for (const SharedPair& pair : pairs) {
        lines << columns.rowThen({pair.shared, pair.later - pair.earlier - 1},
                                 {u"  ", drawingLine(pair.earlier), u"  |  ", drawingLine(pair.later)});
    }
    lines << QString() << QStringLiteral("намерени %1 двойки").arg(pairs.size());
    return lines;
}

} // namespace kavro
