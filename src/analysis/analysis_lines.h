// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis results as the user reads them, in the window's output area and on kavro-cli's
// standard output: a heading, then aligned columns under Bulgarian column names. Each Write... makes
// the lines into a LineWriter; the function of the same name without Write collects them.
#pragma once

#include "analysis/combination_counts.h"
#include "analysis/number_figures.h"
#include "analysis/shared_numbers.h"
#include "archive/ticket_check.h"
#include "base/line_writer.h"
#include "sidefiles/draw_dates.h"

#include <QStringList>

namespace kavro {

// "<title><game> (1 теглене)", "<title><game> (5 тегления)", the first line of a report over a game's
// drawings.
void writeTitle(LineWriter& out, QByteArrayView title, GameKind game, int drawings);

// Each listed drawing followed by its draw's date where `dates` knows it.
void WriteTicketCheckLines(LineWriter& out, const GameArchive& archive, const AnalysisDrawings& drawings,
                           const std::vector<TicketCheck>& checks, const DrawDates* dates = nullptr);
// A check of more than one ticket ends with these totals over all of them: the drawings of each count of
// hits and, when any ticket is a system, the prize columns of each tier. A single ticket has none.
void WriteTicketTotalLines(LineWriter& out, GameKind game, const std::vector<TicketCheck>& checks);
// The check's title and its totals alone (a single ticket's own counts), for a check too long to list
// whole.
void WriteTicketSummaryLines(LineWriter& out, const AnalysisDrawings& drawings,
                             const std::vector<TicketCheck>& checks);
void WriteRecentLines(LineWriter& out, GameKind game, const RecentFrequencies& figures);
void WriteOverdueLines(LineWriter& out, GameKind game, int drawings,
                       const std::vector<OverdueFigure>& figures);
// The same, each row followed by "от 12.10.2026" where the date of the number's last drawing is known
// (`lastDrawn`, indexed by number, empty where it is not).
void WriteDatedOverdueLines(LineWriter& out, GameKind game, int drawings,
                            const std::vector<OverdueFigure>& figures, const std::vector<QString>& lastDrawn);
void WritePairLines(LineWriter& out, GameKind game, int drawings, const std::vector<PairCount>& pairs);
void WriteTripletLines(LineWriter& out, GameKind game, int drawings,
                       const std::vector<TripletCount>& triplets);
void WriteSharedLines(LineWriter& out, const GameArchive& archive, const AnalysisDrawings& drawings,
                      int atLeast, const std::vector<SharedPair>& pairs);

// The check's title, each ticket's counts by hits (and a system's prizes) and the totals over all
// tickets, without the drawings listed: what is always shown of a check too large to show whole.
void WriteTicketCheckTotals(LineWriter& out, const AnalysisDrawings& drawings,
                            const std::vector<TicketCheck>& checks);
// How many bytes WriteTicketCheckLines writes for `checks`, each drawing's line measured once.
qint64 TicketCheckLineBytes(const GameArchive& archive, const AnalysisDrawings& drawings,
                            const std::vector<TicketCheck>& checks, const DrawDates* dates = nullptr);

// How many lines WriteTicketCheckLines writes for `checks`, counted without writing them.
qint64 TicketCheckLineCount(GameKind game, const std::vector<TicketCheck>& checks);
QStringList TicketCheckLines(const GameArchive& archive, const AnalysisDrawings& drawings,
                             const std::vector<TicketCheck>& checks, const DrawDates* dates = nullptr);
QStringList RecentLines(GameKind game, const RecentFrequencies& figures);
QStringList OverdueLines(GameKind game, int drawings, const std::vector<OverdueFigure>& figures);
QStringList PairLines(GameKind game, int drawings, const std::vector<PairCount>& pairs);
QStringList TripletLines(GameKind game, int drawings, const std::vector<TripletCount>& triplets);
QStringList SharedLines(const GameArchive& archive, const AnalysisDrawings& drawings, int atLeast,
                        const std::vector<SharedPair>& pairs);

} // namespace kavro
