// Rows of plain decimal values joined by commas; no value holds a comma, so none is quoted.
#include "analysis/analysis_csv.h"

#include "archive/decimal_text.h"

#include <initializer_list>

namespace kavro {

namespace {

QString row(std::initializer_list<quint32> values) {
    QString line;
    for (quint32 value : values) {
        if (!line.isEmpty())
            line += u',';
        appendDecimal(line, value);
    }
    return line;
}

} // namespace

QStringList TicketCheckCsv(const GameArchive& archive, const AnalysisDrawings& drawings,
                           const std::vector<TicketCheck>& checks) {
    QStringList lines{QStringLiteral("ticket,slot,year,draw,drawing,hits")};
    for (size_t t = 0; t < checks.size(); ++t) {
        for (const TicketHit& hit : checks[t].listed) {
            const int slot = drawings.slotOf[size_t(hit.drawing)];
            const DrawRecord& record = archive.Slots[size_t(slot)];
            lines << row({quint32(t + 1), quint32(slot), record.Year, record.DrawNo, record.DrawingNo,
                          quint32(hit.hits)});
        }
    }
    return lines;
}

QStringList RecentCsv(const RecentFrequencies& figures) {
    QStringList lines{QStringLiteral("number,count")};
    for (size_t number = 1; number < figures.recent.size(); ++number)
        lines << row({quint32(number), quint32(figures.recent[number])});
    return lines;
}

QStringList OverdueCsv(const std::vector<OverdueFigure>& figures) {
    QStringList lines{QStringLiteral("number,since,longest,drawn")};
    for (size_t number = 1; number < figures.size(); ++number) {
        const OverdueFigure& figure = figures[number];
        lines << row(
            {quint32(number), quint32(figure.since), quint32(figure.longest), quint32(figure.drawn)});
    }
    return lines;
}

QStringList PairCsv(const std::vector<PairCount>& pairs) {
    QStringList lines{QStringLiteral("a,b,count")};
    for (const PairCount& pair : pairs)
        lines << row({quint32(pair.a), quint32(pair.b), quint32(pair.count)});
    return lines;
}

QStringList TripletCsv(const std::vector<TripletCount>& triplets) {
    QStringList lines{QStringLiteral("a,b,c,count")};
    for (const TripletCount& triplet : triplets)
        lines << row({quint32(triplet.a), quint32(triplet.b), quint32(triplet.c), quint32(triplet.count)});
    return lines;
}

QStringList SharedCsv(const AnalysisDrawings& drawings, const std::vector<SharedPair>& pairs) {
    QStringList lines{QStringLiteral("earlier,later,shared")};
    lines.reserve(qsizetype(pairs.size()) + 1);
    for (const SharedPair& pair : pairs) {
        lines << row({quint32(drawings.slotOf[size_t(pair.earlier)]),
                      quint32(drawings.slotOf[size_t(pair.later)]), quint32(pair.shared)});
    }
    return lines;
}

} // namespace kavro
