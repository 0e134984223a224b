/*
 * Decodes pictures by their suffix alone, and for a requested size takes a ready-made copy beside
 * the original before it scales anything.
 */
#include "widgets/pictures.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

namespace purgely {

QImage readPicture(const QString &resource)
{
    QImageReader reader(resource, QFileInfo(resource).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    // A file that is absent or cannot be decoded gives a null image.
    return reader.read();
}

QImage readPicture(const QString &resource, QSize size)
{
    const QFileInfo whole(resource);
    // A 32 by 16 request for :/images/a.png looks for :/images/a-32x16.png.
    const QString scaled = QStringLiteral("%1/%2-%3x%4.%5")
                               .arg(whole.path(), whole.completeBaseName())
                               .arg(size.width())
                               .arg(size.height())
                               .arg(whole.suffix());
    if (QFileInfo::exists(scaled))
        return readPicture(scaled);
    return readPicture(resource).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QIcon programIcon()
{
    return QIcon(QPixmap::fromImage(readPicture(QStringLiteral(":/images/purgely.png"))));
}

} // namespace purgely
