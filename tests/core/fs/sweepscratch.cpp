/*
 * Lists and empties a folder through an open descriptor, one name at a time, so no path grows with
 * the tree's depth. Each folder is emptied before its parent removes it.
 */
#include "core/fs/sweepscratch.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace purgely::test {

using sweep::Fd;

QList<QByteArray> namesIn(int folder)
{
    QList<QByteArray> names;
    // closedir() closes the descriptor it reads from, so it gets a copy and the caller's stays
    // open.
    const int copy = ::dup(folder);
    DIR *listing = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!listing) {
        if (copy >= 0)
            ::close(copy);
        return names;
    }
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name = entry->d_name;
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(listing);
    return names;
}

void emptyFolder(int folder)
{
    for (const QByteArray &name : namesIn(folder)) {
        struct stat status = {};
        if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const bool isFolder = S_ISDIR(status.st_mode);
        // An ordinary user cannot open even their own folder at mode 0, so the mode is set first.
        if (isFolder) {
            ::fchmodat(folder, name.constData(), 0700, 0);
            const Fd sub(::openat(folder, name.constData(),
                                  O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (sub)
                emptyFolder(sub.get());
        }
        ::unlinkat(folder, name.constData(), isFolder ? AT_REMOVEDIR : 0);
    }
}

Scratch::~Scratch()
{
    // Members are destroyed after this body, so m_dir still holds its folder here.
    const Fd folder(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder)
        emptyFolder(folder.get());
}

} // namespace purgely::test
