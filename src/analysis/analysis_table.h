// SPDX-License-Identifier: GPL-3.0-or-later
// What the analysis tables are made of: column names over right-aligned numbers, and the lines of the
// drawings they list, each made once.
#pragma once

#include "analysis/line_writer.h"
#include "analysis/piece_cache.h"
#include "analysis/ticket_check.h"
#include "search/match_count.h"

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

// A drawing as the searches show it, made once however often it is listed.
class DrawingLines {
public:
    DrawingLines(const GameArchive& archive, const AnalysisDrawings& drawings)
        : archive_(archive), drawings_(drawings), lines_(drawings.size()) {}

    // How far ahead of its write a listed drawing's line is asked for.
    static constexpr size_t Ahead = 8;

    void prefetch(int drawing) const { lines_.prefetch(drawing); }

    void write(LineWriter& out, int drawing) {
        lines_.write(out, drawing, [&](Utf8Text& line) {
            WriteDrawingLine(line, archive_.Slots[size_t(drawings_.slotOf[size_t(drawing)])], drawings_.game);
        });
    }

private:
    const GameArchive& archive_;
    const AnalysisDrawings& drawings_;
    // A drawing's line takes at most 68 bytes while its fields hold what a drawing can (a year, a draw
    // of up to three digits, numbers of two); a line longer than the block (a damaged record's) is made
    // anew each time. Blocks no larger than that keep the lines of a long archive within the cache.
    PieceCache<80> lines_;
};

} // namespace kavro::tables
