// The window's settings file.
#include "ui/window_settings.h"

#include "update/results_update.h"

#include <QSettings>
#include <QStandardPaths>

namespace kavro::ui {

namespace {
// Keeps the window's state between runs in one INI file, which each function opens for itself
// through windowSettingsFile(). These keys are the file's format: a renamed key loses what was
// saved under the old one.
const QString GeometryKey = QStringLiteral("window/geometry");
const QString GameKey = QStringLiteral("window/game");
const QString PanelsKey = QStringLiteral("window/openPanels");
const QString UpdateSourceKey = QStringLiteral("update/source");
} // namespace

QString windowSettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kavro/kavro.conf");
}

WindowSettings loadWindowSettings() {
    const QSettings file(windowSettingsFile(), QSettings::IniFormat);
    WindowSettings settings;
    settings.Geometry = file.value(GeometryKey).toByteArray();
    const QString label = file.value(GameKey).toString();
    // The game is stored by its label, so a changed label no longer matches and leaves Game unset.
    for (GameKind game : AllGames) {
        if (gameLabel(game) == label)
            settings.Game = game;
    }
    settings.OpenPanels = file.value(PanelsKey).toStringList();
    return settings;
}

void saveWindowSettings(const WindowSettings& settings) {
    QSettings file(windowSettingsFile(), QSettings::IniFormat);
    file.setValue(GeometryKey, settings.Geometry);
    // With no game selected the key is left alone, so a game saved earlier stays in the file.
    if (settings.Game)
        file.setValue(GameKey, gameLabel(*settings.Game));
    file.setValue(PanelsKey, settings.OpenPanels);
}

QString updateSource() {
    const QSettings file(windowSettingsFile(), QSettings::IniFormat);
    // The default stands in only for an absent key; one that is present but empty gives an empty
    // address.
    return file.value(UpdateSourceKey, QString::fromLatin1(DefaultUpdateSource)).toString();
}

} // namespace kavro::ui
