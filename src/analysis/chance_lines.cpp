// SPDX-License-Identifier: GPL-3.0-or-later
// Tables of right-aligned cells under Bulgarian column names, each followed by the plain sentence that
// says what the figures mean.
#include "analysis/chance_lines.h"

#include "analysis/analysis_lines.h"
#include "archive/exact_chance.h"
#include "archive/ticket_pattern.h"
#include "base/counted_words.h"
#include "base/fraction_text.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace kavro {

namespace {

// Column names two blanks apart, each right-aligned in its width; each cell right-aligned under its
// name's end. A column is as wide as its name unless given more room for its widest cell.
class TextColumns {
public:
    struct Column {
        // Held as a view, so the text must outlive the table; the callers here pass string
        // literals, whose storage lasts for the whole program.
        QByteArrayView name;
        qsizetype width = 0;
    };

    // Raises each width to at least that of its name, so a width given by the caller acts as a
    // minimum. Measuring with textWidth and not by bytes matters for the Cyrillic names, whose
    // letters take two bytes each in UTF-8.
    TextColumns(std::initializer_list<Column> columns) : columns_(columns) {
        for (Column& column : columns_)
            column.width = std::max(column.width, textWidth(column.name));
    }

    void heading(LineWriter& out) const {
        size_t column = 0;
        for (const Column& each : columns_)
            cell(out, column++, each.name);
        out.endLine();
    }

    // The line is left open for a note after the cells.
    void cells(LineWriter& out, std::initializer_list<QByteArrayView> cells) const {
        size_t column = 0;
        for (QByteArrayView each : cells)
            cell(out, column++, each);
    }

    // The cells are views, often of temporaries built in the caller's braces. Those live until the
    // end of the calling statement, so the text has to be written out before this returns and must
    // not be kept.
    void row(LineWriter& out, std::initializer_list<QByteArrayView> values) const {
        cells(out, values);
        out.endLine();
    }

private:
    // The index is not checked, so a row may have fewer cells than there are columns but never
    // more.
    void cell(LineWriter& out, size_t column, QByteArrayView text) const {
        if (column > 0)
            out.text("  ");
        // The difference is signed: a cell wider than its column gives a negative pad, the loop
        // does not run, and the text is written whole, pushing the rest of its line to the right.
        for (qsizetype pad = columns_[column].width - textWidth(text); pad > 0; --pad)
            out.text(' ');
        out.text(text);
    }

    std::vector<Column> columns_;
};

QByteArray number(qint64 value) { return QByteArray::number(value); }

// drawings · ways / C(N, K), two decimals.
QByteArray expectedCount(int drawings, quint64 ways, quint64 combinations, char point) {
    // The cast comes first so that the product is formed in 64 bits, and the division comes last
    // so that no fraction is lost before it. With 1000 drawings, 246820 ways and 13983816
    // combinations this is 246820000 / 13983816, or 17.65.
    return fractionText(quint64(drawings) * ways, combinations, 2, point);
}

// Cells are written as they are, without quoting, so none may hold a comma or a line break. This
// is why the CSV writers format their fractions with DecimalPoint: a decimal comma would split one
// value into two fields.
void csvRow(LineWriter& out, std::initializer_list<QByteArrayView> cells) {
    bool first = true;
    for (QByteArrayView cell : cells) {
        if (!first)
            out.text(',');
        out.text(cell);
        first = false;
    }
    out.endLine();
}

// "p = 0,0123", or "p < 0,0001" for a chance too small to show.
QByteArray pClause(double chance) {
    // For a chance too small to show, the text already begins with its own "<", so an equals sign
    // is added just in the other case.
    const QByteArray text = chanceText(chance, DecimalComma);
    return text.startsWith('<') ? "p " + text : "p = " + text;
}

// Both ends belong to the band: with SumBand at 20, a lower bound of 100 gives "100–119", and the
// next band starts at 120.
QByteArray sumBandText(int lower) { return number(lower) + "–" + number(lower + SumBand - 1); }

} // namespace

void WriteOddsLines(LineWriter& out, GameKind game) {
    const GameInfo& info = gameInfo(game);
    const quint64 all = combinationCount(info);
    out.text("Шансове и печалби в ");
    out.text(gameLabel(game));
    out.text(": ");
    out.text(number(qint64(all)));
    out.text(" комбинации");
    out.endLine();
    out.endLine();
    // The third column needs more room than its ten-character name: odds of one in 13983816 print
    // as "13983816,00", eleven characters.
    const TextColumns columns{{"Познати"}, {"Комбинации"}, {"Шанс 1 към", 11}, {"Печалба"}};
    columns.heading(out);
    quint64 prizeWays = 0;
    // Runs from a full match down to no hits, adding up the winning combinations on the way; the
    // sentence under the table needs that sum.
    for (int hits = info.NumbersPerDrawing; hits >= 0; --hits) {
        const quint64 ways = hitWays(info, hits);
        const bool prize = hits >= lowestPrizeHits(info);
        if (prize)
            prizeWays += ways;
        columns.row(out, {number(hits), number(qint64(ways)), fractionText(all, ways, 2, DecimalComma),
                          prize ? "да" : "не"});
    }
    out.endLine();
    out.text("Печалба носят от ");
    out.decimal(quint32(lowestPrizeHits(info)));
    out.text(" до ");
    out.decimal(quint32(info.NumbersPerDrawing));
    out.text(" познати числа във всяко теглене.");
    out.endLine();
    out.text("Шанс за каквато и да е печалба с един фиш: 1 към ");
    // The same ratio is given both ways up. In a 6 of 49 game with prizes from three hits,
    // prizeWays is 246820 + 13545 + 258 + 1 = 260624, which is about 1 in 53.7, or 1.86%.
    out.text(fractionText(all, prizeWays, 2, DecimalComma));
    out.text(" (");
    out.text(fractionText(prizeWays * 100, all, 2, DecimalComma));
    out.text("%)");
    out.endLine();
}

void WriteFairnessLines(LineWriter& out, GameKind game, const FairnessFigures& figures) {
    // Needs at least one row, and relies on the row for the whole history coming first; the title
    // and the degrees of freedom are taken from it.
    const FairnessRow& whole = figures.rows.front();
    writeTitle(out, "Честни ли са тегленията? ", game, whole.drawings);
    out.text("Хи-квадрат на броя излизания на числата спрямо очакваното, с ");
    out.decimal(quint32(whole.degreesOfFreedom));
    out.text(" степени на свобода");
    out.endLine();
    out.endLine();
    // Nine characters hold two four-digit years and the dash between them, and eight hold "<
    // 0,0001". The last column supplies just a heading: its verdicts vary in length, so they are
    // written after the cells, not right-aligned by them.
    const TextColumns rows{{"Години", 9}, {"Тегления"}, {"Хи-квадрат"}, {"p", 8}, {"Извод"}};
    rows.heading(out);
    for (const FairnessRow& row : figures.rows) {
        const QByteArray years =
            row.drawings == 0 ? QByteArray("-") : number(row.from) + "–" + number(row.to);
        rows.cells(out, {years, number(row.drawings), realText(row.statistic, 2, DecimalComma),
                         chanceText(row.pValue, DecimalComma)});
        out.text("  "); // the verdict starts under its name
        // Tested before the p-value: a row with no drawings may still hold the default p of 1,
        // which would otherwise read as a draw within chance. A p of exactly SignificanceLevel
        // counts as within chance.
        if (row.drawings == 0) {
            out.text("няма тегления");
        } else if (row.pValue >= SignificanceLevel) {
            out.text("в рамките на случайността");
        } else {
            out.text("отклонението е по-голямо, отколкото случайността обикновено дава (");
            out.text(pClause(row.pValue));
            out.text(")");
        }
        out.endLine();
    }
    out.endLine();
    const TextColumns numbers{{"Число"}, {"Излизало"}, {"Очаквано"}, {"Отклонение в σ"}};
    numbers.heading(out);
    // Starts at 1 because entry 0 is unused; the index is the number itself.
    for (size_t n = 1; n < figures.numbers.size(); ++n) {
        const NumberDeviation& figure = figures.numbers[n];
        numbers.row(out, {number(qint64(n)), number(figure.drawn), realText(figure.expected, 2, DecimalComma),
                          realText(figure.deviations, 2, DecimalComma)});
    }
}

void WritePatternLines(LineWriter& out, GameKind game, const PatternFigures& figures) {
    const GameInfo& info = gameInfo(game);
    writeTitle(out, "Разпределения в ", game, figures.drawings);
    // In the order of PatternFigures::tables: odd, low, consecutive, sum. The loop below pairs the
    // two by index, so a change of order in one must be made in the other.
    const QByteArray headings[] = {
        "Нечетни числа в тегленето",
        "Малки числа (от 1 до " + number(lowNumberLimit(info)) + ") в тегленето",
        "Двойки съседни числа в тегленето",
        "Сума на числата, на групи по " + number(SumBand),
    };
    for (size_t t = 0; t < figures.tables.size(); ++t) {
        // The sum table is known by its position, the last of the four. Its values are lower
        // bounds of bands and are printed as ranges, while the other tables print plain counts.
        const bool sum = t == 3;
        out.endLine();
        out.text(headings[t]);
        out.endLine();
        // Seven characters fit a band with three-digit ends, such as "100–119"; a width of 0
        // leaves the column as wide as its name.
        const TextColumns columns{
            {sum ? QByteArrayView("Сума") : QByteArrayView("Брой"), sum ? 7 : 0}, {"Тегления"}, {"Очаквано"}};
        columns.heading(out);
        for (const PatternRow& row : figures.tables[t].rows) {
            columns.row(out, {sum ? sumBandText(row.value) : number(row.value), number(row.observed),
                              expectedCount(figures.drawings, row.ways, figures.combinations, DecimalComma)});
        }
    }
}

QString backtestRuleText(const BacktestRule& rule) {
    using Kind = BacktestRule::Kind;
    // There is no default case, so a compiler that checks switches over enums can point out a Kind
    // added later without its words here.
    switch (rule.kind) {
    case Kind::Fixed: {
        QStringList numbers;
        for (int n : maskNumbers(rule.ticket))
            numbers << QString::number(n);
        return QStringLiteral("един и същ фиш %1").arg(numbers.join(u','));
    }
    case Kind::Hot:
        return QStringLiteral("най-честите числа в ") + previousDrawings(rule.window);
    case Kind::Cold:
        return QStringLiteral("най-редките числа в ") + previousDrawings(rule.window);
    case Kind::Overdue:
        return QStringLiteral("най-дълго неизлизалите числа");
    case Kind::Repeat:
        return QStringLiteral("числата от предишното теглене");
    }
    // Reached just when kind holds a value outside the enumerators; the text is then empty.
    return {};
}

void WriteBacktestLines(LineWriter& out, GameKind game, const BacktestRule& rule,
                        const BacktestFigures& figures) {
    const GameInfo& info = gameInfo(game);
    const quint64 all = combinationCount(info);
    out.text("Проверка на стратегия в ");
    out.text(gameLabel(game));
    out.text(": ");
    out.text(backtestRuleText(rule));
    out.endLine();
    out.text("Изиграни тегления: ");
    out.decimal(quint32(figures.played));
    out.text(", всеки фиш избран само от предишните тегления");
    out.endLine();
    out.endLine();
    const TextColumns columns{{"Познати"}, {"Тегления"}, {"Очаквано"}, {"Печалба"}};
    columns.heading(out);
    quint64 prizeWays = 0;
    // The hits also index byHits, which has NumberFieldCount + 1 entries, so NumbersPerDrawing may
    // not exceed NumberFieldCount.
    for (int hits = info.NumbersPerDrawing; hits >= 0; --hits) {
        const bool prize = hits >= lowestPrizeHits(info);
        if (prize)
            prizeWays += hitWays(info, hits);
        columns.row(out, {number(hits), number(figures.byHits[size_t(hits)]),
                          expectedCount(figures.played, hitWays(info, hits), all, DecimalComma),
                          prize ? "да" : "не"});
    }
    out.endLine();
    out.text("Печеливши тегления: ");
    out.decimal(quint32(figures.prizeDrawings));
    out.text(", при случаен фиш очаквани ");
    out.text(expectedCount(figures.played, prizeWays, all, DecimalComma));
    out.endLine();
    // With nothing played, pValue has nothing to measure, and a verdict drawn from it would be
    // misleading. The table above is still written, and this sentence takes the verdict's place.
    if (figures.played == 0) {
        out.text("Няма изиграни тегления: стратегията играе от второто теглене нататък");
        out.endLine();
        return;
    }
    // The p-value is one-sided: the chance of at least this many prize drawings. A rule that does
    // much worse than chance therefore gets a large p and falls into the other branch, along with
    // a p of exactly SignificanceLevel.
    if (figures.pValue < SignificanceLevel) {
        out.text("Стратегията се е справила по-добре от случаен фиш (");
        out.text(pClause(figures.pValue));
        out.text(")");
    } else {
        // More prize drawings than expected is still no proof: say so, whichever way the figures lean.
        out.text("Разликата от случаен фиш е в рамките на случайността (");
        out.text(pClause(figures.pValue));
        out.text("): стратегията не е по-добра от случаен фиш");
    }
    out.endLine();
}

void WriteOddsCsv(LineWriter& out, GameKind game) {
    const GameInfo& info = gameInfo(game);
    const quint64 all = combinationCount(info);
    csvRow(out, {"hits", "ways", "one_in"});
    for (int hits = info.NumbersPerDrawing; hits >= 0; --hits) {
        const quint64 ways = hitWays(info, hits);
        csvRow(out, {number(hits), number(qint64(ways)), fractionText(all, ways, 2, DecimalPoint)});
    }
}

void WriteFairnessCsv(LineWriter& out, const FairnessFigures& figures) {
    csvRow(out, {"from", "to", "drawings", "statistic", "df", "p_value"});
    for (const FairnessRow& row : figures.rows) {
        // The p-value is written with six significant digits instead of through chanceText, so a
        // very small one stays a number that scripts can read, such as 1.5e-07, and not a "<"
        // bound. The year fields are likewise written as numbers even for a row without drawings,
        // where the text table shows a dash.
        csvRow(out, {number(row.from), number(row.to), number(row.drawings),
                     realText(row.statistic, 4, DecimalPoint), number(row.degreesOfFreedom),
                     QByteArray::number(row.pValue, 'g', 6)});
    }
}

void WritePatternCsv(LineWriter& out, const PatternFigures& figures) {
    csvRow(out, {"pattern", "value", "observed", "expected"});
    for (const PatternTable& table : figures.tables) {
        for (const PatternRow& row : table.rows) {
            // For the sum table the value is the lower bound alone, so a reader of the CSV has to
            // know SumBand to find where a band ends.
            csvRow(out, {table.name, number(row.value), number(row.observed),
                         expectedCount(figures.drawings, row.ways, figures.combinations, DecimalPoint)});
        }
    }
}

// Unlike the text report, this carries no p-value, prize column or verdict, and with no drawings
// played it still writes a row for each count of hits, its expected figure zero.
void WriteBacktestCsv(LineWriter& out, GameKind game, const BacktestFigures& figures) {
    const GameInfo& info = gameInfo(game);
    const quint64 all = combinationCount(info);
    csvRow(out, {"hits", "observed", "expected"});
    for (int hits = info.NumbersPerDrawing; hits >= 0; --hits) {
        csvRow(out, {number(hits), number(figures.byHits[size_t(hits)]),
                     expectedCount(figures.played, hitWays(info, hits), all, DecimalPoint)});
    }
}

// Hands the writer itself to collectLines, so the wording and layout are kept in one place; the
// three functions below do the same with their own writers and arguments.
QStringList OddsLines(GameKind game) { return collectLines(WriteOddsLines, game); }

QStringList FairnessLines(GameKind game, const FairnessFigures& figures) {
    return collectLines(WriteFairnessLines, game, figures);
}

QStringList PatternLines(GameKind game, const PatternFigures& figures) {
    return collectLines(WritePatternLines, game, figures);
}

QStringList BacktestLines(GameKind game, const BacktestRule& rule, const BacktestFigures& figures) {
    return collectLines(WriteBacktestLines, game, rule, figures);
}

} // namespace kavro
