// SPDX-License-Identifier: GPL-3.0-or-later
// Look-ups over the games table.
#include "archive/game_info.h"

namespace kavro {

std::optional<GameKind> gameByLabel(QStringView label) {
    for (const GameInfo& info : GameTable) {
        if (label == QLatin1String(info.GameLabel))
            return info.Kind;
    }
    return std::nullopt;
}

} // namespace kavro
