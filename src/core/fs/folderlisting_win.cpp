// Folders through Qt's own file classes, for systems without the POSIX calls.
// Names there are UTF-16, so their UTF-8 bytes round-trip exactly.
#include "core/fs/folderlisting.h"
#include "core/fs/nativepath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace purgely::nativefs {

namespace {

QString text(const QByteArray &path)
{
    return QFile::decodeName(path);
}

bool stampOf(const QFileInfo &info, FolderStamp *stamp)
{
    if (!info.exists() || !info.isDir())
        return false;
    stamp->device = qHash(QStorageInfo(info.absoluteFilePath()).rootPath());
    stamp->inode = qHash(info.absoluteFilePath());
    stamp->modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1'000'000;
    stamp->changedNs = info.metadataChangeTime().toMSecsSinceEpoch() * 1'000'000;
    return true;
}

} // namespace

bool folderStamp(const QByteArray &path, FolderStamp *stamp, QString *error)
{
    if (stampOf(QFileInfo(text(path)), stamp))
        return true;
    if (error)
        *error = QStringLiteral("The folder does not exist.");
    return false;
}

bool readFolder(const QByteArray &path, FolderListing *listing, QString *error)
{
    listing->path = path;
    if (!folderStamp(path, &listing->stamp, error))
        return false;
    const QDir folder(text(path));
    const QString root = QStorageInfo(folder.absolutePath()).rootPath();
    const QFileInfoList entries =
        folder.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        const QByteArray name = QFile::encodeName(entry.fileName());
        if (entry.isDir()) {
            if (QStorageInfo(entry.absoluteFilePath()).rootPath() == root)
                listing->subfolders.append(name);
        } else if (entry.isFile()) {
            listing->files.append(name);
        }
    }
    std::sort(listing->subfolders.begin(), listing->subfolders.end(),
              [](const QByteArray &a, const QByteArray &b) { return nameLess(a, b); });
    return true;
}

QByteArray fileSystemRoot(const QByteArray &path)
{
    return QFile::encodeName(QStorageInfo(text(path)).rootPath());
}

bool removeFile(const QByteArray &path, QString *error)
{
    QFile file(text(path));
    if (QFileInfo(file).isDir()) {
        if (error)
            *error = QStringLiteral("It is a folder.");
        return false;
    }
    if (file.remove())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

} // namespace purgely::nativefs
