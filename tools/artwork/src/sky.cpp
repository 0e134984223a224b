// A blue sky with a few large, soft clouds. It is displayed heavily shrunk,
// so the clouds are big simple masses rather than fine detail.

#include "artwork.h"
#include "painting.h"
#include "writer.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>

namespace artwork {
namespace {

constexpr QSize kSkySize(640, 480);

struct Cloud
{
    QPointF centre;
    QSizeF extent;
    int puffs;
    quint32 seed;
};

const Cloud kClouds[] = {
    {{190.0, 150.0}, {380.0, 120.0}, 40, 7},
    {{500.0, 300.0}, {300.0, 100.0}, 32, 11},
    {{120.0, 390.0}, {220.0, 80.0}, 30, 23},
    {{555.0, 85.0}, {170.0, 70.0}, 26, 5},
};

void paintSkyGradient(QPainter &p)
{
    QLinearGradient sky(QPointF(0.0, 0.0), QPointF(0.0, kSkySize.height()));
    sky.setColorAt(0.0, QColor(24, 78, 190));
    sky.setColorAt(0.6, QColor(70, 140, 230));
    sky.setColorAt(1.0, QColor(150, 195, 245));
    p.fillRect(QRect(QPoint(0, 0), kSkySize), sky);
}

void paintPuff(QPainter &p, QPointF centre, qreal radius, const QColor &colour)
{
    QRadialGradient puff(centre, radius);
    QColor middle = colour;
    middle.setAlphaF(colour.alphaF() * 0.8);
    QColor edge = colour;
    edge.setAlpha(0);
    puff.setColorAt(0.0, colour);
    puff.setColorAt(0.45, middle);
    puff.setColorAt(1.0, edge);
    p.setPen(Qt::NoPen);
    p.setBrush(puff);
    p.drawEllipse(centre, radius, radius);
}

// A cloud is a cluster of soft puffs: a blue-grey underside first, then white tops
// shifted up, so each cloud has a lit crown and a gently shaded, flatter base.
void paintCloud(QPainter &p, const Cloud &cloud)
{
    struct Layer
    {
        QPointF shift;
        QColor colour;
    };
    const Layer layers[] = {
        {{0.0, 0.12}, QColor(180, 195, 220, 150)},
        {{0.0, -0.05}, QColor(255, 255, 255, 170)},
    };
    for (const Layer &layer : layers) {
        QRandomGenerator random(cloud.seed);
        for (int i = 0; i < cloud.puffs; ++i) {
            const qreal u = random.bounded(2.0) - 1.0;                   // across the cloud
            const qreal v = (random.bounded(1.0) - 0.7) * (1.0 - u * u); // taller in the middle
            const qreal radius =
                cloud.extent.height() * (0.35 + 0.3 * random.bounded(1.0)) * (1.0 - 0.4 * u * u);
            const QPointF centre =
                cloud.centre + QPointF(u * cloud.extent.width() / 2.0, v * cloud.extent.height()) +
                QPointF(layer.shift.x(), layer.shift.y() * cloud.extent.height());
            paintPuff(p, centre, radius, layer.colour);
        }
    }
}

} // namespace

void writeSky(Writer &writer)
{
    QImage sky = canvas(kSkySize);
    QPainter p(&sky);
    p.setRenderHint(QPainter::Antialiasing);
    paintSkyGradient(p);
    for (const Cloud &cloud : kClouds)
        paintCloud(p, cloud);
    p.end();
    const QImage whole = sky.convertToFormat(QImage::Format_RGB32);
    writer.image(QStringLiteral("images/clouds.png"), whole);
    // The program stretches the sky over 990 x 660 twips, 66 x 44 pixels on a
    // screen of 96 dpi. Scaled here as it scales it, so that it need not
    // decode the whole picture at every start only to shrink it.
    writer.image(QStringLiteral("images/clouds-66x44.png"),
                 whole.scaled(66, 44, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

} // namespace artwork
