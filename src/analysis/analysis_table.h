// SPDX-License-Identifier: GPL-3.0-or-later
// What the analysis tables are made of: column names over right-aligned numbers, and the lines of the
// drawings they list, each made once.
#pragma once

#include "archive/drawing_line.h"
#include "archive/ticket_check.h"
#include "base/line_writer.h"
#include "base/piece_cache.h"
#include "sidefiles/draw_dates.h"

#include <initializer_list>
#include <vector>

namespace kavro::tables {

// The column names, two blanks apart.
class Columns {
public:
    Columns(std::initializer_list<QByteArrayView> names) : names_(names) {
        for (QByteArrayView name : names_)
            widths_.push_back(textWidth(name));
    }

    void heading(Utf8Text& out) const {
        for (size_t column = 0; column < names_.size(); ++column) {
            if (column > 0)
                out.text("  ");
            out.text(names_[column]);
        }
    }

    // `values` right-aligned under the names; a value wider than its name pushes the rest along.
    void row(Utf8Text& out, std::initializer_list<int> values) const {
        size_t column = 0;
        for (int value : values) {
            if (column > 0)
                out.text("  ");
            out.decimal(quint32(value), widths_[column]);
            ++column;
        }
    }

private:
    std::vector<QByteArrayView> names_;
    std::vector<qsizetype> widths_;
};

// "  28.06.2026" after a drawing's line, where its draw's date is known.
inline void writeDrawingDate(Utf8Text& line, const DrawRecord& record, const DrawDates* dates) {
    if (!dates)
        return;
    if (const std::optional<QDate> date = dates->date(record.Year, record.DrawNo)) {
        line.text("  ");
        line.text(dateText(*date));
    }
}

// "2026-06-28", the date column of a CSV row; empty where the date is not known.
inline void writeDrawingDateColumn(Utf8Text& columns, const DrawRecord& record, const DrawDates* dates) {
    if (!dates)
        return;
    if (const std::optional<QDate> date = dates->date(record.Year, record.DrawNo))
        columns.text(date->toString(Qt::ISODate));
}

// A drawing as the searches show it, made once however often it is listed; with `dates`, its draw's
// date after it.
class DrawingLines {
public:
    DrawingLines(const GameArchive& archive, const AnalysisDrawings& drawings,
                 const DrawDates* dates = nullptr)
        : archive_(archive), drawings_(drawings), dates_(dates), lines_(drawings.size()) {}

    // How far ahead of its write a listed drawing's line is asked for.
    static constexpr size_t Ahead = 8;

    void prefetch(int drawing) const { lines_.prefetch(drawing); }

    void write(LineWriter& out, int drawing) {
        lines_.write(out, drawing, [&](Utf8Text& line) {
            const DrawRecord& record = archive_.Slots[size_t(drawings_.slotOf[size_t(drawing)])];
            WriteDrawingLine(line, record, drawings_.game);
            writeDrawingDate(line, record, dates_);
        });
    }

private:
    const GameArchive& archive_;
    const AnalysisDrawings& drawings_;
    const DrawDates* dates_;
    // A drawing's line takes at most 68 bytes (80 with its date) while its fields hold what a drawing can (a
    // year, a draw of up to three digits, numbers of two); a line longer than the block (a damaged record's)
    // is made anew each time. Blocks no larger than that keep the lines of a long archive within the cache.
    PieceCache<80> lines_;
};

} // namespace kavro::tables
