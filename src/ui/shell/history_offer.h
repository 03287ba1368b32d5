// SPDX-License-Identifier: GPL-3.0-or-later
// At start, the offer to bring into existing archives the shipped drawings they lack.
#pragma once

#include <QDir>
#include <QStringList>

#include <optional>

class QWidget;

namespace kavro::ui {

// The settings key that holds the program version whose offer was declined.
QString declinedHistoryKey();

// When the shipped history holds drawings an existing archive in `folder` lacks, and the offer was not
// declined for this version of the program, asks once whether to add them. Yes merges them, as
// `kavro-cli init` does, and gives the summary's lines; No is remembered for this version.
std::optional<QStringList> offerShippedHistory(QWidget* parent, const QDir& folder);

} // namespace kavro::ui
