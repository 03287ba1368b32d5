// SPDX-License-Identifier: GPL-3.0-or-later
// What the window keeps between runs: its geometry, the selected game and the open bottom panels, in
// the user's configuration folder ($XDG_CONFIG_HOME/kavro/kavro.conf).
#pragma once

#include "archive/game_info.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace kavro::ui {

struct WindowSettings {
    QByteArray Geometry;          // as QWidget::saveGeometry gives it; empty: never saved
    std::optional<GameKind> Game; // none: never saved, or not a game's label
    QStringList OpenPanels;       // object names of the bottom panels that were open
    QString Unreadable;           // the file and why it could not be read; such a file is never replaced
};

// A settings file larger than this is none of ours, and is not read.
inline constexpr qint64 LargestSettingsFile = 64 * 1024;

QString windowSettingsFile();

// Empty settings where the file is missing, too large or not a regular file (a link to one is read);
// but for a missing file, the reason is kept in Unreadable.
WindowSettings loadWindowSettings();
// Replaces the file in one step, as an archive is saved; anything but a regular file of at most
// LargestSettingsFile under its name is left alone. Returns why the settings were not written, or an
// empty text.
QString saveWindowSettings(const WindowSettings& settings);

// One text of the settings file, read and written by the same checked routines; a key's value or
// `fallback` where the file or the key is missing. Saving returns why it failed, or an empty text.
QString settingsText(const QString& key, const QString& fallback = {});
QString saveSettingsText(const QString& key, const QString& value);

// Whether a window can be put back at `frame`: no smaller than `minimum`, and enough of it on one of
// the `screens` to be seen and moved.
bool geometryFits(const QRect& frame, const QSize& minimum, const QList<QRect>& screens);

// Where "Обнови резултатите..." fetches from: the key update/source of the settings file (a mirror, a
// test server), else `operatorSite`, which the update names (the settings know no network).
QString updateSource(const QString& operatorSite);

} // namespace kavro::ui
