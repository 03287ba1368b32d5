// SPDX-License-Identifier: GPL-3.0-or-later
// The text that the output area shows until the first command replaces it, and what it says of the
// archives once they are read: up to which draw each game is held, and which games lag behind.
#pragma once

#include "session/run_state.h"
#include "sidefiles/draw_dates.h"

#include <QStringList>

#include <vector>

namespace kavro::ui {

QStringList welcomeText();

// "6/42: до тираж 24/2026, 29.03.2026" for each game that holds any record, its last record's draw and,
// where known, its date.
QStringList coverageLines(const RunState& state, const DrawDates& dates);

// The games whose last draw is older than another game's last draw, each with the line that says so:
// "6/42 изостава: последният тираж в архива е 24/2026, а на 6/49 е 84/2026". Empty when none lags.
QStringList laggingLines(const RunState& state);

} // namespace kavro::ui
