/*
 * Supplies the common drawing basics: a font, a blank image, an outline pen, a raised border and a
 * grey conversion. The functions share no state. The border restores the painter it borrows, and
 * the conversion works on a copy, so the caller's image stays as it was.
 */
#include "painting.h"

#include <QPainter>

#include <algorithm>

namespace artwork {

QFont uiFont(int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

QImage canvas(QSize size, const QColor &fill)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

QPen outlinePen(const QColor &colour, qreal width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
}

void drawBevel(QPainter &painter, const QRect &rect)
{
    struct Ring
    {
        int inset;
        QColor topLeft;
        QColor bottomRight;
    };
    static const Ring rings[] = {
        {0, Qt::white, Qt::black},
        {1, kLight, kShadow},
    };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The dark lines go first at full length, then the light ones stop one pixel short, which
    // leaves the top-right and bottom-left corners dark. For a 10 x 10 rect at the origin, the
    // outer light left edge runs from y = 0 to 8 and row 9 stays black.
    for (const Ring &ring : rings) {
        const QRect r = rect.adjusted(ring.inset, ring.inset, -ring.inset, -ring.inset);
        painter.setPen(ring.bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        painter.setPen(ring.topLeft);
        painter.drawLine(r.topLeft(), r.topRight() - QPoint(1, 0));
        painter.drawLine(r.topLeft(), r.bottomLeft() - QPoint(0, 1));
    }
    painter.restore();
}

QImage greyscale(const QImage &image, qreal contrast)
{
    // Unpremultiplied pixels are needed here, since premultiplied channels are already scaled by
    // alpha and a half-transparent white would read as mid-grey.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb pixel = line[x];
            const qreal luminance = qGray(pixel);
            // With contrast 0.5, white gives 128 + 127 * 0.5 = 191.5, rounded to 192. A contrast
            // above 1 can leave the byte range, hence the clamp.
            const int grey = std::clamp(qRound(128.0 + (luminance - 128.0) * contrast), 0, 255);
            line[x] = qRgba(grey, grey, grey, qAlpha(pixel));
        }
    }
    return result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace artwork
