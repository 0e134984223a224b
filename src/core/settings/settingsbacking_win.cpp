#include "core/settings/settingsbacking.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSettings>

namespace purgely {

QString storeLocation()
{
    // A registry key: opening it never waits.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromLatin1(SettingsIdentity::Organization),
                     QString::fromLatin1(SettingsIdentity::Application))
        .fileName();
}

FileStamp stampOf(const QString &path)
{
    // The registry has no file to stamp: the stamp stays the same and the
    // registry itself answers every read afresh.
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    FileStamp::Kind kind = FileStamp::Kind::Other;
    if (info.isFile())
        kind = FileStamp::Kind::Regular;
    else if (info.isDir())
        kind = FileStamp::Kind::Folder;
    return {kind,
            0,
            0,
            info.size(),
            info.lastModified().toMSecsSinceEpoch() * 1000000,
            info.metadataChangeTime().toMSecsSinceEpoch() * 1000000};
}

} // namespace purgely
