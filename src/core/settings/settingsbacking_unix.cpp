#include "core/settings/settingsbacking.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>

namespace purgely {

namespace {
qint64 nanoseconds(const timespec &time)
{
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

FileStamp::Kind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return FileStamp::Kind::Regular;
    if (S_ISDIR(mode))
        return FileStamp::Kind::Folder;
    return FileStamp::Kind::Other;
}
} // namespace

QString storeLocation()
{
    // Where Qt's native format keeps a user's settings here. A store object
    // would tell as well, but making one reads the file, and the file must
    // not be opened before it is known to be a regular file.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.config");
    return folder + QLatin1Char('/') + QString::fromLatin1(SettingsIdentity::Organization) +
           QLatin1Char('/') + QString::fromLatin1(SettingsIdentity::Application) +
           QStringLiteral(".conf");
}

FileStamp stampOf(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info
    {
    };
    // Looked at without opening: a pipe or a device is known by its type.
    if (::stat(name.constData(), &info) != 0) {
        // A link to nothing is there all the same, and writing through it
        // would create whatever file it names.
        if (::lstat(name.constData(), &info) != 0)
            return {};
        FileStamp dangling;
        dangling.kind = FileStamp::Kind::Other;
        dangling.device = quint64(info.st_dev);
        dangling.inode = quint64(info.st_ino);
        return dangling;
    }
    // A rewrite in place within one tick of the file system's clock keeps
    // the modification time; it still moves the status change time.
    return {kindOf(info.st_mode), quint64(info.st_dev),      quint64(info.st_ino),
            qint64(info.st_size), nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

} // namespace purgely
