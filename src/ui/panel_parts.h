// What the analysis panels share with the window's own bottom panels: the frame, the "X" that hides
// it and the push buttons.
#pragma once

#include <QFrame>
#include <QPushButton>
#include <QRect>
#include <QString>

namespace kavro::ui {

// A hidden bottom panel 29 pixels high, with its "X" at the left edge.
void setUpPanel(QFrame* panel, const char* name);

QPushButton* panelButton(QWidget* panel, const char* name, const QString& caption, const QRect& geometry);

} // namespace kavro::ui
