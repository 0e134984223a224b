// Transparent window and frame icons, drawn on a 32 x 32 design grid and scaled
// as vectors, so larger sizes get crisp detail rather than enlarged pixels.

#include "artwork.h"
#include "painting.h"
#include "shapes.h"
#include "writer.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <QPainter>

#include <algorithm>

namespace artwork {
namespace {

// Painters use coordinates from 0 to 32 whatever the output size; paintIcon() derives its scale
// from this.
constexpr qreal kGrid = 32.0;

// Paints on the 32-unit grid; `line` is the outline width in grid units.
using IconPainter = void (*)(QPainter&, qreal line);

// One output file: its name inside the images folder, its side in pixels and the function that
// paints it. Several entries may share a painter.
struct Icon {
    const char* file;
    int size;
    IconPainter paint;
};

const QColor kGreen(40, 180, 50);
const QColor kDarkGreen(0, 80, 0);

// Later shapes cover earlier ones, so the arrow has to come after the cabinet it overlaps.
void purgelyIcon(QPainter& p, qreal line)
{
    shapes::cabinet(p, QRectF(3.5, 1.5, 18.0, 28.0), line);
    shapes::arrowRight(p, QRectF(13.5, 15.5, 17.0, 13.0), kGreen, kDarkGreen, line);
}

void modesIcon(QPainter& p, qreal line)
{
    shapes::folder(p, QRectF(1.5, 12.5, 22.0, 17.0), line);
    shapes::broom(p, QPointF(29.0, 1.5), QPointF(14.0, 28.0), 11.0, line);
    shapes::sparkle(p, QPointF(26.5, 24.5), 4.5, QColor(255, 220, 60));
    shapes::sparkle(p, QPointF(6.5, 6.5), 4.5, QColor(255, 220, 60));
}

void itemsIcon(QPainter& p, qreal line)
{
    // Edges lie on half units because a pen straddles its path: at 32 pixels a one-unit outline
    // centred on 3.5 fills exactly the pixel column from 3 to 4. Whole-number edges would blur
    // across two columns.
    const QRectF board(3.5, 2.5, 25.0, 28.0);
    QLinearGradient hardboard(board.topLeft(), board.bottomRight());
    hardboard.setColorAt(0.0, QColor(200, 140, 70));
    hardboard.setColorAt(1.0, QColor(140, 85, 35));
    p.setPen(outlinePen(QColor(70, 40, 10), line));
    p.setBrush(hardboard);
    p.drawRoundedRect(board, 2.0, 2.0);

    p.setPen(outlinePen(QColor(90, 90, 100), line));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 5.5, 19.0, 23.0));

    // Gradient points are in grid coordinates, so these match the top and bottom of the clip drawn
    // below.
    QLinearGradient metal(QPointF(0.0, 0.5), QPointF(0.0, 6.5));
    metal.setColorAt(0.0, QColor(235, 235, 240));
    metal.setColorAt(1.0, QColor(140, 140, 150));
    p.setPen(outlinePen(QColor(50, 50, 60), line));
    p.setBrush(metal);
    p.drawRect(QRectF(11.5, 0.5, 9.0, 6.0));

    for (int row = 0; row < 3; ++row) {
        // Rows start at 9, 16 and 23; the lowest tick point is then 27.5, still inside the paper,
        // which ends at 28.5.
        const qreal top = 9.0 + row * 7.0;
        QPainterPath tick;
        tick.moveTo(8.5, top + 2.0);
        tick.lineTo(10.5, top + 4.5);
        tick.lineTo(15.0, top - 0.5);
        // drawPath() fills even an open path, so without this the tick would be filled as a
        // triangle with the current brush.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 140, 0), 2.2 * line, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        p.drawPath(tick);
        shapes::textLines(p, QPointF(17.0, top + 2.0), 6.5, 0.0, 1, 1.5, QColor(60, 60, 80));
    }
}

void diskettesIcon(QPainter& p, qreal line)
{
    struct Disk {
        QPointF topLeft;
        QColor body;
    };
    // Listed back to front, each disk 4.5 units left of and 5 below the one before, so the blue
    // one ends up fully visible.
    const Disk stack[] = {
        {{11.5, 0.5}, QColor(190, 40, 40)},
        {{7.0, 5.5}, QColor(70, 70, 80)},
        {{2.5, 10.5}, QColor(40, 80, 190)},
    };
    for (const Disk& disk : stack)
        shapes::diskette(p, QRectF(disk.topLeft, QSizeF(19.0, 20.0)), disk.body, line);
}

// The small gear is painted last and overlaps the lower right of the large one.
void programOptionsIcon(QPainter& p, qreal line)
{
    shapes::gear(p, QPointF(12.5, 12.5), 11.5, 10, QColor(170, 182, 205), QColor(35, 40, 60), line);
    shapes::gear(p, QPointF(23.5, 23.5), 7.5, 8, QColor(235, 185, 60), QColor(90, 55, 0), line);
}

void batchFilesIcon(QPainter& p, qreal line)
{
    shapes::page(p, QRectF(4.5, 1.5, 20.0, 28.0), 6.0, line);
    shapes::textLines(p, QPointF(8.0, 9.0), 12.0, 3.0, 6, 1.0, QColor(40, 40, 120));
    shapes::gear(p, QPointF(23.5, 23.5), 7.5, 8, QColor(170, 182, 205), QColor(35, 40, 60), line);
}

// The About window's picture: this computer, with an information badge.
void aboutIcon(QPainter& p, qreal line)
{
    const QRectF body(1.5, 2.5, 25.0, 19.0);
    QLinearGradient casing(body.topLeft(), body.bottomLeft());
    casing.setColorAt(0.0, QColor(236, 236, 240));
    casing.setColorAt(1.0, QColor(168, 168, 178));
    p.setPen(outlinePen(QColor(60, 60, 70), line));
    p.setBrush(casing);
    p.drawRoundedRect(body, 1.5, 1.5);

    const QRectF screen(4.5, 5.5, 19.0, 13.0);
    QLinearGradient glass(screen.topLeft(), screen.bottomRight());
    glass.setColorAt(0.0, QColor(30, 70, 160));
    glass.setColorAt(1.0, QColor(0, 20, 80));
    p.setPen(outlinePen(QColor(40, 40, 50), line));
    p.setBrush(glass);
    p.drawRect(screen);
    shapes::globe(p, QPointF(12.0, 12.0), 5.0, line);

    p.setPen(outlinePen(QColor(60, 60, 70), line));
    p.setBrush(QColor(150, 150, 160));
    p.drawRect(QRectF(10.5, 21.5, 7.0, 3.0));
    // The casing gradient ends at y 21.5 and the foot starts at 24.5, so the foot takes the
    // gradient's final, darker grey as a flat colour.
    p.setBrush(casing);
    p.drawRoundedRect(QRectF(5.5, 24.5, 17.0, 3.0), 1.0, 1.0);

    const QPointF badge(24.5, 24.0);
    // The centre is shifted up and left of the badge's own, which puts the highlight there and
    // makes the disc look rounded.
    QRadialGradient blue(badge - QPointF(2.0, 2.0), 9.0);
    blue.setColorAt(0.0, QColor(120, 180, 255));
    blue.setColorAt(1.0, QColor(0, 60, 180));
    p.setPen(outlinePen(QColor(0, 30, 110), line));
    p.setBrush(blue);
    p.drawEllipse(badge, 6.5, 6.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The dot and the bar below form the letter "i". Both are placed relative to the badge centre,
    // so moving the badge moves them too.
    p.drawEllipse(QPointF(badge.x(), badge.y() - 3.3), 1.2, 1.2);
    p.drawRoundedRect(QRectF(badge.x() - 1.1, badge.y() - 1.2, 2.2, 5.4), 0.6, 0.6);
}

// A folder searched through a magnifying glass: the temporary-file finder.
void finderIcon(QPainter& p, qreal line)
{
    shapes::folder(p, QRectF(1.5, 3.5, 22.0, 17.0), line);

    const QPointF centre(19.0, 18.0);
    const qreal radius = 7.5;
    // The handle is two strokes, a wide dark one and a narrower brown one on top, which leaves a
    // dark rim. Its widths ignore `line`, so they grow in full proportion to the icon size.
    QPen handle(QColor(60, 40, 20), 4.0, Qt::SolidLine, Qt::RoundCap);
    p.setPen(handle);
    p.drawLine(centre + QPointF(5.5, 5.5), QPointF(29.0, 29.0));
    handle.setColor(QColor(150, 100, 50));
    handle.setWidth(2);
    p.setPen(handle);
    p.drawLine(centre + QPointF(5.5, 5.5), QPointF(28.5, 28.5));

    // Both colours are partly transparent, so the folder painted earlier shows faintly through the
    // lens. The lens also comes after the handle, to cover its inner end.
    QRadialGradient glass(centre - QPointF(2.5, 2.5), radius * 1.4);
    glass.setColorAt(0.0, QColor(255, 255, 255, 235));
    glass.setColorAt(1.0, QColor(120, 180, 230, 190));
    p.setPen(QPen(QColor(50, 50, 60), 2.0 * line));
    p.setBrush(glass);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.2 * line, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock: this one
    // runs from 100 to 170 degrees, a glint at the upper left.
    p.drawArc(QRectF(centre.x() - 5.0, centre.y() - 5.0, 10.0, 10.0), 100 * 16, 70 * 16);
}

// writeIcons() writes one picture per entry, so a new icon needs only a painter and a line here.
// File names must be Latin-1.
const Icon kIcons[] = {
    {"purgely.png", 32, purgelyIcon},
    {"purgely-128.png", 128, purgelyIcon},
    {"modes.png", 32, modesIcon},
    {"items.png", 32, itemsIcon},
    {"diskettes.png", 32, diskettesIcon},
    {"program-options.png", 32, programOptionsIcon},
    {"batch-files.png", 32, batchFilesIcon},
    {"about.png", 32, aboutIcon},
    {"finder.png", 32, finderIcon},
};

// At 32 pixels the scale is 1 and the outline 1 unit, or one pixel. At 128 the scale is 4 and the
// outline 128 / 48 = 2.67 pixels, passed on as 0.67 units because the painter's scaling multiplies
// it by 4 again.
QImage paintIcon(const Icon& icon)
{
    const qreal scale = icon.size / kGrid;
    // One device pixel of outline at 32 px, growing gently (not linearly) for bigger icons.
    const qreal line = std::max(1.0, icon.size / 48.0) / scale;

    QImage image = canvas(QSize(icon.size, icon.size));
    // Each icon gets its own QPainter, so pens and brushes left set by one paint function cannot
    // leak into the next icon.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    icon.paint(p, line);
    return image;
}

} // namespace

void writeIcons(Writer& writer)
{
    for (const Icon& icon : kIcons)
        writer.image(QStringLiteral("images/") + QString::fromLatin1(icon.file), paintIcon(icon));
}

} // namespace artwork
