// SPDX-License-Identifier: GPL-3.0-or-later
// Rows of plain decimal values joined by commas; no value holds a comma, so none is quoted.
#include "analysis/analysis_csv.h"

#include "analysis/analysis_table.h"
#include "base/piece_cache.h"

#include <initializer_list>

namespace kavro {

namespace {

// Turns analysis results into comma-separated text: a header, then a row for each number, pair,
// triplet or listed drawing. The small tables go value by value through one shared row helper,
// while the ticket check copies pieces it has made beforehand. A second function adds up the bytes
// of that ticket table without writing it, so the two must change together. The functions that
// return string lists run the same writers through collectLines.
void row(LineWriter& out, std::initializer_list<quint32> values) {
    bool first = true;
    for (quint32 value : values) {
        if (!first)
            out.text(',');
        out.decimal(value);
        first = false;
    }
    out.endLine();
}

void header(LineWriter& out, QByteArrayView names) {
    out.text(names);
    out.endLine();
}

} // namespace

// A row is put together from the ticket's number, the drawing's columns, the hits and the date:
// ticket 3 with 4 hits gives "3,", then slot, year, draw and drawing, then ",4", then a comma and
// the date. Both caches are keyed by drawing index, not by slot, hence their size. A ticket with
// nothing listed gives no row.
void WriteTicketCheckCsv(LineWriter& out, const GameArchive& archive, const AnalysisDrawings& drawings,
                         const std::vector<TicketCheck>& checks, const DrawDates* dates) {
    header(out, "ticket,slot,year,draw,drawing,hits,date");
    // A drawing's four columns, made once: a thousand tickets list each drawing many times.
    PieceCache<32> drawingColumns(drawings.size()); // a slot and three 16-bit values, commas between
    PieceCache<16> dateColumns(drawings.size());    // a comma and the date, or the comma alone
    // The ticket's column, the same on all its rows: a number of at most ten digits and a comma.
    constexpr qsizetype TicketBlock = 16;
    Utf8Text ticketColumn;
    ticketColumn.reserve(2 * TicketBlock); // a block's copy reads all of it
    std::vector<TicketHit> inSlotOrder;
    for (size_t t = 0; t < checks.size(); ++t) {
        ticketColumn.clear();
        ticketColumn.decimal(quint32(t + 1));
        ticketColumn.text(',');
        ListedInSlotOrder(checks[t], inSlotOrder);
        for (const TicketHit& hit : inSlotOrder) {
            // The second argument is the piece's true length. The longest, 4294967295 and its
            // comma, takes 11 of the block's 16 bytes.
            out.block<TicketBlock>(ticketColumn.bytes().data(), ticketColumn.bytes().size());
            drawingColumns.write(out, hit.drawing, [&](Utf8Text& columns) {
                const int slot = drawings.slotOf[size_t(hit.drawing)];
                const DrawRecord& record = archive.Slots[size_t(slot)];
                columns.decimal(quint32(slot));
                for (quint32 value :
                     {quint32(record.Year), quint32(record.DrawNo), quint32(record.DrawingNo)}) {
                    columns.text(',');
                    columns.decimal(value);
                }
            });
            // Hits are a single digit: a drawing has at most six numbers.
            const char hits[4] = {',', char('0' + hit.hits)};
            out.block<4>(hits, 2);
            // The comma belongs to the cached piece, so a row whose date is not known still has
            // its seventh column, left empty.
            dateColumns.write(out, hit.drawing, [&](Utf8Text& column) {
                column.text(',');
                tables::writeDrawingDateColumn(
                    column, archive.Slots[size_t(drawings.slotOf[size_t(hit.drawing)])], dates);
            });
            out.endLine();
        }
    }
}

// The ticket's own part is multiplied by its number of listed drawings, and a drawing's part is
// measured at its first hit and then read from columnBytes. Order cannot change a sum, so the hits
// are taken unsorted.
qint64 TicketCheckCsvBytes(const GameArchive& archive, const AnalysisDrawings& drawings,
                           const std::vector<TicketCheck>& checks, const DrawDates* dates) {
    LineByteCounter counted;
    header(counted, "ticket,slot,year,draw,drawing,hits,date");
    qint64 total = counted.total();
    // -1 marks a drawing not yet measured; a measured length includes its commas, so it is never
    // negative.
    std::vector<qint32> columnBytes(size_t(drawings.size()), -1);
    Utf8Text columns;
    for (size_t t = 0; t < checks.size(); ++t) {
        columns.clear();
        columns.decimal(quint32(t + 1));
        // The ticket's column and comma, ",hits" and the line's end.
        const qint64 perRow = columns.bytes().size() + 1 + 2 + 1;
        // Ticket 12 with 30 listed drawings: 2 + 1 + 2 + 1 = 6 bytes a row, 180 in all before the
        // drawings' columns.
        total += perRow * qint64(checks[t].listed.size());
        for (const TicketHit& hit : checks[t].listed) {
            qint32& bytes = columnBytes[size_t(hit.drawing)];
            if (bytes < 0) {
                const int slot = drawings.slotOf[size_t(hit.drawing)];
                const DrawRecord& record = archive.Slots[size_t(slot)];
                // The buffer is free for reuse here, as perRow has already taken the ticket's
                // length from it.
                columns.clear();
                columns.decimal(quint32(slot));
                for (quint32 value :
                     {quint32(record.Year), quint32(record.DrawNo), quint32(record.DrawingNo)}) {
                    columns.text(',');
                    columns.decimal(value);
                }
                columns.text(',');
                tables::writeDrawingDateColumn(columns, record, dates);
                bytes = qint32(columns.bytes().size());
            }
            total += bytes;
        }
    }
    return total;
}

void WriteRecentCsv(LineWriter& out, const RecentFrequencies& figures) {
    header(out, "number,count");
    for (size_t number = 1; number < figures.recent.size(); ++number)
        row(out, {quint32(number), quint32(figures.recent[number])});
}

// Entry 0 stands for no number, so the rows start at 1. The casts need counts of zero or more: a
// negative one would come out as a number above two billion.
void WriteOverdueCsv(LineWriter& out, const std::vector<OverdueFigure>& figures) {
    header(out, "number,since,longest,drawn");
    for (size_t number = 1; number < figures.size(); ++number) {
        const OverdueFigure& figure = figures[number];
        row(out, {quint32(number), quint32(figure.since), quint32(figure.longest), quint32(figure.drawn)});
    }
}

void WritePairCsv(LineWriter& out, const std::vector<PairCount>& pairs) {
    header(out, "a,b,count");
    for (const PairCount& pair : pairs)
        row(out, {quint32(pair.a), quint32(pair.b), quint32(pair.count)});
}

void WriteTripletCsv(LineWriter& out, const std::vector<TripletCount>& triplets) {
    header(out, "a,b,c,count");
    for (const TripletCount& triplet : triplets)
        row(out, {quint32(triplet.a), quint32(triplet.b), quint32(triplet.c), quint32(triplet.count)});
}

void WriteSharedCsv(LineWriter& out, const AnalysisDrawings& drawings, const std::vector<SharedPair>& pairs) {
    header(out, "earlier,later,shared");
    for (const SharedPair& pair : pairs) {
        // The pair holds indexes into the game's drawings; slotOf turns them into positions in
        // archive.Slots, the same numbers as the ticket table's slot column, so a script can match
        // the two.
        row(out, {quint32(drawings.slotOf[size_t(pair.earlier)]),
                  quint32(drawings.slotOf[size_t(pair.later)]), quint32(pair.shared)});
    }
}

QStringList TicketCheckCsv(const GameArchive& archive, const AnalysisDrawings& drawings,
                           const std::vector<TicketCheck>& checks, const DrawDates* dates) {
    // A default argument is lost when a function is handed on as a value, so dates is passed even
    // when it is null.
    return collectLines(WriteTicketCheckCsv, archive, drawings, checks, dates);
}

QStringList RecentCsv(const RecentFrequencies& figures) { return collectLines(WriteRecentCsv, figures); }

QStringList OverdueCsv(const std::vector<OverdueFigure>& figures) {
    return collectLines(WriteOverdueCsv, figures);
}

QStringList PairCsv(const std::vector<PairCount>& pairs) { return collectLines(WritePairCsv, pairs); }

QStringList TripletCsv(const std::vector<TripletCount>& triplets) {
    return collectLines(WriteTripletCsv, triplets);
}

QStringList SharedCsv(const AnalysisDrawings& drawings, const std::vector<SharedPair>& pairs) {
    return collectLines(WriteSharedCsv, drawings, pairs);
}

} // namespace kavro
