// SPDX-License-Identifier: GPL-3.0-or-later
// A lottery ball for the games and the window, a die for the trial, a magnifier for the search, a
// turning arrow for the update.
#include "ui/shell/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>

namespace kavro::ui {

namespace {

using Painting = void (*)(QPainter&, qreal size);

// The light, middle and dark shades of a ball.
struct BallColours {
    QColor light, middle, dark;
};

// The row for balls that belong to no game. The rows must stay in the order of gameIndex(),
// because paintGameBall() indexes the table with it.
constexpr int Orange = 0;
const BallColours ballColours[] = {
    {QColor(255, 236, 150), QColor(236, 150, 20), QColor(170, 70, 10)}, // orange: 6/49 and the window
    {QColor(180, 215, 255), QColor(40, 110, 220), QColor(15, 45, 120)}, // blue: 6/42
    {QColor(190, 245, 170), QColor(50, 165, 60), QColor(20, 90, 30)},   // green: 5/35
};

void paintBallIn(QPainter& painter, qreal size, const BallColours& colours) {
    // At size 32 the ball starts at 1.92 and its pen is 2 wide, so the outline reaches 0.92 and
    // stays inside the pixmap.
    const QRectF ball(size * 0.06, size * 0.06, size * 0.88, size * 0.88);
    // The shade is centred up and to the left, as if lit from there. The far edge of the ball is
    // about 0.69 of the size away, past the radius of 0.6, and keeps the dark colour of the last
    // stop.
    QRadialGradient shade(ball.center() - QPointF(size * 0.18, size * 0.18), size * 0.6);
    shade.setColorAt(0.0, colours.light);
    shade.setColorAt(0.55, colours.middle);
    shade.setColorAt(1.0, colours.dark);
    painter.setPen(QPen(colours.dark.darker(140), size / 16.0));
    painter.setBrush(shade);
    painter.drawEllipse(ball);
}

void paintBall(QPainter& painter, qreal size) {
    paintBallIn(painter, size, ballColours[Orange]);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(size * 0.3, size * 0.3, size * 0.4, size * 0.4));
}

// The label on a white band across the ball, as large as the band holds.
void paintGameBall(QPainter& painter, qreal size, GameKind game) {
    paintBallIn(painter, size, ballColours[gameIndex(game)]);
    const QRectF band(size * 0.02, size * 0.3, size * 0.96, size * 0.4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRoundedRect(band, size * 0.1, size * 0.1);
    QFont font = painter.font();
    font.setBold(true);
    // Sizes 16, 32 and 48 give 5, 11 and 17 pixels. The lower bound keeps the label from shrinking
    // further on a smaller picture.
    font.setPixelSize(qMax(5, int(size * 0.36)));
    font.setStretch(QFont::Condensed);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(band, Qt::AlignCenter, gameLabel(game));
}

void paintDie(QPainter& painter, qreal size) {
    const QRectF face(size * 0.1, size * 0.1, size * 0.8, size * 0.8);
    painter.setPen(QPen(QColor(40, 40, 90), size / 16.0));
    painter.setBrush(QColor(250, 250, 255));
    painter.drawRoundedRect(face, size * 0.16, size * 0.16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 30, 30));
    const qreal pip = size * 0.14;
    // The centres are fractions of the size, so the five pips keep their places at each size;
    // drawEllipse() takes radii, hence half of the pip.
    for (const QPointF& at :
         {QPointF(0.3, 0.3), QPointF(0.5, 0.5), QPointF(0.7, 0.7), QPointF(0.7, 0.3), QPointF(0.3, 0.7)})
        painter.drawEllipse(QPointF(at.x() * size, at.y() * size), pip / 2, pip / 2);
}

void paintMagnifier(QPainter& painter, qreal size) {
    painter.setPen(QPen(QColor(90, 60, 30), size * 0.16, Qt::SolidLine, Qt::RoundCap));
    // The handle comes first so that the lens covers its round inner end: the cap starts about
    // 0.26 of the size from the lens centre, while the rim reaches 0.33.
    painter.drawLine(QPointF(size * 0.6, size * 0.6), QPointF(size * 0.9, size * 0.9));
    painter.setPen(QPen(QColor(30, 60, 120), size * 0.1));
    painter.setBrush(QColor(190, 225, 255));
    painter.drawEllipse(QRectF(size * 0.08, size * 0.08, size * 0.56, size * 0.56));
}

QPixmap paint(Painting painting, int size) {
    QPixmap pixmap(size, size);
    // A new pixmap's content is undefined; without this fill the corners around the picture could
    // show anything.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painting(painter, size);
    return pixmap;
}

// Paints the picture anew for each size instead of scaling one, so outlines and gaps follow the
// size the icon is shown at.
QIcon icon(Painting painting, std::initializer_list<int> sizes) {
    QIcon result;
    for (int size : sizes)
        result.addPixmap(paint(painting, size));
    return result;
}

// An arrow turning clockwise around most of a circle, its head at the top.
void paintTurningArrow(QPainter& painter, qreal size) {
    const QColor green(30, 120, 50);
    const QRectF circle(size * 0.16, size * 0.16, size * 0.68, size * 0.68);
    painter.setPen(QPen(green, size * 0.13, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    // From just right of the top, anticlockwise round to just above three o'clock; the head covers
    // the start.
    painter.drawArc(circle, 80 * 16, 290 * 16);
    // The base stands on x = 0.5, centred on the circle's top at y = 0.16, and the tip points
    // right, which makes the turn clockwise.
    QPainterPath head;
    head.moveTo(size * 0.5, size * 0.02);
    head.lineTo(size * 0.74, size * 0.16);
    head.lineTo(size * 0.5, size * 0.3);
    head.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(green);
    painter.drawPath(head);
}

} // namespace

QIcon toolPicture(ToolPicture picture) {
    switch (picture) {
    case ToolPicture::GameBall:
        return icon(paintBall, {16, 32});
    case ToolPicture::Try:
        return icon(paintDie, {16, 32});
    case ToolPicture::Search:
        return icon(paintMagnifier, {16, 32});
    case ToolPicture::Update:
        return icon(paintTurningArrow, {16, 32});
    }
    // Reached just by a value outside the enumeration, which gets an empty icon.
    return {};
}

// Has its own loop because a Painting takes no game, so paintGameBall() cannot go through icon().
QIcon gameIcon(GameKind game) {
    QIcon result;
    for (int size : {16, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        paintGameBall(painter, size, game);
        // Painting must be over before the icon takes the pixmap.
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}

QIcon applicationIcon() { return icon(paintBall, {16, 32, 48, 64}); }

} // namespace kavro::ui
