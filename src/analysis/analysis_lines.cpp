// SPDX-License-Identifier: GPL-3.0-or-later
// Each table is a row of column names over right-aligned numbers; a column is as wide as its name, so
// the numbers stand under the ends of the names. A drawing is shown as the searches show it.
#include "analysis/analysis_lines.h"

#include "analysis/exact_chance.h"
#include "analysis/piece_cache.h"
#include "analysis/ticket_prizes.h"
#include "archive/counted_words.h"
#include "search/match_count.h"

#include <algorithm>
#include <bit>
#include <initializer_list>

namespace kavro {

namespace {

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

void writeJoined(LineWriter& out, NumberMask mask) {
    bool first = true;
    for (int number : maskNumbers(mask)) {
        if (!first)
            out.text(',');
        out.decimal(quint32(number));
        first = false;
    }
}

// The lines writeSystemPrizes writes for `check`: a blank line, the title, the heading and a row per tier.
qint64 systemPrizeLineCount(const TicketCheck& check, GameKind game) {
    const GameInfo& info = gameInfo(game);
    if (std::popcount(check.ticket) <= info.NumbersPerDrawing)
        return 0;
    return 3 + info.NumbersPerDrawing - lowestPrizeHits(info) + 1;
}

bool isSystem(const TicketCheck& check, GameKind game) {
    return std::popcount(check.ticket) > gameInfo(game).NumbersPerDrawing;
}

// The prize columns per tier under their heading.
void writePrizeRows(LineWriter& out, const std::array<quint64, NumberFieldCount + 1>& prizes, GameKind game) {
    const GameInfo& info = gameInfo(game);
    const Columns columns{"Познати", "Печалби"};
    columns.heading(out);
    out.endLine();
    for (int hits = lowestPrizeHits(info); hits <= info.NumbersPerDrawing; ++hits) {
        // A prize count beyond the int the table writes would need billions of drawings.
        columns.row(out, {hits, int(prizes[size_t(hits)])});
        out.endLine();
    }
}

// The drawings of each count of hits under their heading.
void writeHitRows(LineWriter& out, const std::array<qint64, NumberFieldCount + 1>& drawingsByHits,
                  GameKind game) {
    const Columns counts{"Познати", "Тегления"};
    counts.heading(out);
    out.endLine();
    for (int hits = LeastListedHits; hits <= gameInfo(game).NumbersPerDrawing; ++hits) {
        counts.row(out, {hits, int(drawingsByHits[size_t(hits)])});
        out.endLine();
    }
}

// A system's prizes per tier, counted by its columns; a plain ticket's are the drawings counted above.
void writeSystemPrizes(LineWriter& out, const TicketCheck& check, GameKind game) {
    const GameInfo& info = gameInfo(game);
    const int numbers = std::popcount(check.ticket);
    if (!isSystem(check, game))
        return;
    out.endLine();
    out.text("Печалби по категории (система от ");
    out.decimal(quint32(numbers));
    out.text(" числа: ");
    writeCounted(out, quint32(ticketColumns(numbers, game)), Noun::Column);
    out.text(" по ");
    out.decimal(quint32(info.NumbersPerDrawing));
    out.text(")");
    out.endLine();
    writePrizeRows(out, prizeColumns(check, game), game);
}

// The totals a check of more than one ticket ends with.
qint64 ticketTotalLineCount(GameKind game, const std::vector<TicketCheck>& checks) {
    if (checks.size() < 2)
        return 0;
    const GameInfo& info = gameInfo(game);
    qint64 lines = 3 + info.NumbersPerDrawing - LeastListedHits + 1;
    if (std::any_of(checks.begin(), checks.end(), [&](const TicketCheck& c) { return isSystem(c, game); }))
        lines += 3 + info.NumbersPerDrawing - lowestPrizeHits(info) + 1;
    return lines;
}

} // namespace

void writeTitle(LineWriter& out, QByteArrayView title, GameKind game, int drawings) {
    out.text(title);
    out.text(gameLabel(game));
    out.text(" (");
    writeCounted(out, quint32(drawings), Noun::Drawing);
    out.text(")");
    out.endLine();
}

namespace {

const Columns ListedColumns{"Познати", "Теглене"};

// A ticket's lines but its listed drawings: a blank line, the ticket, its counts by hits and a
// system's prizes.
void writeTicketTotals(LineWriter& out, size_t index, const TicketCheck& check, GameKind game) {
    out.endLine();
    out.text("Фиш ");
    out.decimal(quint32(index + 1));
    out.text(": ");
    writeJoined(out, check.ticket);
    out.endLine();
    std::array<qint64, NumberFieldCount + 1> drawingsByHits{};
    std::copy(check.drawingsByHits.begin(), check.drawingsByHits.end(), drawingsByHits.begin());
    writeHitRows(out, drawingsByHits, game);
    writeSystemPrizes(out, check, game);
}

} // namespace

void WriteTicketTotalLines(LineWriter& out, GameKind game, const std::vector<TicketCheck>& checks) {
    if (checks.size() < 2)
        return;
    std::array<qint64, NumberFieldCount + 1> drawingsByHits{};
    std::array<quint64, NumberFieldCount + 1> prizes{};
    bool systems = false;
    for (const TicketCheck& check : checks) {
        for (size_t hits = 0; hits < drawingsByHits.size(); ++hits)
            drawingsByHits[hits] += check.drawingsByHits[hits];
        const std::array<quint64, NumberFieldCount + 1> columns = prizeColumns(check, game);
        for (size_t tier = 0; tier < prizes.size(); ++tier)
            prizes[tier] += columns[tier];
        systems = systems || isSystem(check, game);
    }
    out.endLine();
    out.text("Общо за ");
    writeCounted(out, quint32(checks.size()), Noun::Ticket);
    out.endLine();
    writeHitRows(out, drawingsByHits, game);
    if (!systems)
        return;
    out.endLine();
    out.text("Печеливши колони по категории, общо за всички фишове");
    out.endLine();
    writePrizeRows(out, prizes, game);
}

void WriteTicketSummaryLines(LineWriter& out, const AnalysisDrawings& drawings,
                             const std::vector<TicketCheck>& checks) {
    writeTitle(out, "Проверка на фишове в ", drawings.game, drawings.size());
    if (checks.size() == 1)
        writeTicketTotals(out, 0, checks.front(), drawings.game); // one ticket's totals are its own
    WriteTicketTotalLines(out, drawings.game, checks);
}

void WriteTicketCheckTotals(LineWriter& out, const AnalysisDrawings& drawings,
                            const std::vector<TicketCheck>& checks) {
    writeTitle(out, "Проверка на фишове в ", drawings.game, drawings.size());
    for (size_t t = 0; t < checks.size(); ++t)
        writeTicketTotals(out, t, checks[t], drawings.game);
    WriteTicketTotalLines(out, drawings.game, checks);
}

void WriteTicketCheckLines(LineWriter& out, const GameArchive& archive, const AnalysisDrawings& drawings,
                           const std::vector<TicketCheck>& checks) {
    writeTitle(out, "Проверка на фишове в ", drawings.game, drawings.size());
    DrawingLines drawingLines(archive, drawings);
    constexpr qsizetype StartBlock = 16;
    Utf8Text start;
    start.reserve(2 * StartBlock); // a block's copy reads all of it
    for (size_t t = 0; t < checks.size(); ++t) {
        const TicketCheck& check = checks[t];
        writeTicketTotals(out, t, check, drawings.game);
        if (check.listed.empty())
            continue;
        out.endLine();
        ListedColumns.heading(out);
        out.endLine();
        // Most hits first, in slot order within each count, as the check lists them; every line of a
        // count starts the same, with the count under its heading.
        const std::vector<TicketHit>& hits = check.listed;
        for (size_t i = 0; i < hits.size(); ++i) {
            if (i == 0 || hits[i].hits != hits[i - 1].hits) {
                start.clear();
                ListedColumns.row(start, {hits[i].hits});
                start.text("  ");
            }
            if (i + DrawingLines::Ahead < hits.size())
                drawingLines.prefetch(hits[i + DrawingLines::Ahead].drawing);
            const QByteArrayView lineStart = start.bytes();
            if (lineStart.size() <= StartBlock)
                out.block<StartBlock>(lineStart.data(), lineStart.size());
            else
                out.text(lineStart);
            drawingLines.write(out, hits[i].drawing);
            out.endLine();
        }
    }
    WriteTicketTotalLines(out, drawings.game, checks);
}

qint64 TicketCheckLineBytes(const GameArchive& archive, const AnalysisDrawings& drawings,
                            const std::vector<TicketCheck>& checks) {
    LineByteCounter counted;
    WriteTicketCheckTotals(counted, drawings, checks);
    qint64 total = counted.total();
    // A listed line is its count's start and its drawing's line; each is measured once.
    LineByteCounter heading;
    heading.endLine();
    ListedColumns.heading(heading);
    heading.endLine();
    std::array<qint64, NumberFieldCount + 1> starts{};
    for (int hits = 0; hits <= NumberFieldCount; ++hits) {
        LineByteCounter start;
        ListedColumns.row(start, {hits});
        starts[size_t(hits)] = start.total() + 2 + 1; // two blanks before the drawing, the line's end
    }
    std::vector<qint32> lineBytes(size_t(drawings.size()), -1);
    Utf8Text line;
    for (const TicketCheck& check : checks) {
        if (check.listed.empty())
            continue;
        total += heading.total();
        for (const TicketHit& hit : check.listed) {
            qint32& bytes = lineBytes[size_t(hit.drawing)];
            if (bytes < 0) {
                line.clear();
                WriteDrawingLine(line, archive.Slots[size_t(drawings.slotOf[size_t(hit.drawing)])], drawings.game);
                bytes = qint32(line.bytes().size());
            }
            total += starts[size_t(hit.hits)] + bytes;
        }
    }
    return total;
}

qint64 TicketCheckLineCount(GameKind game, const std::vector<TicketCheck>& checks) {
    const int countRows = gameInfo(game).NumbersPerDrawing - LeastListedHits + 1;
    qint64 lines = 1; // the title
    for (const TicketCheck& check : checks) {
        lines += 3 + countRows; // a blank line, the ticket, the heading and a row per count of hits
        lines += systemPrizeLineCount(check, game);
        if (!check.listed.empty())
            lines += 2 + qint64(check.listed.size());
    }
    return lines + ticketTotalLineCount(game, checks);
}

void WriteRecentLines(LineWriter& out, GameKind game, const RecentFrequencies& figures) {
    out.text("Числата от ");
    out.text(gameLabel(game));
    out.text(" в последните ");
    out.decimal(quint32(figures.window));
    out.text(" от ");
    writeCounted(out, quint32(figures.drawings), Noun::Drawing);
    out.endLine();
    out.endLine();
    const Columns columns{"Число", "Последни", "Всички"};
    columns.heading(out);
    out.endLine();
    for (size_t number = 1; number < figures.recent.size(); ++number) {
        columns.row(out, {int(number), figures.recent[number], figures.allTime[number]});
        out.endLine();
    }
}

void WriteOverdueLines(LineWriter& out, GameKind game, int drawings,
                       const std::vector<OverdueFigure>& figures) {
    WriteDatedOverdueLines(out, game, drawings, figures, {});
}

void WriteDatedOverdueLines(LineWriter& out, GameKind game, int drawings, const std::vector<OverdueFigure>& figures,
                            const std::vector<QString>& lastDrawn) {
    writeTitle(out, "Изоставане на числата от ", game, drawings);
    out.endLine();
    const Columns columns{"Число", "Не е излизало", "Най-дълго", "Излизало"};
    columns.heading(out);
    out.endLine();
    for (size_t number = 1; number < figures.size(); ++number) {
        const OverdueFigure& figure = figures[number];
        columns.row(out, {int(number), figure.since, figure.longest, figure.drawn});
        if (number < lastDrawn.size() && !lastDrawn[number].isEmpty())
            out.text(QStringLiteral("   от ") + lastDrawn[number]);
        out.endLine();
    }
}

void WritePairLines(LineWriter& out, GameKind game, int drawings, const std::vector<PairCount>& pairs) {
    writeTitle(out, "Двойки числа в ", game, drawings);
    out.endLine();
    const Columns columns{"Число", "Число", "Пъти"};
    columns.heading(out);
    out.endLine();
    for (const PairCount& pair : pairs) {
        columns.row(out, {pair.a, pair.b, pair.count});
        out.endLine();
    }
}

void WriteTripletLines(LineWriter& out, GameKind game, int drawings,
                       const std::vector<TripletCount>& triplets) {
    if (triplets.size() == 1) {
        writeTitle(out, "Най-честата тройка числа в ", game, drawings);
    } else {
        out.text("Най-честите ");
        out.decimal(quint32(triplets.size()));
        writeTitle(out, " тройки числа в ", game, drawings);
    }
    out.endLine();
    const Columns columns{"Число", "Число", "Число", "Пъти"};
    columns.heading(out);
    out.endLine();
    for (const TripletCount& triplet : triplets) {
        columns.row(out, {triplet.a, triplet.b, triplet.c, triplet.count});
        out.endLine();
    }
}

void WriteSharedLines(LineWriter& out, const GameArchive& archive, const AnalysisDrawings& drawings,
                      int atLeast, const std::vector<SharedPair>& pairs) {
    out.text("Тегления с поне ");
    out.decimal(quint32(atLeast));
    writeTitle(out, " общи числа в ", drawings.game, drawings.size());
    out.endLine();
    const Columns columns{"Общи", "Между"};
    columns.heading(out);
    out.text("  Тегления");
    out.endLine();
    DrawingLines drawingLines(archive, drawings);
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (i + DrawingLines::Ahead < pairs.size()) {
            drawingLines.prefetch(pairs[i + DrawingLines::Ahead].earlier);
            drawingLines.prefetch(pairs[i + DrawingLines::Ahead].later);
        }
        const SharedPair& pair = pairs[i];
        columns.row(out, {pair.shared, pair.later - pair.earlier - 1});
        out.text("  ");
        drawingLines.write(out, pair.earlier);
        out.text("  |  ");
        drawingLines.write(out, pair.later);
        out.endLine();
    }
    out.endLine();
    out.text("намерени ");
    writeCounted(out, quint32(pairs.size()), Noun::Pair);
    out.endLine();
}

QStringList TicketCheckLines(const GameArchive& archive, const AnalysisDrawings& drawings,
                             const std::vector<TicketCheck>& checks) {
    return collectLines(WriteTicketCheckLines, archive, drawings, checks);
}

QStringList RecentLines(GameKind game, const RecentFrequencies& figures) {
    return collectLines(WriteRecentLines, game, figures);
}

QStringList OverdueLines(GameKind game, int drawings, const std::vector<OverdueFigure>& figures) {
    return collectLines(WriteOverdueLines, game, drawings, figures);
}

QStringList PairLines(GameKind game, int drawings, const std::vector<PairCount>& pairs) {
    return collectLines(WritePairLines, game, drawings, pairs);
}

QStringList TripletLines(GameKind game, int drawings, const std::vector<TripletCount>& triplets) {
    return collectLines(WriteTripletLines, game, drawings, triplets);
}

QStringList SharedLines(const GameArchive& archive, const AnalysisDrawings& drawings, int atLeast,
                        const std::vector<SharedPair>& pairs) {
    return collectLines(WriteSharedLines, archive, drawings, atLeast, pairs);
}

} // namespace kavro
