#pragma once

#include "core/failure.h"

#include <QByteArray>

namespace purgely {

// What one bounded read of a file gave.
struct BoundedRead
{
    QByteArray bytes;
    // The file held more than the bound; bytes ends after the last complete
    // line within it (or, for a file with no line end that early, after the
    // last complete UTF-8 character), so the text shown is never split
    // inside a line or a character.
    bool cut = false;
    // Why the file could not be read; nothing failed when it was.
    Failure failure;

    bool ok() const { return !failure.failed(); }
};

// The bound for showing a text file in a box: far more than a batch file
// holds, far less than would hurt.
constexpr qint64 kShownFileBound = 1024 * 1024;

// Reads a file that the user points the program at (a batch file, say) without
// trusting what is at that path: only a regular file is read (a link to one is
// followed); a pipe, a device, a socket or a folder is refused without reading
// from it, and opening never waits for a writer. At most maxBytes are kept.
BoundedRead readBoundedFile(const QString &path, qint64 maxBytes = kShownFileBound);

} // namespace purgely
