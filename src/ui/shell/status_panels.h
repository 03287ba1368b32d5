// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's status bar: its five panels of fixed width, and what they show of the run state, the
// archive folder and the latest draw.
#pragma once

#include "session/run_state.h"
#include "sidefiles/draw_dates.h"

#include <QDir>

#include <array>

class QLabel;
class QStatusBar;

namespace kavro::ui {

using StatusPanels = std::array<QLabel*, StatusPanelCount>;

// The panels, StatusPanel0..4, made in `bar`.
StatusPanels createStatusPanels(QStatusBar* bar);

// The run state's texts, with the latest draw of the selected game in the last panel.
void showStatusTexts(const StatusPanels& panels, const RunState& state, const DrawDates& dates);

// Status panel 3: the archive folder in use, shortened, the full path as its tool tip.
void showArchiveFolder(const StatusPanels& panels, RunState& state, const QDir& archiveFolder);

} // namespace kavro::ui
