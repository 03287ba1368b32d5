// SPDX-License-Identifier: GPL-3.0-or-later
// The chance reports as the user reads them: each answer beside what chance alone gives, in plain
// Bulgarian with a decimal comma; and as CSV for scripts, with a decimal point. Each Write... makes the
// lines into a LineWriter; the function of the same name without Write collects them.
#pragma once

#include "analysis/chance_figures.h"
#include "base/line_writer.h"

#include <QStringList>

namespace kavro {

void WriteOddsLines(LineWriter& out, GameKind game);
void WriteFairnessLines(LineWriter& out, GameKind game, const FairnessFigures& figures);
void WritePatternLines(LineWriter& out, GameKind game, const PatternFigures& figures);
void WriteBacktestLines(LineWriter& out, GameKind game, const BacktestRule& rule,
                        const BacktestFigures& figures);

// hits,ways,one_in
void WriteOddsCsv(LineWriter& out, GameKind game);
// from,to,drawings,statistic,df,p_value
void WriteFairnessCsv(LineWriter& out, const FairnessFigures& figures);
// pattern,value,observed,expected
void WritePatternCsv(LineWriter& out, const PatternFigures& figures);
// hits,observed,expected
void WriteBacktestCsv(LineWriter& out, GameKind game, const BacktestFigures& figures);

QStringList OddsLines(GameKind game);
QStringList FairnessLines(GameKind game, const FairnessFigures& figures);
QStringList PatternLines(GameKind game, const PatternFigures& figures);
QStringList BacktestLines(GameKind game, const BacktestRule& rule, const BacktestFigures& figures);

// The rule in words: "най-честите числа в предишните 100 тегления".
QString backtestRuleText(const BacktestRule& rule);

} // namespace kavro
