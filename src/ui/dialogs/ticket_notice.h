// SPDX-License-Identifier: GPL-3.0-or-later
// The notice that tells, after new drawings came in, what the player's tickets won in them.
#pragma once

#include <QStringList>

class QWidget;

namespace kavro::ui {

// Where `lines` tell what the player's tickets did in new drawings, a notice that says it; nothing else.
void showTicketNotice(QWidget* parent, const QStringList& lines);

} // namespace kavro::ui
