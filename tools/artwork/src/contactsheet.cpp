// A review sheet: every written picture enlarged 3x (pixel for pixel) on a
// checkerboard, so transparency and single pixels are easy to judge.

#include "artwork.h"
#include "painting.h"
#include "writer.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <stdexcept>

namespace artwork {
namespace {

constexpr int kZoom = 3;
constexpr int kSheetWidth = 1400;
constexpr int kGap = 16;
// Leaves room under a tile for its caption, whose baseline sits 14 pixels below the tile.
constexpr int kCaptionHeight = 18;
constexpr int kLargeWidth = 500;    // wider pictures are shown 1:1 ...
constexpr QSize kThumbnail(66, 44); // ... plus the small size they are displayed at

struct Tile
{
    QString caption;
    QImage image;
};

QImage resized(const QImage &image, QSize size, Qt::TransformationMode mode)
{
    // Each axis gets its own factor, so the aspect ratio is not kept. The qreal cast prevents an
    // integer division that would truncate the factor, and the image must not be empty, since its
    // sides are the divisors.
    const QTransform stretch = QTransform::fromScale(qreal(size.width()) / image.width(),
                                                     qreal(size.height()) / image.height());
    return image.transformed(stretch, mode);
}

QImage zoomed(const QImage &image, QSize size)
{
    return resized(image, size, Qt::FastTransformation);
}

// A 32x32 icon yields one 96x96 tile. A picture 600 wide yields two: itself unscaled, then a
// smooth 66x44 reduction enlarged to 198x132 with hard pixel edges.
QList<Tile> tilesFor(const Writer::Picture &picture)
{
    const QImage &image = picture.image;
    const QString dims = QStringLiteral(" (%1x%2)").arg(image.width()).arg(image.height());
    if (image.width() <= kLargeWidth)
        return {{picture.relativePath + dims, zoomed(image, image.size() * kZoom)}};
    const QImage thumb = resized(image, kThumbnail, Qt::SmoothTransformation);
    return {{picture.relativePath + dims + QStringLiteral(" 1:1"), image},
            {QStringLiteral("as %1x%2").arg(kThumbnail.width()).arg(kThumbnail.height()),
             zoomed(thumb, kThumbnail * kZoom)}};
}

void paintChecker(QPainter &p, const QRect &rect)
{
    constexpr int cell = 6;
    p.fillRect(rect, QColor(235, 235, 235));
    for (int y = rect.top(); y < rect.bottom(); y += cell) {
        // Odd rows start one cell further right, which staggers the squares; intersected() trims
        // those that would spill past the tile.
        for (int x = rect.left() + ((y - rect.top()) / cell % 2) * cell; x < rect.right();
             x += 2 * cell)
            p.fillRect(QRect(x, y, cell, cell).intersected(rect), QColor(200, 200, 200));
    }
}

} // namespace

void writeContactSheet(const Writer &writer, const QString &path)
{
    QList<Tile> tiles;
    for (const Writer::Picture &picture : writer.pictures())
        tiles += tilesFor(picture);

    // Flow layout: place tiles left to right, wrapping at the sheet width.
    QList<QPoint> positions;
    int x = kGap;
    int y = kGap;
    int rowHeight = 0;
    for (const Tile &tile : tiles) {
        // The x > kGap test keeps a tile too wide for the sheet from wrapping when it is already
        // first in its row, which would only leave an empty strip above it.
        if (x + tile.image.width() > kSheetWidth - kGap && x > kGap) {
            x = kGap;
            y += rowHeight + kCaptionHeight + kGap;
            rowHeight = 0;
        }
        positions.append(QPoint(x, y));
        // Narrow tiles still advance 150 pixels to give the caption room, so a 96-pixel tile moves
        // x by 166.
        x += std::max(tile.image.width(), 150) + kGap;
        rowHeight = std::max(rowHeight, tile.image.height());
    }

    // The height is known only once every tile is placed, hence a separate painting pass. With no
    // pictures the sheet is 50 pixels high.
    QImage sheet =
        canvas(QSize(kSheetWidth, y + rowHeight + kCaptionHeight + kGap), QColor(64, 64, 64));
    QPainter p(&sheet);
    p.setFont(uiFont(11));
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        const QRect area(positions[i], tiles[i].image.size());
        paintChecker(p, area);
        p.drawImage(area.topLeft(), tiles[i].image);
        p.setPen(Qt::white);
        // Only the text after the last slash is shown; a caption without a slash, such as "as
        // 66x44", is drawn whole.
        p.drawText(area.bottomLeft() + QPoint(0, 14),
                   tiles[i].caption.section(QLatin1Char('/'), -1));
    }
    p.end();
    if (!sheet.save(path))
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace artwork
