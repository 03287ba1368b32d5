// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar's panels, their widths kept whatever the font, and the texts they are given.
#include "ui/shell/status_panels.h"

#include "analysis/ticket_results.h"
#include "ui/panels/panel_parts.h"

#include <QFrame>
#include <QLabel>
#include <QStatusBar>

#include <algorithm>

namespace kavro::ui {

namespace {

// Makes a row of fixed-width labels in the status bar and fills them from the run state.
// createStatusPanels() comes first, as the other two work on its labels. showArchiveFolder() only
// stores its shortened path in state.StatusTexts and sets the tooltip; the path appears when
// showStatusTexts() next runs.
constexpr int ArchiveFolderPanel = 3;
constexpr int LatestDrawPanel = 4;

} // namespace

StatusPanels createStatusPanels(QStatusBar* bar) {
    StatusPanels panels{};
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    constexpr std::array<int, StatusPanelCount> widths = {150, 150, 150, 150, 230};
    for (int i = 0; i < StatusPanelCount; ++i) {
        auto* panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // The latest draw's panel holds the longest of its texts whole.
        const QString longest = QStringLiteral("Последен тираж: 100/2026, 31.12.2026");
        // The larger width wins: if the text measures 240 and the scaled width is 230, the panel
        // gets 252. For the other panels this is 0, so the scaled width stands.
        const int needed = i == LatestDrawPanel ? panel->fontMetrics().horizontalAdvance(longest) + 12 : 0;
        panel->setFixedWidth(std::max(scaledToFont(widths[i]), needed));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        bar->addWidget(panel);
        panels[i] = panel;
    }
    return panels;
}

void showStatusTexts(const StatusPanels& panels, const RunState& state, const DrawDates& dates) {
    for (int i = 0; i < StatusPanelCount; ++i)
        panels[i]->setText(state.StatusTexts[i]);
    const GameArchive& shown = state.archive(state.SelectedGame);
    // Set after the loop, so it replaces whatever StatusTexts holds for this panel.
    panels[LatestDrawPanel]->setText(latestDrawText(shown, dates));
}

void showArchiveFolder(const StatusPanels& panels, RunState& state, const QDir& archiveFolder) {
    QLabel* panel = panels[ArchiveFolderPanel];
    const QString full = QDir::toNativeSeparators(archiveFolder.absolutePath());
    QString shown = full;
#ifndef Q_OS_WIN // "~" for the home folder means nothing to a Windows user
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    // The separator is part of the test so that, with /home/player as home, /home/player2 is not
    // shown as "~2".
    if (shown == home || shown.startsWith(home + QDir::separator()))
        shown = u'~' + shown.mid(home.size());
#endif
    // A width of 150 with a frame of 1 leaves 150 - 2 - 6 = 142 for the text.
    const int room = panel->width() - 2 * panel->frameWidth() - 6;
    state.StatusTexts[ArchiveFolderPanel] = panel->fontMetrics().elidedText(shown, Qt::ElideMiddle, room);
    panel->setToolTip(full);
}

} // namespace kavro::ui
