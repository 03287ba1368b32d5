// SPDX-License-Identifier: GPL-3.0-or-later
// The window's settings file: read only when it is a small regular file, written by the archive's own
// save routine, so that a pipe, a device or another user's link under its name is never opened for
// writing nor replaced.
#include "ui/settings/window_settings.h"

#include "archive/archive_save.h"
#include "platform/bounded_read.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace kavro::ui {

namespace {
const QString GeometryKey = QStringLiteral("window/geometry");
const QString GameKey = QStringLiteral("window/game");
const QString PanelsKey = QStringLiteral("window/openPanels");
const QString UpdateSourceKey = QStringLiteral("update/source");

// A window is shown where it was only if this much of it lies on one screen.
constexpr int LeastVisibleWidth = 100;
constexpr int LeastVisibleHeight = 50;

// QSettings reads only files by name: the checked bytes go to a private copy, in a folder of its own
// that only this user may enter, which it reads and writes instead. A file of a folder rather than a
// temporary file, since QSettings replaces the file it writes, and an open file cannot be replaced
// everywhere. Null when no copy could be made.
class PrivateCopy {
public:
    QString fileName() const { return folder_.filePath(QStringLiteral("kavro.conf")); }
    bool write(const QByteArray& bytes) {
        QFile file(fileName());
        return folder_.isValid() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
               file.flush();
    }

private:
    QTemporaryDir folder_;
};

std::unique_ptr<PrivateCopy> privateCopy(const QByteArray& bytes) {
    auto copy = std::make_unique<PrivateCopy>();
    if (!copy->write(bytes))
        return nullptr;
    return copy;
}

QByteArray currentSettings() {
    return readRegularFile(windowSettingsFile(), LargestSettingsFile).Bytes; // empty when refused
}

// Edits a private copy of the settings as they stand under the save's lock with `change` (keys this
// version does not know are kept) and saves it in one step. A file that is none of ours (too large,
// not a regular file, unreadable) is refused by the save and never replaced. Returns why the settings
// were not written, or an empty text.
QString changeSettings(const std::function<void(QSettings&)>& change) {
    const QString path = windowSettingsFile();
    QDir().mkpath(QFileInfo(path).path());
    return SaveFileChange(
               path, LargestSettingsFile,
               [&](const QByteArray& current, QByteArray& next) {
                   const std::unique_ptr<PrivateCopy> copy = privateCopy(current);
                   if (!copy)
                       return QStringLiteral("%1: не може да се направи временно копие").arg(path);
                   {
                       QSettings file(copy->fileName(), QSettings::IniFormat);
                       change(file);
                       file.sync();
                       if (file.status() != QSettings::NoError)
                           return QStringLiteral("%1: настройките не могат да бъдат записани").arg(path);
                   }
                   QFile written(copy->fileName());
                   if (!written.open(QIODevice::ReadOnly))
                       return QStringLiteral("%1: временното копие не може да се прочете").arg(path);
                   next = written.read(LargestSettingsFile + 1);
                   if (next.size() > LargestSettingsFile)
                       return QStringLiteral("%1: настройките биха станали по-големи от %2")
                           .arg(path, sizeText(LargestSettingsFile));
                   return QString();
               })
        .Error;
}

} // namespace

QString windowSettingsFile() {
#ifdef Q_OS_WIN
    // %LOCALAPPDATA%\KAVRO, beside the archives; XDG_CONFIG_HOME, where it is set, as on Linux.
    const QString chosen = qEnvironmentVariable("XDG_CONFIG_HOME");
    return (chosen.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                             : chosen) +
           QStringLiteral("/KAVRO/kavro.conf");
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kavro/kavro.conf");
#endif
}

WindowSettings loadWindowSettings() {
    WindowSettings settings;
    const QString path = windowSettingsFile();
    const QFileInfo named(path);
    const bool missing = !named.exists() && !named.isSymLink();
    const BoundedRead read = readRegularFile(path, LargestSettingsFile);
    if (!missing && !read.Refusal.isEmpty())
        settings.Unreadable = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), read.Refusal);
    const std::unique_ptr<PrivateCopy> copy = privateCopy(read.Bytes);
    if (!copy)
        return settings;
    const QSettings file(copy->fileName(), QSettings::IniFormat);
    settings.Geometry = file.value(GeometryKey).toByteArray();
    const QString label = file.value(GameKey).toString();
    for (GameKind game : AllGames) {
        if (gameLabel(game) == label)
            settings.Game = game;
    }
    settings.OpenPanels = file.value(PanelsKey).toStringList();
    return settings;
}

QString saveWindowSettings(const WindowSettings& settings) {
    return changeSettings([&settings](QSettings& file) {
        file.setValue(GeometryKey, settings.Geometry);
        if (settings.Game)
            file.setValue(GameKey, gameLabel(*settings.Game));
        file.setValue(PanelsKey, settings.OpenPanels);
    });
}

QString settingsText(const QString& key, const QString& fallback) {
    const std::unique_ptr<PrivateCopy> copy = privateCopy(currentSettings());
    if (!copy)
        return fallback;
    return QSettings(copy->fileName(), QSettings::IniFormat).value(key, fallback).toString();
}

QString saveSettingsText(const QString& key, const QString& value) {
    return changeSettings([&](QSettings& file) { file.setValue(key, value); });
}

bool geometryFits(const QRect& frame, const QSize& minimum, const QList<QRect>& screens) {
    if (frame.width() < minimum.width() || frame.height() < minimum.height())
        return false;
    for (const QRect& screen : screens) {
        const QRect shown = frame.intersected(screen);
        if (shown.width() >= LeastVisibleWidth && shown.height() >= LeastVisibleHeight)
            return true;
    }
    return false;
}

QString updateSource(const QString& operatorSite) { return settingsText(UpdateSourceKey, operatorSite); }

} // namespace kavro::ui
