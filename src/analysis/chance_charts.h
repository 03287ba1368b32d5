// SPDX-License-Identifier: GPL-3.0-or-later
// What a chart of the chance reports shows: one bar per category for what happened, and beside it
// the expectation with a band of two standard deviations either side, so a bar outside the band
// stands out and one inside it does not.
#pragma once

#include "analysis/chance_figures.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace kavro {

struct ObservedExpected {
    QString title;
    QString categoryAxis;
    QString valueAxis;
    QStringList categories;       // one a bar
    std::vector<double> observed; // a value per category
    std::vector<double> expected;
    std::vector<double> low;  // expected − 2σ, at least 0
    std::vector<double> high; // expected + 2σ
};

enum class ChanceView { Fairness, Odd, Low, Consecutive, Sum, Hot };

// The view of `game`'s drawings; `window` is the W of Hot.
ObservedExpected chanceChart(ChanceView view, const GameArchive& archive, GameKind game, int window);

} // namespace kavro
