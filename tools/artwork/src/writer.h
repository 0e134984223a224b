#pragma once

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QList>
#include <QString>

namespace artwork {

// Saves generated files below an output root and remembers what was written,
// so that main() can list the files and build a preview sheet afterwards.
class Writer
{
public:
    struct Picture
    {
        QString relativePath;
        QImage image;
    };

    explicit Writer(const QString &root);

    void image(const QString &relativePath, const QImage &image, const char *format = "PNG");
    void bytes(const QString &relativePath, const QByteArray &data);

    const QList<Picture> &pictures() const { return m_pictures; }
    const QStringList &files() const { return m_files; }
    QString absolutePath(const QString &relativePath) const;

private:
    QString prepare(const QString &relativePath);

    QDir m_root;
    QList<Picture> m_pictures;
    QStringList m_files;
};

} // namespace artwork
