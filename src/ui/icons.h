// The pictures of the tool bar (ImageList1) and the window icon, painted in code.
#pragma once

#include <QIcon>

namespace kavro::ui {

enum class ToolPicture { GameBall = 0, Try = 1, Search = 2 };

QIcon toolPicture(ToolPicture picture);
QIcon applicationIcon();

} // namespace kavro::ui
