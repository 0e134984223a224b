/*
 * Lists folders, stamps them and deletes files through POSIX calls. readFolder() opens the folder
 * once and takes the stamp, the device number and the entries from that one descriptor, so all of
 * them concern the same folder even if the path is renamed meanwhile. sortEntry() then keeps
 * regular files and those subfolders that lie on the same device. The functions that return bool
 * give the system's text for errno when they fail, if the caller passed a string for it.
 */
#include "folderlisting.h"
#include "nativepath.h"

#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace purgely::nativefs {

namespace {

QString reasonFor(int error)
{
    return qt_error_string(error);
}

FolderStamp stampOf(const struct stat &status)
{
    FolderStamp stamp;
    stamp.device = quint64(status.st_dev);
    stamp.inode = quint64(status.st_ino);
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2'000'000'005. Widening before
    // the multiplication keeps it from overflowing where time_t has 32 bits.
    stamp.modifiedNs = qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    stamp.changedNs = qint64(status.st_ctim.tv_sec) * 1'000'000'000 + status.st_ctim.tv_nsec;
    return stamp;
}

bool isHidden(const char *name)
{
    // This also leaves out "." and "..", which readdir() returns too, so a folder is not listed as
    // its own subfolder.
    return name[0] == '.';
}

// Sorts the entries of one folder into subfolders and files. The entry type
// from the folder itself saves a status read for files; a folder needs one,
// to see whether another file system is mounted on it.
void sortEntry(int folder, const dirent *entry, dev_t device, FolderListing *listing)
{
    unsigned char type = entry->d_type;
    struct stat status
    {
    };
    // Some file systems do not report a type, so DT_UNKNOWN has to be settled by a status read as
    // well.
    const bool needStatus = type == DT_DIR || type == DT_UNKNOWN;
    if (needStatus) {
        // Links are not followed: a link whose type was not reported becomes DT_UNKNOWN below and
        // lands in neither list, just as one reported as a link does.
        if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            return; // gone meanwhile, or not searchable: nothing to offer
        type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISREG(status.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    if (type == DT_DIR) {
        if (status.st_dev == device)
            listing->subfolders.append(QByteArray(entry->d_name));
    } else if (type == DT_REG) {
        listing->files.append(QByteArray(entry->d_name));
    }
}

} // namespace

bool folderStamp(const QByteArray &path, FolderStamp *stamp, QString *error)
{
    struct stat status
    {
    };
    // stat() follows links, so a link to a folder gets the stamp of the folder it points to.
    if (::stat(path.constData(), &status) != 0) {
        if (error)
            *error = reasonFor(errno);
        return false;
    }
    if (!S_ISDIR(status.st_mode)) {
        if (error)
            *error = reasonFor(ENOTDIR);
        return false;
    }
    *stamp = stampOf(status);
    return true;
}

bool readFolder(const QByteArray &path, FolderListing *listing, QString *error)
{
    listing->path = path;
    const int folder = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        const int openError = errno;
        // A folder the user may not read is shown empty, not as a failure.
        if (openError == EACCES)
            return folderStamp(path, &listing->stamp, error);
        if (error)
            *error = reasonFor(openError);
        return false;
    }
    struct stat status
    {
    };
    if (::fstat(folder, &status) != 0) {
        if (error)
            *error = reasonFor(errno);
        ::close(folder);
        return false;
    }
    // Taken before the entries are read, so that a change made during the reading can show up as a
    // difference from a later stamp.
    listing->stamp = stampOf(status);

    // On success the stream owns the descriptor and closedir() closes it; only the failure branch
    // may close it directly.
    DIR *entries = ::fdopendir(folder);
    if (!entries) {
        if (error)
            *error = reasonFor(errno);
        ::close(folder);
        return false;
    }
    errno = 0;
    while (const dirent *entry = ::readdir(entries)) {
        if (!isHidden(entry->d_name))
            sortEntry(folder, entry, status.st_dev, listing);
        // readdir() returns null both at the end and on an error, and only errno tells them apart.
        // It is cleared before each call because the status read in sortEntry() may have set it.
        errno = 0;
    }
    const int readError = errno;
    ::closedir(entries);
    if (readError != 0) {
        if (error)
            *error = reasonFor(readError);
        return false;
    }
    // Only the subfolders are sorted; the files stay in the order the system gave them.
    std::sort(listing->subfolders.begin(), listing->subfolders.end(),
              [](const QByteArray &a, const QByteArray &b) { return nameLess(a, b); });
    return true;
}

QByteArray fileSystemRoot(const QByteArray &path)
{
    struct stat status
    {
    };
    if (::stat(path.constData(), &status) != 0)
        return path;
    QByteArray root = path;
    // Climbs while the parent is on the same device. For /home/a/b and /home on one device and /
    // on another, root becomes /home/a, then /home, and the loop stops at /. A path without a
    // parent, or one that cannot be read, is returned as it came.
    for (QByteArray up = parentPath(path); !up.isEmpty(); up = parentPath(up)) {
        struct stat upStatus
        {
        };
        if (::stat(up.constData(), &upStatus) != 0 || upStatus.st_dev != status.st_dev)
            break;
        root = up;
    }
    return root;
}

bool removeFile(const QByteArray &path, QString *error)
{
    // unlink() never removes a folder; for one it fails with "Is a directory".
    if (::unlink(path.constData()) != 0) {
        if (error)
            *error = reasonFor(errno);
        return false;
    }
    return true;
}

} // namespace purgely::nativefs
