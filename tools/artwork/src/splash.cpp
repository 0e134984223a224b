// The start-up picture: a tidy desk on the left, the product name on the right,
// on a charcoal ground that sits comfortably inside a dark grey window.

#include "artwork.h"
#include "painting.h"
#include "shapes.h"
#include "writer.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace artwork {
namespace {

// The scene is laid out in fixed pixel coordinates for this size. Only the background, the accent
// rule and the version text follow a change of width or height, so the rest would have to be moved
// by hand.
constexpr QSize kSplashSize(434, 263);
// First row of the floor. The pedestal, bin and broom end half a pixel lower, at 226.5, so that a
// one-pixel outline centred there fills this row.
constexpr int kFloorY = 226;
constexpr qreal kLine = 1.0;
constexpr int kTextLeft = 214;

const QColor kOutline(28, 28, 34);

// Takes absolute y positions rather than a rectangle. Outside the range Qt continues the end
// colours, so a shape may reach beyond top or bottom.
QLinearGradient vertical(qreal top, qreal bottom, const QColor& from, const QColor& to)
{
    QLinearGradient gradient(QPointF(0.0, top), QPointF(0.0, bottom));
    gradient.setColorAt(0.0, from);
    gradient.setColorAt(1.0, to);
    return gradient;
}

void paintBackground(QPainter& p)
{
    const QRect all(QPoint(0, 0), kSplashSize);
    p.fillRect(all, vertical(0, kFloorY, QColor(38, 44, 58), QColor(78, 82, 92)));
    p.fillRect(QRect(0, kFloorY, all.width(), all.height() - kFloorY),
               vertical(kFloorY, all.height(), QColor(58, 58, 62), QColor(44, 44, 48)));

    // A soft pool of light behind the desk.
    QRadialGradient lamp(QPointF(110.0, 150.0), 150.0);
    // Both stops share one colour and differ only in alpha. Beyond the radius the last stop, fully
    // transparent, continues, so filling the whole picture changes only the circle.
    lamp.setColorAt(0.0, QColor(255, 240, 200, 40));
    lamp.setColorAt(1.0, QColor(255, 240, 200, 0));
    p.fillRect(all, lamp);

    // These lines lie on whole coordinates, where smoothing would spread them over two rows or
    // columns. It is switched back on below because the following painters rely on it.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(100, 104, 112));
    p.drawLine(0, kFloorY, all.width() - 1, kFloorY);
    p.setPen(QColor(110, 110, 116));
    p.drawLine(all.topLeft(), all.topRight());
    p.drawLine(all.topLeft(), all.bottomLeft());
    p.setPen(QColor(20, 20, 22));
    // The dark edges come after the light ones and so take the shared top-right and bottom-left
    // corners.
    p.drawLine(all.bottomLeft(), all.bottomRight());
    p.drawLine(all.topRight(), all.bottomRight());
    p.setRenderHint(QPainter::Antialiasing);
}

void paintDesk(QPainter& p)
{
    const QColor woodLight(196, 140, 84);
    const QColor woodDark(130, 80, 40);
    p.setPen(outlinePen(kOutline, kLine));

    // Pedestal with two drawers, and a leg at the far end.
    const QRectF pedestal(120.5, 176.5, 52.0, 50.0);
    p.setBrush(vertical(pedestal.top(), pedestal.bottom(), woodLight, woodDark));
    p.drawRect(pedestal);
    for (int i = 0; i < 2; ++i) {
        // The drawers start at 181.5 and 203.5. The second ends at 221.5, which leaves 5 pixels
        // below it, the same as above the first.
        const QRectF drawer(pedestal.left() + 5.0, pedestal.top() + 5.0 + i * 22.0, pedestal.width() - 10.0, 18.0);
        p.setBrush(vertical(drawer.top(), drawer.bottom(), woodLight.lighter(110), woodLight.darker(110)));
        p.drawRect(drawer);
        p.setBrush(QColor(220, 200, 120));
        p.drawRect(QRectF(drawer.center().x() - 7.0, drawer.center().y() - 1.5, 14.0, 3.0));
    }
    p.setBrush(vertical(176.5, kFloorY, woodLight, woodDark));
    p.drawRect(QRectF(28.5, 176.5, 8.0, kFloorY - 176.5));

    // Desk top.
    p.setBrush(vertical(168.5, 178.5, woodLight.lighter(120), woodDark));
    // The top spans 168.5 to 177.5 and is painted last, so it covers the upper edges of the
    // pedestal and the leg, which begin at 176.5.
    p.drawRect(QRectF(20.5, 168.5, 160.0, 9.0));
}

void paintMonitor(QPainter& p)
{
    const QColor beige(222, 216, 196);
    const QColor beigeDark(170, 164, 146);
    p.setPen(outlinePen(kOutline, kLine));

    p.setBrush(vertical(160.5, 168.5, beige, beigeDark));
    // The foot ends at 168.5, exactly on the desk top's upper edge, and the body begins where the
    // foot starts. Moving the desk therefore means moving both.
    p.drawRect(QRectF(72.5, 160.5, 40.0, 8.0));  // foot
    const QRectF body(46.5, 88.5, 92.0, 72.0);
    p.setBrush(vertical(body.top(), body.bottom(), beige.lighter(106), beigeDark));
    p.drawRoundedRect(body, 4.0, 4.0);

    const QRectF screen(54.5, 95.5, 76.0, 54.0);
    p.setBrush(QColor(0, 120, 124));
    p.drawRect(screen);

    // A neat desktop: a short column of icons and a task bar.
    p.setPen(Qt::NoPen);
    const QColor iconColours[] = {QColor(250, 220, 90), QColor(230, 230, 230), QColor(120, 200, 255)};
    // Each icon has a pale caption bar below it and takes 13 pixels. The third caption ends at
    // 134.5, clear of the task bar at 143.
    for (int i = 0; i < 3; ++i) {
        p.setBrush(iconColours[i]);
        p.drawRect(QRectF(59.0, 100.0 + i * 13.0, 7.0, 6.0));
        p.setBrush(QColor(230, 240, 240));
        p.drawRect(QRectF(58.0, 107.0 + i * 13.0, 9.0, 1.5));
    }
    p.setBrush(kFace);
    p.drawRect(QRectF(55.0, 143.0, 75.0, 6.0));
    p.setBrush(QColor(0, 0, 128));
    p.drawRect(QRectF(57.0, 144.5, 12.0, 3.0));

    p.setBrush(QColor(80, 200, 80));
    p.drawEllipse(QPointF(130.0, 155.0), 1.8, 1.8);  // power light
}

void paintTray(QPainter& p)
{
    // A squared-off stack of paper and a pen holder beside the screen.
    p.setPen(outlinePen(kOutline, kLine));
    // The stack grows upwards, with tops at 163.5, 160.5 and 157.5, so index 0 is the lowest sheet
    // and the brightest.
    for (int i = 0; i < 3; ++i) {
        p.setBrush(i == 0 ? QColor(250, 250, 250) : QColor(225, 228, 235));
        p.drawRect(QRectF(155.5, 163.5 - i * 3.0, 22.0, 3.0));
    }
    p.setBrush(vertical(152.0, 168.0, QColor(90, 120, 200), QColor(40, 60, 130)));
    p.drawRect(QRectF(141.5, 154.5, 10.0, 14.0));
    p.setPen(QPen(QColor(200, 40, 40), 2.0));
    p.drawLine(QPointF(144.5, 154.0), QPointF(142.5, 143.0));
    p.setPen(QPen(QColor(240, 200, 40), 2.0));
    p.drawLine(QPointF(148.5, 154.0), QPointF(151.0, 145.0));
}

void paintBin(QPainter& p)
{
    const QRectF rim(182.5, 192.5, 26.0, 4.0);
    const qreal bottom = kFloorY + 0.5;
    // The basket narrows from 24 pixels under the rim to 18 at the floor.
    const QPolygonF basket{QPointF(rim.left() + 1.0, rim.bottom()), QPointF(rim.right() - 1.0, rim.bottom()),
                           QPointF(rim.right() - 4.0, bottom), QPointF(rim.left() + 4.0, bottom)};
    p.setPen(outlinePen(kOutline, kLine));
    QLinearGradient mesh(QPointF(rim.left(), 0.0), QPointF(rim.right(), 0.0));
    mesh.setColorAt(0.0, QColor(150, 160, 175));
    mesh.setColorAt(0.4, QColor(200, 208, 220));
    mesh.setColorAt(1.0, QColor(100, 108, 122));
    p.setBrush(mesh);
    p.drawPolygon(basket);

    p.setPen(QPen(QColor(90, 96, 110), 1.0));
    // The strands divide the upper and lower widths into fifths, so they lean with the taper. The
    // first runs from x = 188.3 to 190.1; 0 and 5 are skipped because they would fall on the
    // sides.
    for (int i = 1; i < 5; ++i) {
        const qreal f = i / 5.0;
        p.drawLine(QPointF(rim.left() + 1.0 + f * (rim.width() - 2.0), rim.bottom()),
                   QPointF(rim.left() + 4.0 + f * (rim.width() - 8.0), bottom));
    }
    p.setPen(outlinePen(kOutline, kLine));
    p.setBrush(vertical(rim.top(), rim.bottom(), QColor(220, 225, 235), QColor(130, 136, 150)));
    p.drawRect(rim);

    // One last crumpled sheet on its way in.
    p.setBrush(QColor(245, 245, 240));
    // Both ellipses reach down to y = 193, just over the rim's top edge at 192.5, and are painted
    // after it so that the paper lies in front.
    p.drawEllipse(QPointF(191.0, 189.0), 5.0, 4.0);
    p.drawEllipse(QPointF(199.0, 190.0), 4.0, 3.0);
}

void paintSparkles(QPainter& p)
{
    struct Glint {
        QPointF centre;
        qreal radius;
        QColor colour;
    };
    const Glint glints[] = {
        {{152.0, 82.0}, 9.0, QColor(255, 230, 120)},   {{168.0, 104.0}, 5.0, QColor(200, 230, 255)},
        {{34.0, 92.0}, 6.0, QColor(200, 230, 255)},    {{86.0, 212.0}, 6.0, QColor(255, 230, 120)},
        {{196.0, 172.0}, 5.0, QColor(200, 230, 255)},
    };
    for (const Glint& glint : glints)
        shapes::sparkle(p, glint.centre, glint.radius, glint.colour);
}

void paintShadowedText(QPainter& p, const QFont& font, QPoint baseline, const QString& text, const QColor& colour)
{
    p.setFont(font);
    p.setPen(QColor(0, 0, 0, 150));
    // The shadow must come first, so that the text covers all but the two pixels showing to the
    // right and below. The point given is the left end of the baseline, not a top corner.
    p.drawText(baseline + QPoint(2, 2), text);
    p.setPen(colour);
    p.drawText(baseline, text);
}

void paintTitle(QPainter& p)
{
    paintShadowedText(p, uiFont(30, QFont::Bold), QPoint(kTextLeft, 80), QStringLiteral("Helvane"),
                      QColor(170, 200, 240));
    paintShadowedText(p, uiFont(46, QFont::Bold), QPoint(kTextLeft - 2, 128), QStringLiteral("Purgely"),
                      Qt::white);

    // An accent rule in the colours of a classic title bar.
    QLinearGradient bar(QPointF(kTextLeft, 0.0), QPointF(kSplashSize.width() - 16.0, 0.0));
    bar.setColorAt(0.0, QColor(0, 0, 128));
    bar.setColorAt(1.0, QColor(16, 132, 208));
    p.fillRect(QRectF(kTextLeft, 140.0, kSplashSize.width() - 16.0 - kTextLeft, 4.0), bar);

    paintShadowedText(p, uiFont(15), QPoint(kTextLeft, 166), QStringLiteral("Desktop clean-up utility"),
                      QColor(225, 225, 230));

    const QFont small = uiFont(12);
    const QString version =
        QStringLiteral("Version %1.%2").arg(PURGELY_VERSION_MAJOR).arg(PURGELY_VERSION_MINOR);
    // drawText starts at the left, so right alignment needs the width measured in the same font. A
    // text 70 pixels wide would start at 434 - 16 - 70 = 348.
    const int width = QFontMetrics(small).horizontalAdvance(version);
    paintShadowedText(p, small, QPoint(kSplashSize.width() - 16 - width, 248), version, QColor(190, 190, 196));
}

} // namespace

void writeSplash(Writer& writer)
{
    QImage image = canvas(kSplashSize, Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paintBackground(p);
    paintDesk(p);
    // The painting order sets the depth: the broom comes after the desk and so stands in front of
    // its left end, and the monitor comes later still. broom restores the painter, so its rotation
    // does not affect what follows.
    shapes::broom(p, QPointF(46.0, 104.0), QPointF(20.0, kFloorY + 0.5), 28.0, kLine);
    paintMonitor(p);
    paintTray(p);
    paintBin(p);
    paintSparkles(p);
    paintTitle(p);
    // Painting has to be finished before the image is converted and written. The conversion then
    // drops the alpha channel, which holds nothing here because the canvas began opaque.
    p.end();
    writer.image(QStringLiteral("images/splash.bmp"), image.convertToFormat(QImage::Format_RGB888), "BMP");
}

} // namespace artwork
