// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis results as CSV for scripts: a header line, then one row a line, plain decimal values.
// Each Write... makes the rows into a LineWriter; the function of the same name without Write collects
// them as strings.
#pragma once

#include "analysis/combination_counts.h"
#include "analysis/number_figures.h"
#include "analysis/shared_numbers.h"
#include "archive/ticket_check.h"
#include "base/line_writer.h"
#include "sidefiles/draw_dates.h"

#include <QStringList>

namespace kavro {

// ticket,slot,year,draw,drawing,hits,date: tickets counted from 1, in ticket order, each ticket's listed
// drawings in slot order; the date (2026-06-28) where `dates` knows the draw's, else empty.
void WriteTicketCheckCsv(LineWriter& out, const GameArchive& archive, const AnalysisDrawings& drawings,
                         const std::vector<TicketCheck>& checks, const DrawDates* dates = nullptr);
// How many bytes WriteTicketCheckCsv writes for `checks`, each drawing's columns measured once.
qint64 TicketCheckCsvBytes(const GameArchive& archive, const AnalysisDrawings& drawings,
                           const std::vector<TicketCheck>& checks, const DrawDates* dates = nullptr);
// number,count: the counts over the last drawings.
void WriteRecentCsv(LineWriter& out, const RecentFrequencies& figures);
void WriteOverdueCsv(LineWriter& out, const std::vector<OverdueFigure>& figures);
void WritePairCsv(LineWriter& out, const std::vector<PairCount>& pairs);
void WriteTripletCsv(LineWriter& out, const std::vector<TripletCount>& triplets);
// earlier,later,shared: slotOf, not drawing indexes.
void WriteSharedCsv(LineWriter& out, const AnalysisDrawings& drawings, const std::vector<SharedPair>& pairs);

QStringList TicketCheckCsv(const GameArchive& archive, const AnalysisDrawings& drawings,
                           const std::vector<TicketCheck>& checks, const DrawDates* dates = nullptr);
QStringList RecentCsv(const RecentFrequencies& figures);
QStringList OverdueCsv(const std::vector<OverdueFigure>& figures);
QStringList PairCsv(const std::vector<PairCount>& pairs);
QStringList TripletCsv(const std::vector<TripletCount>& triplets);
QStringList SharedCsv(const AnalysisDrawings& drawings, const std::vector<SharedPair>& pairs);

} // namespace kavro
