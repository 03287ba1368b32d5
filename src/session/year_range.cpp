// SPDX-License-Identifier: GPL-3.0-or-later
// The year chooser's range from the archive's span of years.
#include "session/year_range.h"

#include "reports/year_view.h"

namespace kavro {

void UpdateYearRange(RunState& state, GameKind game) {
    const YearSpan span = ArchiveYearSpan(state.archive(game));
    state.YearChooser.setRange(span.Lowest, span.Highest);
    state.YearChooser.setPosition(span.Highest);
}

} // namespace kavro
