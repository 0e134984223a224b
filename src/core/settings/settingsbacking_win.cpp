#include "core/settings/settingsbacking.h"

#include <QDateTime>
#include <QFileInfo>

namespace purgely {

FileStamp stampOf(const QString &path)
{
    // The registry has no file to stamp: the stamp stays the same and the
    // registry itself answers every read afresh.
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {true,
            0,
            0,
            info.size(),
            info.lastModified().toMSecsSinceEpoch() * 1000000,
            info.metadataChangeTime().toMSecsSinceEpoch() * 1000000};
}

} // namespace purgely
