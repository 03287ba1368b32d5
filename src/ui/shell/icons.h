// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the tool bar (ImageList1), the game selectors and the window icon, painted in code.
#pragma once

#include "archive/game_info.h"

#include <QIcon>

namespace kavro::ui {

enum class ToolPicture { GameBall = 0, Try = 1, Search = 2, Update = 3 };

QIcon toolPicture(ToolPicture picture);
// A ball in the game's own colour with its label ("6/49") across it, so the three selectors differ.
QIcon gameIcon(GameKind game);
QIcon applicationIcon();

} // namespace kavro::ui
