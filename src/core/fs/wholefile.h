#pragma once

#include "core/failure.h"

#include <QByteArray>
#include <QString>

namespace purgely {

// Replaces a file of the user's with new contents, never losing the old ones:
// the new file is written beside it, every write checked, made durable and
// checked for its size, and only then renamed over the old one in one step.
// On any failure (a full disk, a file-size limit) the old file is left
// byte-equal, the half-written one is removed, and the failure says why in
// the system's words. A new file gets the old one's permissions.
Failure replaceWholeFile(const QString &fileName, const QByteArray &bytes);

// Adds bytes at the end of a regular file of the user's that holds oldSize
// bytes, never losing or spoiling what it held: the old bytes are never
// written, every write is checked, the file is made durable and checked for
// its new size. On any failure (a full disk, a file-size limit, a file that
// is not the size the caller read, or not a regular file) the file is cut
// back to oldSize, which needs no room on any disk, so that it holds its old
// bytes and nothing of the new ones, and the failure says why.
//
// A reader meanwhile sees the old bytes followed by a beginning of the new
// ones. Whoever appends must choose bytes for which every such beginning is
// harmless to a reader (a line whose every beginning is safe to act on).
Failure appendToFile(const QString &fileName, qint64 oldSize, const QByteArray &bytes);

} // namespace purgely
