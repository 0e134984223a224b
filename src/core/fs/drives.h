#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace purgely {

// A drive is one mounted file system that holds the user's data.
struct Drive
{
    QString mountPoint;
    QString label; // the volume's name; often empty
};

// Whether a mount is a drive: pseudo and kernel file systems, memory file
// systems that serve the system under /run, /dev and /sys, and read-only
// squashfs images (snaps) are not.
bool isDrive(QByteArrayView fileSystemType, const QString &mountPoint, bool readOnly);

// The drives of this machine, in the order of their mount points.
QList<Drive> mountedDrives();

// The mount point of the file system that holds a path.
QString driveHolding(const QString &path);

} // namespace purgely
