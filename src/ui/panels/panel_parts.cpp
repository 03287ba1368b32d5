// SPDX-License-Identifier: GPL-3.0-or-later
// The bottom panels' frame and buttons.
#include "ui/panels/panel_parts.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace kavro::ui {

// Builds the bottom panels' frames and controls at absolute pixel positions, then scales the whole
// panel to the font in one pass. A caller sets up the frame, creates the children in unscaled
// pixels and calls keepControlsInView last; geometry set after that has to be scaled by the
// caller.
void setUpPanel(QFrame* panel, const char* name, int height) {
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedHeight(height);
    panel->hide();
}

QFrame* createPanel(QWidget* parent, const char* name, int height) {
    auto* panel = new QFrame(parent);
    setUpPanel(panel, name, height);
    return panel;
}

QPushButton* createButton(QWidget* panel, const char* name, const QString& caption, const QRect& geometry) {
    auto* button = new QPushButton(caption, panel);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    return button;
}

QLabel* createRowLabel(QWidget* panel, const QString& caption, int x) {
    auto* label = new QLabel(caption, panel);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setGeometry(x, 3, label->sizeHint().width(), 21);
    return label;
}

QPushButton* createCloseButton(QWidget* panel, const char* name) {
    auto* button = createButton(panel, name, QStringLiteral("X"), QRect(4, 6, 15, 15));
    button->setStyleSheet(QStringLiteral("padding: 0px;"));
    return button;
}

// A line height of 19.5 gives 1.5, so 21 pixels become 32 (31.5 rounded up); a height of 10 still
// gives 1.
qreal fontScale() {
    // 13 pixels: the line height of the 11-pixel font the geometry was drawn for.
    return std::max(1.0, QFontMetricsF(QApplication::font()).height() / 13.0);
}

int scaledToFont(int pixels) { return int(std::lround(pixels * fontScale())); }

QSize scaledToFont(const QSize& size) { return {scaledToFont(size.width()), scaledToFont(size.height())}; }

void keepControlsInView(QFrame* panel) {
    // setFixedHeight also set the minimum height, so this reads the unscaled height back. Sizes
    // are replaced in place, so a second call would scale them again.
    panel->setFixedHeight(scaledToFont(panel->minimumHeight()));
    int right = 0;
    for (QWidget* control : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect at = control->geometry();
        control->setGeometry(scaledToFont(at.x()), scaledToFont(at.y()), scaledToFont(at.width()),
                             scaledToFont(at.height()));
        right = std::max(right, control->geometry().right());
    }
    // Never wider than the screen: a window that grew past it would hide its own edges.
    int widest = right + 6;
    // On a screen with 800 pixels available the minimum stops at 784, even if the controls reach
    // further.
    if (const QScreen* screen = panel->screen())
        widest = std::min(widest, screen->availableGeometry().width() - 16);
    panel->setMinimumWidth(widest);
}

void chainFocus(std::initializer_list<QWidget*> widgets) {
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets) {
        // Each call puts one widget after the one before it, so the pairs are linked from first to
        // last.
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

} // namespace kavro::ui
