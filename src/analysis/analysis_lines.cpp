// SPDX-License-Identifier: GPL-3.0-or-later
// Each table is a row of column names over right-aligned numbers; a column is as wide as its name, so
// the numbers stand under the ends of the names. A drawing is shown as the searches show it.
#include "analysis/analysis_lines.h"

#include "analysis/analysis_table.h"
#include "base/counted_words.h"

namespace kavro {

// Writes the analysis results as Bulgarian text tables. A report opens with a line that names the
// game and how many drawings it covers, then come a blank line, the column names and a row per
// result. Columns takes its widths from the names, so one object writes both the heading and the
// rows under it. The title helper puts nothing between title and game, so a title must end with
// its own blank. The functions that return string lists pass the same writers to collectLines.
void writeTitle(LineWriter& out, QByteArrayView title, GameKind game, int drawings) {
    out.text(title);
    out.text(gameLabel(game));
    out.text(" (");
    writeCounted(out, quint32(drawings), Noun::Drawing);
    out.text(")");
    out.endLine();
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
    const tables::Columns columns{"Число", "Последни", "Всички"};
    columns.heading(out);
    out.endLine();
    for (size_t number = 1; number < figures.recent.size(); ++number) {
        // Both lists are read at the same index while only the length of recent is tested, so
        // allTime must be at least as long.
        columns.row(out, {int(number), figures.recent[number], figures.allTime[number]});
        out.endLine();
    }
}

void WriteOverdueLines(LineWriter& out, GameKind game, int drawings,
                       const std::vector<OverdueFigure>& figures) {
    // With an empty lastDrawn the length test fails in every row, so no date is added.
    WriteDatedOverdueLines(out, game, drawings, figures, {});
}

void WriteDatedOverdueLines(LineWriter& out, GameKind game, int drawings,
                            const std::vector<OverdueFigure>& figures,
                            const std::vector<QString>& lastDrawn) {
    writeTitle(out, "Изоставане на числата от ", game, drawings);
    out.endLine();
    const tables::Columns columns{"Число", "Не е излизало", "Най-дълго", "Излизало"};
    columns.heading(out);
    out.endLine();
    for (size_t number = 1; number < figures.size(); ++number) {
        const OverdueFigure& figure = figures[number];
        columns.row(out, {int(number), figure.since, figure.longest, figure.drawn});
        // lastDrawn may be shorter than figures: its length is tested first, so nothing past its
        // end is read.
        if (number < lastDrawn.size() && !lastDrawn[number].isEmpty())
            out.text(QStringLiteral("   от ") + lastDrawn[number]);
        out.endLine();
    }
}

void WritePairLines(LineWriter& out, GameKind game, int drawings, const std::vector<PairCount>& pairs) {
    writeTitle(out, "Двойки числа в ", game, drawings);
    out.endLine();
    const tables::Columns columns{"Число", "Число", "Пъти"};
    columns.heading(out);
    out.endLine();
    for (const PairCount& pair : pairs) {
        columns.row(out, {pair.a, pair.b, pair.count});
        out.endLine();
    }
}

void WriteTripletLines(LineWriter& out, GameKind game, int drawings,
                       const std::vector<TripletCount>& triplets) {
    // One triplet takes the singular title, without a count. No triplets at all go the other way:
    // the title says 0 and the heading stands alone.
    if (triplets.size() == 1) {
        writeTitle(out, "Най-честата тройка числа в ", game, drawings);
    } else {
        out.text("Най-честите ");
        out.decimal(quint32(triplets.size()));
        // Ends the line begun above, which is why this title starts with a blank: ten triplets
        // read "Най-честите 10 тройки числа в " and then the game.
        writeTitle(out, " тройки числа в ", game, drawings);
    }
    out.endLine();
    const tables::Columns columns{"Число", "Число", "Число", "Пъти"};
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
    const tables::Columns columns{"Общи", "Между"};
    columns.heading(out);
    // Written outside Columns, as what stands below is text and not a right-aligned number.
    out.text("  Тегления");
    out.endLine();
    tables::DrawingLines drawingLines(archive, drawings);
    for (size_t i = 0; i < pairs.size(); ++i) {
        // The sum is tested, not pairs.size() less Ahead, because that unsigned difference would
        // wrap with fewer than eight pairs. With 20 pairs, i = 0 asks for the lines of pair 8, and
        // from i = 12 on there is nothing left to ask for.
        if (i + tables::DrawingLines::Ahead < pairs.size()) {
            drawingLines.prefetch(pairs[i + tables::DrawingLines::Ahead].earlier);
            drawingLines.prefetch(pairs[i + tables::DrawingLines::Ahead].later);
        }
        const SharedPair& pair = pairs[i];
        // The second value is the number of drawings strictly between the two: indexes 10 and 14
        // give 3, neighbours give 0. It needs earlier below later, since the row prints its values
        // as unsigned.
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
