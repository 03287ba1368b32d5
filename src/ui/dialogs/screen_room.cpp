// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's share is a guess that holds for the usual window managers: a title bar and thin edges.
#include "ui/dialogs/screen_room.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kavro::ui {

QSize fittedToScreen(QSize wanted, const QWidget* near) {
    const QScreen* screen = near ? near->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return wanted;
    return wanted.boundedTo(screen->availableGeometry().size() - QSize(16, 48));
}

} // namespace kavro::ui
