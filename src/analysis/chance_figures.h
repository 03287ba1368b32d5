// SPDX-License-Identifier: GPL-3.0-or-later
// The figures that set what happened beside what chance alone gives: the draw's fairness as a whole
// and decade by decade, the patterns of the drawings, and a way of choosing tickets played back over
// the history.
#pragma once

#include "archive/drawing_masks.h"

#include <QString>
#include <QStringView>

#include <array>
#include <vector>

namespace kavro {

// Pearson's statistic of the number counts against n·K/N, times (N − 1)/(N − K) for drawing without
// replacement, which is χ² with N − 1 degrees of freedom.
struct FairnessRow {
    int from = 0; // years
    int to = 0;
    int drawings = 0;
    double statistic = 0;
    int degreesOfFreedom = 0;
    double pValue = 1;
};

struct NumberDeviation {
    int drawn = 0;
    double expected = 0;
    double deviations = 0; // (drawn − expected) in standard deviations of its binomial count
};

struct FairnessFigures {
    std::vector<FairnessRow> rows;        // the whole history first, then each decade held
    std::vector<NumberDeviation> numbers; // indexed by number, entry 0 unused; the whole history
};

// The deviation that chance gives less often than this is reported as larger than chance.
inline constexpr double SignificanceLevel = 0.01;

FairnessFigures Fairness(const GameArchive& archive, const AnalysisDrawings& drawings);

// One measure of a drawing's pattern: how many drawings had each value, and how many of all C(N, K)
// combinations have it.
struct PatternRow {
    int value = 0; // the count, or a sum band's lower bound
    int observed = 0;
    quint64 ways = 0;
};

struct PatternTable {
    const char* name;             // odd, low, consecutive, sum
    std::vector<PatternRow> rows; // the values some combination or drawing has, ascending
};

inline constexpr int SumBand = 20;

struct PatternFigures {
    int drawings = 0;
    quint64 combinations = 0;
    std::array<PatternTable, 4> tables;
};

PatternFigures Patterns(const AnalysisDrawings& drawings);

// How a backtest chooses each ticket from the drawings before it.
struct BacktestRule {
    enum class Kind { Fixed, Hot, Cold, Overdue, Repeat };
    Kind kind = Kind::Fixed;
    NumberMask ticket = 0; // Fixed
    int window = 0;        // Hot and Cold: the drawings looked back on
};

struct BacktestRuleReading {
    BacktestRule rule;
    QString Refusal; // why the text is not a rule; empty when the rule is good
};

// fixed:N1,…  hot:W  cold:W  overdue  repeat
BacktestRuleReading ReadBacktestRule(QStringView text, GameKind game);

struct BacktestFigures {
    int played = 0;
    std::array<int, NumberFieldCount + 1> byHits{}; // drawings played with each count of hits
    int prizeDrawings = 0;                          // with lowestPrizeHits or more
    double pValue = 1;                              // the chance of at least prizeDrawings by chance alone
};

// Plays the last `last` drawings (at most all but the first; every one but the first when `last` is
// 0), each with the ticket the rule chooses from the drawings before it only.
BacktestFigures Backtest(const AnalysisDrawings& drawings, const BacktestRule& rule, int last);

} // namespace kavro
