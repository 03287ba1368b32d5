// What the window keeps between runs: its geometry, the selected game and the open bottom panels, in
// the user's configuration folder ($XDG_CONFIG_HOME/kavro/kavro.conf).
#pragma once

#include "archive/game_info.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace kavro::ui {

struct WindowSettings {
    QByteArray Geometry;          // as QWidget::saveGeometry gives it; empty: never saved
    std::optional<GameKind> Game; // none: never saved, or not a game's label
    QStringList OpenPanels;       // object names of the bottom panels that were open
};

QString windowSettingsFile();

WindowSettings loadWindowSettings();
void saveWindowSettings(const WindowSettings& settings);

// Where "Обнови резултатите..." fetches from: the key update/source of the settings file (a mirror, a
// test server), else the operator's site.
QString updateSource();

} // namespace kavro::ui
