#include "widgets/pictures.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

namespace purgely {

QImage readPicture(const QString &resource)
{
    QImageReader reader(resource, QFileInfo(resource).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QIcon programIcon()
{
    return QIcon(QPixmap::fromImage(readPicture(QStringLiteral(":/images/purgely.png"))));
}

} // namespace purgely
