// SPDX-License-Identifier: GPL-3.0-or-later
// Counting numbers over drawings, and the runs of drawings between a number's appearances.
#include "analysis/number_figures.h"

#include <algorithm>
#include <bit>

namespace kavro {

namespace {

void tally(NumberTally& counts, NumberMask mask) {
    for (; mask; mask &= mask - 1)
        ++counts[std::countr_zero(mask)];
}

} // namespace

RecentFrequencies RecentNumbers(const AnalysisDrawings& drawings, int last) {
    const int highest = gameInfo(drawings.game).HighestNumber;
    RecentFrequencies figures;
    figures.drawings = drawings.size();
    figures.window = std::min(last, figures.drawings);
    figures.recent.assign(size_t(highest) + 1, 0);
    figures.allTime.assign(size_t(highest) + 1, 0);
    for (int i = 0; i < figures.drawings; ++i) {
        tally(figures.allTime, drawings.masks[i]);
        if (i >= figures.drawings - figures.window)
            tally(figures.recent, drawings.masks[i]);
    }
    return figures;
}

NumberTally YearNumbers(const GameArchive& archive, GameKind game, quint16 year) {
    NumberTally counts(size_t(gameInfo(game).HighestNumber) + 1, 0);
    if (year == 0)
        return counts; // year 0 marks the empty slotOf
    for (int slot = 0; slot < archive.RecordCount; ++slot) {
        if (archive.Slots[slot].Year == year)
            tally(counts, drawingMask(archive.Slots[slot], game));
    }
    return counts;
}

std::vector<OverdueFigure> OverdueNumbers(const AnalysisDrawings& drawings) {
    const int highest = gameInfo(drawings.game).HighestNumber;
    std::vector<OverdueFigure> figures(size_t(highest) + 1);
    std::vector<int> lastSeen(size_t(highest) + 1, -1); // the drawing before the first is -1
    for (int i = 0; i < drawings.size(); ++i) {
        for (NumberMask mask = drawings.masks[i]; mask; mask &= mask - 1) {
            const int number = std::countr_zero(mask);
            OverdueFigure& figure = figures[number];
            figure.longest = std::max(figure.longest, i - lastSeen[number] - 1);
            ++figure.drawn;
            lastSeen[number] = i;
        }
    }
    for (int number = 1; number <= highest; ++number) {
        OverdueFigure& figure = figures[number];
        figure.since = drawings.size() - lastSeen[number] - 1;
        figure.longest = std::max(figure.longest, figure.since);
    }
    return figures;
}

} // namespace kavro
