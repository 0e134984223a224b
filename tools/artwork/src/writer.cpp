/*
 * Paths are resolved against the root and missing folders made before any data is saved; failures
 * throw std::runtime_error.
 */
#include "writer.h"

#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace artwork {

Writer::Writer(const QString &root) : m_root(root) {}

QString Writer::absolutePath(const QString &relativePath) const
{
    return m_root.filePath(relativePath);
}

QString Writer::prepare(const QString &relativePath)
{
    const QString path = absolutePath(relativePath);
    // mkpath() also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw std::runtime_error("cannot create folder for " + path.toStdString());
    // Listed before the data is written, whereas image() adds to m_pictures only after a
    // successful save.
    m_files.append(relativePath);
    return path;
}

void Writer::image(const QString &relativePath, const QImage &image, const char *format)
{
    const QString path = prepare(relativePath);
    if (!image.save(path, format))
        throw std::runtime_error("cannot write " + path.toStdString());
    m_pictures.append({relativePath, image});
}

void Writer::bytes(const QString &relativePath, const QByteArray &data)
{
    const QString path = prepare(relativePath);
    QFile file(path);
    // A write that takes fewer bytes than given counts as a failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace artwork
