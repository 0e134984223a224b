/*
 * Thin wrappers over POSIX file calls that report only whether the call succeeded.
 */
#include "support/filetree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace purgely::test {

bool makeTree(const QByteArray &root, const QList<QByteArray> &entries)
{
    for (const QByteArray &entry : entries) {
        const QByteArray path = root + '/' + entry;
        if (entry.endsWith('/')) {
            // Makes one level only, so "a/" must come before "a/b".
            if (::mkdir(path.constData(), 0755) != 0)
                return false;
            continue;
        }
        // O_EXCL turns a name that is already there, such as a repeated entry, into a failure.
        const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (file < 0)
            return false;
        ::close(file);
    }
    return true;
}

bool makeLink(const QByteArray &target, const QByteArray &link)
{
    return ::symlink(target.constData(), link.constData()) == 0;
}

bool exists(const QByteArray &path)
{
    struct stat status = {};
    // lstat does not follow links, so a dangling link exists.
    return ::lstat(path.constData(), &status) == 0;
}

} // namespace purgely::test
