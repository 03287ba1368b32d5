// What every bottom panel is built from: the frame, the "X" that closes it, its push buttons, and the
// minimum width that keeps its controls in view.
#pragma once

#include <QFrame>
#include <QPushButton>
#include <QRect>
#include <QString>

namespace kavro::ui {

constexpr int PanelHeight = 29;

// Makes `panel` a hidden bottom panel `height` pixels high.
void setUpPanel(QFrame* panel, const char* name, int height = PanelHeight);
QFrame* createPanel(QWidget* parent, const char* name, int height = PanelHeight);

QPushButton* createButton(QWidget* panel, const char* name, const QString& caption, const QRect& geometry);

// The small "X" at a panel's left edge; what it does is the caller's choice.
QPushButton* createCloseButton(QWidget* panel, const char* name);

// An open panel never narrows below its controls, so the window's minimum width follows the open
// panels. Called once the panel's controls are in place.
void keepControlsInView(QFrame* panel);

} // namespace kavro::ui
