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

} // namespace purgely
