// The bottom panels' frame and buttons.
#include "ui/panel_parts.h"

namespace kavro::ui {

void setUpPanel(QFrame* panel, const char* name) {
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFixedHeight(29);
    panel->hide();
    QPushButton* close = panelButton(panel, "", QStringLiteral("X"), QRect(4, 6, 15, 15));
    close->setObjectName(QLatin1String(name) + QLatin1String("Close"));
    close->setStyleSheet(QStringLiteral("padding: 0px;"));
    QObject::connect(close, &QPushButton::clicked, panel, &QFrame::hide);
}

QPushButton* panelButton(QWidget* panel, const char* name, const QString& caption, const QRect& geometry) {
    auto* button = new QPushButton(caption, panel);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    return button;
}

} // namespace kavro::ui
