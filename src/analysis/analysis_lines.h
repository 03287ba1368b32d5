// The analysis results as the user reads them, in the window's output area and on kavro-cli's
// standard output: a heading, then aligned columns under Bulgarian column names.
#pragma once

#include "analysis/combination_counts.h"
#include "analysis/number_figures.h"
#include "analysis/shared_numbers.h"
#include "analysis/ticket_check.h"

#include <QStringList>

namespace kavro {

QStringList TicketCheckLines(const GameArchive& archive, const AnalysisDrawings& drawings,
                             const std::vector<TicketCheck>& checks);
QStringList RecentLines(GameKind game, const RecentFrequencies& figures);
QStringList OverdueLines(GameKind game, int drawings, const std::vector<OverdueFigure>& figures);
QStringList PairLines(GameKind game, int drawings, const std::vector<PairCount>& pairs);
QStringList TripletLines(GameKind game, int drawings, const std::vector<TripletCount>& triplets);
QStringList SharedLines(const GameArchive& archive, const AnalysisDrawings& drawings, int atLeast,
                        const std::vector<SharedPair>& pairs);

} // namespace kavro
