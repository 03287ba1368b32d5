// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of a ticket check: each ticket's counts by hits, a system's prizes per tier, the drawings it
// hit, and the totals over all tickets; and their lengths, counted without writing them.
#include "analysis/analysis_lines.h"

#include "analysis/analysis_table.h"
#include "analysis/ticket_prizes.h"
#include "archive/exact_chance.h"
#include "base/counted_words.h"

#include <algorithm>
#include <bit>

namespace kavro {

namespace {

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
    const tables::Columns columns{"Познати", "Печалби"};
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
    const tables::Columns counts{"Познати", "Тегления"};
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

const tables::Columns ListedColumns{"Познати", "Теглене"};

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
                           const std::vector<TicketCheck>& checks, const DrawDates* dates) {
    writeTitle(out, "Проверка на фишове в ", drawings.game, drawings.size());
    tables::DrawingLines drawingLines(archive, drawings, dates);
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
            if (i + tables::DrawingLines::Ahead < hits.size())
                drawingLines.prefetch(hits[i + tables::DrawingLines::Ahead].drawing);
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
                            const std::vector<TicketCheck>& checks, const DrawDates* dates) {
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
                const DrawRecord& record = archive.Slots[size_t(drawings.slotOf[size_t(hit.drawing)])];
                WriteDrawingLine(line, record, drawings.game);
                tables::writeDrawingDate(line, record, dates);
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

QStringList TicketCheckLines(const GameArchive& archive, const AnalysisDrawings& drawings,
                             const std::vector<TicketCheck>& checks, const DrawDates* dates) {
    return collectLines(WriteTicketCheckLines, archive, drawings, checks, dates);
}

} // namespace kavro
