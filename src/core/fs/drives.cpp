/*
 * Picks out of the mounted volumes those that count as the user's drives. The test works on type,
 * mount point and read-only state alone, without touching the system; the listing applies it to
 * each volume, drops repeated mount points and sorts the rest.
 */
#include "core/fs/drives.h"

#include <QStorageInfo>

#include <algorithm>

namespace purgely {

namespace {

bool isUnder(const QString &path, QLatin1StringView top)
{
    // The added slash keeps "/device" from counting as part of "/dev".
    return path == top || path.startsWith(top + QLatin1Char('/'));
}

} // namespace

bool isDrive(QByteArrayView fileSystemType, const QString &mountPoint, bool readOnly)
{
    static constexpr QByteArrayView kPseudo[] = {
        "proc",      "sysfs",      "cgroup",          "cgroup2",    "devpts",
        "devtmpfs",  "securityfs", "debugfs",         "tracefs",    "pstore",
        "bpf",       "mqueue",     "hugetlbfs",       "configfs",   "fusectl",
        "autofs",    "efivarfs",   "binfmt_misc",     "nsfs",       "rpc_pipefs",
        "selinuxfs", "ramfs",      "fuse.gvfsd-fuse", "fuse.portal"};
    if (std::find(std::begin(kPseudo), std::end(kPseudo), fileSystemType) != std::end(kPseudo))
        return false;
    // Everything mounted in the system's own trees serves the system; under
    // /run only memory file systems do, and removable media mount there too.
    for (QLatin1StringView systemTree : {QLatin1StringView("/proc"), QLatin1StringView("/sys"),
                                         QLatin1StringView("/dev"), QLatin1StringView("/run")}) {
        // Under /proc, /sys and /dev the type does not matter. Under /run a tmpfs at
        // /run/user/1000 is left out, while a vfat stick at /run/media/usb stays.
        if (isUnder(mountPoint, systemTree) && (fileSystemType == "tmpfs" || systemTree != "/run"))
            return false;
    }
    // Both conditions must hold: other read-only file systems, such as a mounted disc, still
    // count.
    return !(fileSystemType == "squashfs" && readOnly);
}

QList<Drive> mountedDrives()
{
    QList<Drive> drives;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        const QString mountPoint = volume.rootPath();
        if (!volume.isValid() || !isDrive(volume.fileSystemType(), mountPoint, volume.isReadOnly()))
            continue;
        // File systems can be mounted over one another at the same place; the first one listed is
        // kept.
        const bool known = std::any_of(drives.begin(), drives.end(), [&](const Drive &drive) {
            return drive.mountPoint == mountPoint;
        });
        if (!known)
            drives.append({mountPoint, volume.name()});
    }
    std::sort(drives.begin(), drives.end(),
              [](const Drive &a, const Drive &b) { return a.mountPoint < b.mountPoint; });
    return drives;
}

QString driveHolding(const QString &path)
{
    return QStorageInfo(path).rootPath();
}

} // namespace purgely
