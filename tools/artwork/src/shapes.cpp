/*
 * Builds small pictures from paths, polygons and gradients, with parts sized as fractions of the
 * box, radius or length passed in. Parts are painted from back to front, so the order of the draw
 * calls decides what covers what. No function here sets a render hint, so smoothing is up to the
 * caller. Only textLines, broom and doubleStroke put back the pen and brush they found; after the
 * others a caller must set its own.
 */
#include "shapes.h"

#include "painting.h"

#include <QLinearGradient>
#include <QLineF>
#include <QPainter>
#include <QPolygonF>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace artwork::shapes {
namespace {

// The angle is in radians. As y grows downwards, a growing angle turns clockwise on screen, and
// -pi/2 points straight up.
QPointF polar(QPointF centre, qreal radius, qreal angle)
{
    return centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
}

QLinearGradient verticalGradient(const QRectF &rect, const QColor &top, const QColor &bottom)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, top);
    gradient.setColorAt(1.0, bottom);
    return gradient;
}

// Maps a point given in the unit square [-1, 1]^2 onto the circle's bounding box.
QPolygonF onCircle(QPointF centre, qreal radius, std::initializer_list<QPointF> unitPoints)
{
    // For centre (50, 50) and radius 20, the unit point (-0.75, -0.55) lands on (35, 39). Points
    // near the corners of the square fall outside the circle, so the caller has to clip.
    QPolygonF polygon;
    for (const QPointF &point : unitPoints)
        polygon << centre + point * radius;
    return polygon;
}

} // namespace

void page(QPainter &p, const QRectF &r, qreal fold, qreal line)
{
    // The outline cuts straight across the top-right corner, leaving that triangle unpainted. The
    // fold should not exceed either side of the rectangle, or the outline crosses itself.
    QPainterPath body;
    body.moveTo(r.topLeft());
    body.lineTo(r.right() - fold, r.top());
    body.lineTo(r.right(), r.top() + fold);
    body.lineTo(r.bottomRight());
    body.lineTo(r.bottomLeft());
    body.closeSubpath();

    QLinearGradient paper(r.topLeft(), r.bottomRight());
    paper.setColorAt(0.0, Qt::white);
    paper.setColorAt(1.0, QColor(222, 226, 234));
    p.setPen(outlinePen(QColor(60, 60, 70), line));
    p.setBrush(paper);
    p.drawPath(body);

    // The ear fills the inner half of the fold square, below the cut, and shares the diagonal with
    // the page outline. It reuses the pen set for the page.
    const QPolygonF ear{QPointF(r.right() - fold, r.top()),
                        QPointF(r.right() - fold, r.top() + fold),
                        QPointF(r.right(), r.top() + fold)};
    p.setBrush(QColor(200, 204, 214));
    p.drawPolygon(ear);
}

void textLines(QPainter &p, QPointF first, qreal width, qreal step, int count, qreal thickness,
               const QColor &colour)
{
    static const qreal lengths[] = {1.0, 0.8, 0.95, 0.6, 0.9, 0.7};
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int i = 0; i < count; ++i) {
        // The length pattern repeats after six bars, so any count works. Two bars come out at 1.0
        // and 0.8 of the width.
        const qreal length = width * lengths[i % std::size(lengths)];
        p.drawRect(QRectF(first.x(), first.y() + i * step, length, thickness));
    }
    p.restore();
}

void folder(QPainter &p, const QRectF &r, qreal line)
{
    const QColor outline(110, 80, 0);
    const qreal tabWidth = r.width() * 0.38;
    const qreal tabHeight = r.height() * 0.14;
    const qreal flapTop = r.top() + r.height() * 0.32;
    const qreal slant = r.width() * 0.12;

    // The tab falls by tabHeight over an equal horizontal distance, so its slope is 45 degrees. In
    // a 100 x 50 box at the origin it runs from (38, 0) to (45, 7), and the back panel ends at x =
    // 88 to leave room for the leaning flap.
    QPainterPath back;
    back.moveTo(r.left(), r.bottom());
    back.lineTo(r.left(), r.top());
    back.lineTo(r.left() + tabWidth, r.top());
    back.lineTo(r.left() + tabWidth + tabHeight, r.top() + tabHeight);
    back.lineTo(r.right() - slant, r.top() + tabHeight);
    back.lineTo(r.right() - slant, r.bottom());
    back.closeSubpath();
    p.setPen(outlinePen(outline, line));
    p.setBrush(verticalGradient(r, QColor(236, 190, 60), QColor(200, 150, 30)));
    p.drawPath(back);

    // The flap shares its bottom edge with the back panel, while its top edge is moved right by
    // slant and reaches the full width of the box. Painted second, it hides the lower part of the
    // back.
    const QPolygonF flap{QPointF(r.left(), r.bottom()), QPointF(r.left() + slant, flapTop),
                         QPointF(r.right(), flapTop), QPointF(r.right() - slant, r.bottom())};
    p.setBrush(verticalGradient(QRectF(r.left(), flapTop, r.width(), r.bottom() - flapTop),
                                QColor(255, 240, 150), QColor(240, 196, 60)));
    p.drawPolygon(flap);
}

void gear(QPainter &p, QPointF c, qreal radius, int teeth, const QColor &light, const QColor &dark,
          qreal line)
{
    const qreal root = radius * 0.74;
    const qreal step = 2.0 * std::numbers::pi / teeth;
    QPolygonF outline;
    for (int i = 0; i < teeth; ++i) {
        // Each tooth is centred on its angle, the first pointing up. Its tip spans 0.34 of a step
        // and its base 0.60, and the remaining 0.40 is the straight valley to the next tooth. With
        // 8 teeth the step is 45 degrees, the tip 15.3 and the valley 18.
        const qreal a = i * step - std::numbers::pi / 2.0;
        outline << polar(c, root, a - step * 0.30) << polar(c, radius, a - step * 0.17)
                << polar(c, radius, a + step * 0.17) << polar(c, root, a + step * 0.30);
    }
    QPainterPath path;
    path.addPolygon(outline);
    path.closeSubpath();
    path.addEllipse(c, radius * 0.30, radius * 0.30);
    // Under the odd-even rule the ellipse inside the outline counts as outside, so the hole stays
    // unpainted and shows whatever lies behind the gear.
    path.setFillRule(Qt::OddEvenFill);

    QRadialGradient metal(c - QPointF(radius, radius) * 0.4, radius * 1.6);
    metal.setColorAt(0.0, light.lighter(125));
    metal.setColorAt(0.6, light);
    metal.setColorAt(1.0, light.darker(150));
    p.setPen(outlinePen(dark, line));
    p.setBrush(metal);
    p.drawPath(path);
}

void arrowRight(QPainter &p, const QRectF &b, const QColor &light, const QColor &dark, qreal line)
{
    // Equal insets keep the arrow symmetrical about the box's middle. With a height of 50 the
    // shaft runs from 14 to 36, while the head takes the full height.
    const qreal shaftTop = b.top() + b.height() * 0.28;
    const qreal shaftBottom = b.bottom() - b.height() * 0.28;
    const qreal neck = b.left() + b.width() * 0.48;
    const QPolygonF arrow{QPointF(b.left(), shaftTop),   QPointF(neck, shaftTop),
                          QPointF(neck, b.top()),        QPointF(b.right(), b.center().y()),
                          QPointF(neck, b.bottom()),     QPointF(neck, shaftBottom),
                          QPointF(b.left(), shaftBottom)};
    p.setPen(outlinePen(dark, line));
    p.setBrush(verticalGradient(b, light.lighter(130), light));
    p.drawPolygon(arrow);
}

void sparkle(QPainter &p, QPointF c, qreal radius, const QColor &colour)
{
    QPolygonF star;
    for (int i = 0; i < 8; ++i) {
        // Eight points, 45 degrees apart, alternate between the full radius and a fifth of it. The
        // even ones are the long tips, at up, right, down and left.
        const qreal r = (i % 2 == 0) ? radius : radius * 0.2;
        star << polar(c, r, i * std::numbers::pi / 4.0 - std::numbers::pi / 2.0);
    }
    QRadialGradient glow(c, radius);
    glow.setColorAt(0.0, Qt::white);
    glow.setColorAt(0.35, colour);
    glow.setColorAt(1.0, colour);
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawPolygon(star);
}

void globe(QPainter &p, QPointF c, qreal radius, qreal line)
{
    QRadialGradient sea(c - QPointF(radius, radius) * 0.35, radius * 1.5);
    sea.setColorAt(0.0, QColor(150, 210, 255));
    sea.setColorAt(0.5, QColor(40, 120, 220));
    sea.setColorAt(1.0, QColor(10, 40, 130));
    p.setPen(Qt::NoPen);
    p.setBrush(sea);
    p.drawEllipse(c, radius, radius);

    // Saving here lets restore drop the clip again, so later drawing is not confined to the globe.
    // IntersectClip also respects a clip the caller has already set.
    p.save();
    QPainterPath clip;
    clip.addEllipse(c, radius, radius);
    p.setClipPath(clip, Qt::IntersectClip);
    p.setBrush(QColor(40, 160, 50));
    p.setPen(Qt::NoPen);
    p.drawPolygon(onCircle(c, radius,
                           {{-0.75, -0.55},
                            {-0.15, -0.80},
                            {0.05, -0.45},
                            {-0.25, -0.15},
                            {-0.05, 0.25},
                            {-0.30, 0.90},
                            {-0.55, 0.35},
                            {-0.90, 0.05}}));
    p.drawPolygon(onCircle(
        c, radius,
        {{0.25, -0.25}, {0.65, -0.60}, {1.00, -0.10}, {0.70, 0.35}, {0.40, 0.70}, {0.20, 0.25}}));
    p.restore();

    // The rim is stroked last, so that it covers the edge where the clipped land meets the sea.
    p.setPen(outlinePen(QColor(10, 30, 90), line));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, radius, radius);
}

void broom(QPainter &p, QPointF handleTop, QPointF bristleTip, qreal bristleWidth, qreal line)
{
    const QLineF axis(handleTop, bristleTip);
    const qreal length = axis.length();
    const qreal handleWidth = bristleWidth * 0.2;
    const qreal bandTop = length * 0.60;
    const qreal bandBottom = length * 0.68;
    const qreal neckWidth = bristleWidth * 0.42;

    p.save();
    p.translate(handleTop);
    // QLineF measures angles counter-clockwise in degrees from the right, while rotate turns
    // clockwise. A broom pointing straight down has angle 270 and needs no turn; one from (46,
    // 104) to (20, 226.5) has about 258 and turns by 12, which swings its tip to the left.
    p.rotate(270.0 - axis.angle()); // local +y runs along the broom
    p.setPen(outlinePen(QColor(70, 40, 10), line));

    const QRectF handle(-handleWidth / 2.0, 0.0, handleWidth, bandTop);
    QLinearGradient wood(handle.topLeft(), handle.topRight());
    wood.setColorAt(0.0, QColor(220, 160, 90));
    wood.setColorAt(1.0, QColor(140, 80, 30));
    p.setBrush(wood);
    p.drawRect(handle);

    const QPolygonF bristles{
        QPointF(-neckWidth / 2.0, bandBottom), QPointF(neckWidth / 2.0, bandBottom),
        QPointF(bristleWidth / 2.0, length), QPointF(-bristleWidth / 2.0, length)};
    QLinearGradient straw(QPointF(0.0, bandBottom), QPointF(0.0, length));
    straw.setColorAt(0.0, QColor(250, 220, 110));
    straw.setColorAt(1.0, QColor(210, 160, 50));
    p.setBrush(straw);
    p.drawPolygon(bristles);

    p.setPen(QPen(QColor(170, 120, 30), line * 0.8));
    // Each straw line keeps the same fraction f of the width at both ends, so the lines fan out
    // with the bristles. The inset of one line width keeps them off the outline.
    for (qreal f : {-0.25, 0.0, 0.25}) {
        p.drawLine(QPointF(f * neckWidth, bandBottom + line),
                   QPointF(f * bristleWidth, length - line));
    }

    // The band fills the gap between the end of the handle and the start of the bristles. It is
    // slightly wider than the neck and painted last, so it covers both joints.
    p.setPen(outlinePen(QColor(90, 0, 0), line));
    p.setBrush(QColor(200, 30, 30));
    p.drawRect(
        QRectF(-neckWidth / 2.0 - line * 0.5, bandTop, neckWidth + line, bandBottom - bandTop));
    p.restore();
}

void cabinet(QPainter &p, const QRectF &r, qreal line)
{
    const QColor outline(50, 50, 60);
    p.setPen(outlinePen(outline, line));
    QLinearGradient steel(r.topLeft(), r.topRight());
    steel.setColorAt(0.0, QColor(215, 215, 200));
    steel.setColorAt(1.0, QColor(160, 160, 145));
    p.setBrush(steel);
    p.drawRect(r);

    const int drawers = 3;
    const qreal margin = r.width() * 0.12;
    const qreal gap = r.height() * 0.04;
    // Three drawers need four gaps, counting those above and below. A cabinet 100 high has gaps of
    // 4 and drawers of (100 - 16) / 3 = 28, with tops at 4, 36 and 68; the last ends at 96.
    const qreal drawerHeight = (r.height() - gap * (drawers + 1)) / drawers;
    for (int i = 0; i < drawers; ++i) {
        const QRectF front(r.left() + margin, r.top() + gap + i * (drawerHeight + gap),
                           r.width() - 2 * margin, drawerHeight);
        p.setPen(outlinePen(outline, line));
        p.setBrush(verticalGradient(front, QColor(235, 235, 222), QColor(185, 185, 170)));
        p.drawRect(front);

        const QRectF label(front.center().x() - front.width() * 0.22,
                           front.top() + front.height() * 0.2, front.width() * 0.44,
                           front.height() * 0.25);
        p.setBrush(Qt::white);
        p.drawRect(label);

        const QRectF handle(front.center().x() - front.width() * 0.25,
                            front.top() + front.height() * 0.62, front.width() * 0.5,
                            front.height() * 0.16);
        p.setBrush(QColor(90, 90, 100));
        p.drawRect(handle);
    }
}

void diskette(QPainter &p, const QRectF &r, const QColor &body, qreal line)
{
    // A factor of 300 divides the brightness by three, so the outline follows whatever body colour
    // is passed.
    const QColor outline = body.darker(300);
    const qreal notch = r.width() * 0.12;
    const QPolygonF shell{r.topLeft(), QPointF(r.right() - notch, r.top()),
                          QPointF(r.right(), r.top() + notch), r.bottomRight(), r.bottomLeft()};
    p.setPen(outlinePen(outline, line));
    p.setBrush(verticalGradient(r, body.lighter(135), body));
    p.drawPolygon(shell);

    const QRectF shutter(r.left() + r.width() * 0.25, r.top(), r.width() * 0.5, r.height() * 0.36);
    p.setBrush(verticalGradient(shutter, QColor(235, 235, 240), QColor(160, 160, 170)));
    p.setPen(outlinePen(QColor(70, 70, 80), line));
    p.drawRect(shutter);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 70));
    p.drawRect(QRectF(shutter.left() + shutter.width() * 0.58,
                      shutter.top() + shutter.height() * 0.22, shutter.width() * 0.2,
                      shutter.height() * 0.56));

    const QRectF label(r.left() + r.width() * 0.14, r.top() + r.height() * 0.50, r.width() * 0.72,
                       r.height() * 0.50);
    p.setPen(outlinePen(outline, line));
    p.setBrush(QColor(250, 250, 245));
    p.drawRect(label);
    // The bars start at 0.3 and 0.6 of the label's height. An offset of 0.18 and a width of 0.64
    // leave equal margins beside the longer bar.
    textLines(p, label.topLeft() + QPointF(label.width() * 0.18, label.height() * 0.3),
              label.width() * 0.64, label.height() * 0.3, 2, line, QColor(120, 120, 160));
}

void doubleStroke(QPainter &p, const QPainterPath &path, qreal width, const QColor &light,
                  const QColor &dark, qreal line)
{
    p.save();
    // drawPath also fills with the current brush, so without this an open curve would be filled as
    // if it were closed.
    p.setBrush(Qt::NoBrush);
    // A width of 4 with a line of 1 gives a dark stroke of 6 under a light one of 4, leaving 1 on
    // each side. Square caps reach out by half the stroke width, so open ends get the same rim.
    p.setPen(QPen(dark, width + 2.0 * line, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(path);
    p.setPen(QPen(light, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawPath(path);
    p.restore();
}

} // namespace artwork::shapes
