// SPDX-License-Identifier: GPL-3.0-or-later
// What every bottom panel is built from: the frame, the "X" that closes it, its push buttons, and the
// minimum width that keeps its controls in view.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QString>

#include <initializer_list>

namespace kavro::ui {

constexpr int PanelHeight = 29;

// Makes `panel` a hidden bottom panel `height` pixels high.
void setUpPanel(QFrame* panel, const char* name, int height = PanelHeight);
QFrame* createPanel(QWidget* parent, const char* name, int height = PanelHeight);

QPushButton* createButton(QWidget* panel, const char* name, const QString& caption, const QRect& geometry);

// A label at `x` on the row of the fields (y 3, 21 high), its text centred on their line.
QLabel* createRowLabel(QWidget* panel, const QString& caption, int x);

// The small "X" at a panel's left edge; what it does is the caller's choice.
QPushButton* createCloseButton(QWidget* panel, const char* name);

// The panels are laid out in pixels for an 11-pixel font; with the desktop's larger font every position
// and size grows by this factor, never below 1.
qreal fontScale();
int scaledToFont(int pixels);
QSize scaledToFont(const QSize& size);

// Scales the panel's controls and height to the desktop's font; and an open panel never narrows below
// its controls, so the window's minimum width follows the open panels. Called once the panel's
// controls are in place.
void keepControlsInView(QFrame* panel);

// Tab moves through `widgets` in the order given.
void chainFocus(std::initializer_list<QWidget*> widgets);

} // namespace kavro::ui
