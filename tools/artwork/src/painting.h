#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QRect>
#include <QSize>

class QPainter;

namespace artwork {

// Windows-95 style greys.
inline const QColor kFace{192, 192, 192};
inline const QColor kLight{223, 223, 223};
inline const QColor kShadow{128, 128, 128};

// Liberation Sans (metric twin of Arial) at an exact pixel size, hinted for crisp small text.
QFont uiFont(int pixelSize, QFont::Weight weight = QFont::Normal);

// A blank premultiplied ARGB canvas; transparent unless a fill colour is given.
QImage canvas(QSize size, const QColor &fill = Qt::transparent);

// Pen for outlines: miter joins so small shapes keep sharp corners.
QPen outlinePen(const QColor &colour, qreal width = 1.0);

// Two-pixel Windows-95 bevel drawn just inside rect (raised: light top-left, dark bottom-right).
void drawBevel(QPainter &painter, const QRect &rect);

// Returns the image with every pixel turned into a grey tone (r == g == b), alpha kept.
// Brightness is pulled towards mid-grey by `contrast` (1.0 keeps plain luminance).
QImage greyscale(const QImage &image, qreal contrast = 1.0);

} // namespace artwork
