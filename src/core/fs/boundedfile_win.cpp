/*
 * Reads at most a given number of bytes from a regular file on Windows. The kind of file is
 * checked before opening, so each refusal carries its own reason, and a longer file is cut back to
 * a text boundary.
 */
#include "core/fs/boundedfile.h"

#include "core/fs/boundedfile_p.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace purgely {

BoundedRead readBoundedFile(const QString &path, qint64 maxBytes)
{
    BoundedRead result;
    // Devices and pipes have names of their own here (\\.\, CON, NUL), which
    // are not files to QFileInfo.
    const QFileInfo info(path);
    if (!info.exists()) {
        result.failure =
            Failure(QCoreApplication::translate("BoundedFile", "the file does not exist"));
        return result;
    }
    if (info.isDir()) {
        result.failure =
            Failure(QCoreApplication::translate("BoundedFile", "it is a folder, not a file"));
        return result;
    }
    if (!info.isFile()) {
        result.failure =
            Failure(QCoreApplication::translate("BoundedFile", "it is not a regular file"));
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.failure = Failure(file.errorString());
        return result;
    }
    const qint64 bound = std::max<qint64>(0, maxBytes);
    // The extra byte shows whether the file goes on past the bound; a negative bound counts as 0.
    result.bytes = file.read(bound + 1);
    // A read that fails midway gives no bytes at all, so part of a file is not taken for the
    // whole.
    if (file.error() != QFileDevice::NoError) {
        result.failure = Failure(file.errorString());
        result.bytes.clear();
        return result;
    }
    if (result.bytes.size() > bound) {
        result.bytes.truncate(bound);
        result.cut = true;
        // With a bound of 5, "abc\ndef" is first cut to "abc\nd" and then to "abc\n".
        cutAtTextBoundary(result.bytes);
    }
    return result;
}

} // namespace purgely
