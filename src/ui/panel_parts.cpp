// The bottom panels' frame and buttons.
#include "ui/panel_parts.h"

#include <algorithm>

namespace kavro::ui {

// Builds hidden, fixed-height frames and puts child widgets on them at absolute pixel positions,
// with no layout object. Since nothing rearranges the children later, keepControlsInView has to
// run after the last control is placed: it takes the minimum width from their geometry at that
// moment.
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

QPushButton* createCloseButton(QWidget* panel, const char* name) {
    auto* button = createButton(panel, name, QStringLiteral("X"), QRect(4, 6, 15, 15));
    button->setStyleSheet(QStringLiteral("padding: 0px;"));
    return button;
}

void keepControlsInView(QFrame* panel) {
    int right = 0;
    for (const QWidget* control : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        right = std::max(right, control->geometry().right());
    // QRect::right() is x + width - 1: a control at x 4, 15 wide, gives 18 and a minimum width of
    // 24.
    panel->setMinimumWidth(right + 6);
}

} // namespace kavro::ui
