#include "core/fs/folderlisting.h"
#include "core/fs/nativepath.h"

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
    stamp.modifiedNs = qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    stamp.changedNs = qint64(status.st_ctim.tv_sec) * 1'000'000'000 + status.st_ctim.tv_nsec;
    return stamp;
}

bool isHidden(const char *name)
{
    return name[0] == '.';
}

// Calls visit(name, type) for every entry of an open folder, with the type
// the folder itself records (DT_UNKNOWN where it records none). False, with
// errno set, when the folder cannot be read to its end.
template <class Visit> bool forEachEntry(int folder, Visit visit)
{
#ifdef __linux__
    // Read straight into a buffer: readdir() over fdopendir() would cost a
    // status read and a descriptor check of its own for every folder.
    alignas(dirent64) char buffer[32768];
    for (;;) {
        const ssize_t filled = ::getdents64(folder, buffer, sizeof buffer);
        if (filled < 0)
            return false;
        if (filled == 0)
            return true;
        for (ssize_t offset = 0; offset < filled;) {
            const auto *entry = reinterpret_cast<const dirent64 *>(buffer + offset);
            visit(entry->d_name, entry->d_type);
            offset += entry->d_reclen;
        }
    }
#else
    const int copy = ::dup(folder); // closedir() closes the descriptor it is given
    DIR *entries = copy < 0 ? nullptr : ::fdopendir(copy);
    if (!entries) {
        if (copy >= 0)
            ::close(copy);
        return false;
    }
    errno = 0;
    while (const dirent *entry = ::readdir(entries)) {
        visit(entry->d_name, entry->d_type);
        errno = 0;
    }
    const int readError = errno;
    ::closedir(entries);
    errno = readError;
    return readError == 0;
#endif
}

// Sorts one entry into subfolders and files. The type the folder records
// saves a status read for files; a folder needs one, to see whether another
// file system is mounted on it.
void sortEntry(int folder, const char *name, unsigned char type, dev_t device,
               FolderListing *listing)
{
    struct stat status = {};
    if (type == DT_DIR || type == DT_UNKNOWN) {
        if (::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            return; // gone meanwhile, or not searchable: nothing to offer
        type = S_ISDIR(status.st_mode) ? DT_DIR : S_ISREG(status.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    if (type == DT_DIR) {
        if (status.st_dev == device)
            listing->subfolders.append(QByteArray(name));
    } else if (type == DT_REG) {
        listing->files.append(QByteArray(name));
    }
}

// Gives the reason for a failure; always false.
bool fail(QString *error, int code)
{
    if (error)
        *error = reasonFor(code);
    return false;
}

} // namespace

bool folderStamp(const QByteArray &path, FolderStamp *stamp, QString *error)
{
    struct stat status = {};
    if (::stat(path.constData(), &status) != 0)
        return fail(error, errno);
    if (!S_ISDIR(status.st_mode))
        return fail(error, ENOTDIR);
    *stamp = stampOf(status);
    return true;
}

bool readFolder(const QByteArray &path, FolderListing *listing, QString *error)
{
    listing->path = path;
    const int folder = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        // A folder the user may not read is shown empty, not as a failure.
        if (errno == EACCES)
            return folderStamp(path, &listing->stamp, error);
        return fail(error, errno);
    }
    struct stat status = {};
    bool read = ::fstat(folder, &status) == 0;
    if (read) {
        listing->stamp = stampOf(status);
        read = forEachEntry(folder, [&](const char *name, unsigned char type) {
            if (!isHidden(name))
                sortEntry(folder, name, type, status.st_dev, listing);
        });
    }
    const int readError = errno;
    ::close(folder);
    if (!read)
        return fail(error, readError);
    std::sort(listing->subfolders.begin(), listing->subfolders.end(),
              [](const QByteArray &a, const QByteArray &b) { return nameLess(a, b); });
    return true;
}

QByteArray fileSystemRoot(const QByteArray &path)
{
    struct stat status = {};
    if (::stat(path.constData(), &status) != 0)
        return path;
    QByteArray root = path;
    for (QByteArray up = parentPath(path); !up.isEmpty(); up = parentPath(up)) {
        struct stat upStatus = {};
        if (::stat(up.constData(), &upStatus) != 0 || upStatus.st_dev != status.st_dev)
            break;
        root = up;
    }
    return root;
}

bool removeFile(const QByteArray &path, QString *error)
{
    // unlink() never removes a folder; for one it fails with "Is a directory".
    if (::unlink(path.constData()) != 0)
        return fail(error, errno);
    return true;
}

} // namespace purgely::nativefs
