#include "core/fs/folderlisting.h"
#include "core/fs/folderlisting_unix_p.h"
#include "core/fs/nativepath.h"
#include "core/fs/sweep.h"

#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

namespace purgely::nativefs {

namespace {

#if defined(__linux__) && defined(STATX_MNT_ID)
constexpr bool kHasStatx = true;
#else
constexpr bool kHasStatx = false;
#endif

// Gives the reason for a failure; always false.
bool fail(Failure *failure, int code)
{
    if (failure)
        *failure = Failure::fromSystem(code);
    return false;
}

qint64 nanoseconds(qint64 seconds, qint64 fraction)
{
    return seconds * 1'000'000'000 + fraction;
}

// One status read, with the mount it lies under where the system tells it.
struct Status
{
    mode_t mode = 0;
    FolderStamp stamp;
    FolderPlace place;
};

bool readStatus(int folder, const char *name, int flags, Status *status)
{
#if defined(__linux__) && defined(STATX_MNT_ID)
    struct statx read = {};
    if (::statx(folder, name, flags | AT_NO_AUTOMOUNT,
                STATX_TYPE | STATX_INO | STATX_MTIME | STATX_CTIME | STATX_MNT_ID, &read) != 0)
        return false;
    status->mode = read.stx_mode;
    status->stamp.device = quint64(makedev(read.stx_dev_major, read.stx_dev_minor));
    status->stamp.inode = read.stx_ino;
    status->stamp.modifiedNs = nanoseconds(read.stx_mtime.tv_sec, read.stx_mtime.tv_nsec);
    status->stamp.changedNs = nanoseconds(read.stx_ctime.tv_sec, read.stx_ctime.tv_nsec);
    status->place = {status->stamp.device, (read.stx_mask & STATX_MNT_ID) ? read.stx_mnt_id : 0};
    return true;
#else
    struct stat read = {};
    if (::fstatat(folder, name, &read, flags) != 0)
        return false;
    status->mode = read.st_mode;
    status->stamp.device = quint64(read.st_dev);
    status->stamp.inode = quint64(read.st_ino);
    status->stamp.modifiedNs = nanoseconds(read.st_mtim.tv_sec, read.st_mtim.tv_nsec);
    status->stamp.changedNs = nanoseconds(read.st_ctim.tv_sec, read.st_ctim.tv_nsec);
    status->place = {status->stamp.device, 0};
    return true;
#endif
}

bool readOwnStatus(int folder, Status *status)
{
    if constexpr (kHasStatx)
        return readStatus(folder, "", AT_EMPTY_PATH, status);
    struct stat read = {};
    if (::fstat(folder, &read) != 0)
        return false;
    status->mode = read.st_mode;
    status->stamp = {quint64(read.st_dev), quint64(read.st_ino),
                     nanoseconds(read.st_mtim.tv_sec, read.st_mtim.tv_nsec),
                     nanoseconds(read.st_ctim.tv_sec, read.st_ctim.tv_nsec)};
    status->place = {status->stamp.device, 0};
    return true;
}

bool isHidden(const char *name)
{
    return name[0] == '.';
}

// Calls visit(name, type, inode) for every entry of an open folder, with the
// type and inode the folder itself records (DT_UNKNOWN where it records none). False, with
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
            visit(entry->d_name, entry->d_type, quint64(entry->d_ino));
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
        visit(entry->d_name, entry->d_type, quint64(entry->d_ino));
        errno = 0;
    }
    const int readError = errno;
    ::closedir(entries);
    errno = readError;
    return readError == 0;
#endif
}

// Reads an open folder into the listing; its path is set already.
bool readOpenFolder(int folder, FolderListing *listing, Failure *failure)
{
    Status own;
    if (!readOwnStatus(folder, &own))
        return fail(failure, errno);
    listing->stamp = own.stamp;
    listing->mountId = own.place.mountId;
    const bool read =
        forEachEntry(folder, [&](const char *name, unsigned char type, quint64 inode) {
            if (isHidden(name))
                return;
            switch (classifyEntry(folder, name, type, own.place)) {
            case EntryKind::Subfolder:
                listing->subfolders.append(QByteArray(name));
                break;
            case EntryKind::File:
                listing->files.append(QByteArray(name));
                listing->fileInodes.append(inode);
                break;
            case EntryKind::Other:
                break;
            }
        });
    if (!read)
        return fail(failure, errno);
    std::sort(listing->subfolders.begin(), listing->subfolders.end(),
              [](const QByteArray &a, const QByteArray &b) { return nameLess(a, b); });
    return true;
}

// The listing of a folder the user may not read: its stamp, nothing in it.
void readUnreadable(const Status &status, FolderListing *listing)
{
    listing->stamp = status.stamp;
    listing->mountId = status.place.mountId;
}

// A folder below an open one, by its bare name and never through a link: a
// link to "." would make a folder its own child.
int openChildFolder(int parent, const QByteArray &name)
{
    return ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

FolderPlace placeOfListing(const FolderListing &listing)
{
    return {listing.stamp.device, listing.mountId};
}

} // namespace

bool placeOf(int folder, FolderPlace *place)
{
    Status status;
    if (!readOwnStatus(folder, &status))
        return false;
    *place = status.place;
    return true;
}

EntryKind classifyEntry(int folder, const char *name, unsigned char type, const FolderPlace &place)
{
    // The type the folder records saves a status read for files; a folder
    // needs one, to see whether something is mounted on it.
    if (type == DT_REG)
        return EntryKind::File;
    if (type != DT_DIR && type != DT_UNKNOWN)
        return EntryKind::Other;
    Status status;
    // Never through a link: a link to "." would make a folder its own child.
    if (!readStatus(folder, name, AT_SYMLINK_NOFOLLOW, &status))
        return EntryKind::Other; // gone meanwhile, or not searchable: nothing to offer
    if (S_ISREG(status.mode))
        return EntryKind::File;
    if (S_ISDIR(status.mode) && status.place == place)
        return EntryKind::Subfolder;
    return EntryKind::Other;
}

OpenFolder::~OpenFolder()
{
    close();
}

OpenFolder::OpenFolder(OpenFolder &&other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
{
}

OpenFolder &OpenFolder::operator=(OpenFolder &&other) noexcept
{
    if (this != &other) {
        close();
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

bool OpenFolder::isOpen() const
{
    return m_descriptor >= 0;
}

void OpenFolder::close()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
}

bool openFolder(const QByteArray &path, OpenFolder *folder, FolderListing *listing,
                Failure *failure)
{
    listing->path = path;
    OpenFolder opened;
    opened.m_descriptor = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (!opened.isOpen()) {
        const int code = errno;
        Status status;
        // A folder the user may not read is shown empty, not as a failure.
        if (code == EACCES && readStatus(AT_FDCWD, path.constData(), 0, &status) &&
            S_ISDIR(status.mode)) {
            readUnreadable(status, listing);
            *folder = OpenFolder();
            return true;
        }
        return fail(failure, code);
    }
    if (!readOpenFolder(opened.m_descriptor, listing, failure))
        return false;
    *folder = std::move(opened);
    return true;
}

bool openSubfolder(const OpenFolder &parent, const FolderListing &parentListing,
                   const QByteArray &name, OpenFolder *folder, FolderListing *listing,
                   Failure *failure)
{
    listing->path = childPath(parentListing.path, name);
    if (failure)
        *failure = Failure();
    if (!parent.isOpen())
        return fail(failure, EBADF);
    OpenFolder opened;
    opened.m_descriptor = openChildFolder(parent.m_descriptor, name);
    if (!opened.isOpen()) {
        const int code = errno;
        Status status;
        if (code == EACCES &&
            readStatus(parent.m_descriptor, name.constData(), AT_SYMLINK_NOFOLLOW, &status) &&
            S_ISDIR(status.mode) && status.place == placeOfListing(parentListing)) {
            readUnreadable(status, listing);
            *folder = OpenFolder();
            return true;
        }
        // A link now stands where the folder was: links are not searched.
        if (code == ELOOP || code == ENOTDIR)
            return false;
        return fail(failure, code);
    }
    if (!readOpenFolder(opened.m_descriptor, listing, failure))
        return false;
    // Something was mounted on it since the parent was read.
    if (placeOfListing(*listing) != placeOfListing(parentListing)) {
        *listing = FolderListing();
        return false;
    }
    *folder = std::move(opened);
    return true;
}

bool reopenSubfolder(const OpenFolder &parent, const QByteArray &name, const FolderId &expected,
                     OpenFolder *folder, Failure *failure)
{
    if (failure)
        *failure = Failure();
    if (!parent.isOpen())
        return fail(failure, EBADF);
    OpenFolder opened;
    opened.m_descriptor = openChildFolder(parent.m_descriptor, name);
    if (!opened.isOpen())
        return errno == ELOOP || errno == ENOTDIR ? false : fail(failure, errno);
    Status status;
    if (!readOwnStatus(opened.m_descriptor, &status))
        return fail(failure, errno);
    if (status.stamp.device != expected.device || status.stamp.inode != expected.inode)
        return false;
    *folder = std::move(opened);
    return true;
}

bool folderStamp(const QByteArray &path, FolderStamp *stamp, Failure *failure)
{
    Status status;
    if (!readStatus(AT_FDCWD, path.constData(), 0, &status))
        return fail(failure, errno);
    if (!S_ISDIR(status.mode))
        return fail(failure, ENOTDIR);
    *stamp = status.stamp;
    return true;
}

bool readFolder(const QByteArray &path, FolderListing *listing, Failure *failure)
{
    OpenFolder folder;
    return openFolder(path, &folder, listing, failure);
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

// Through the one code in Purgely that removes files, the clean-up scripts'
// helper's: the folder opened from / without following a link, then the name
// removed from that open folder.
Removal removeFoundFile(const QByteArray &path, const FolderId &folder, quint64 fileInode,
                        Failure *failure)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray fileName = path.mid(slash + 1);
    if (!path.startsWith('/') || fileName.isEmpty()) {
        fail(failure, EINVAL);
        return Removal::Failed;
    }
    const sweep::Fd opened =
        sweep::openWithoutLinks(path.left(std::max<qsizetype>(slash, 1)).toStdString());
    if (!opened) {
        const int code = errno;
        fail(failure, code);
        if (code == ENOENT)
            return Removal::Gone;
        return code == ELOOP || code == ENOTDIR ? Removal::FolderChanged : Removal::Failed;
    }
    sweep::Status status;
    if (!sweep::readStatus(opened.get(), "", &status) || status.id.device != folder.device ||
        status.id.inode != folder.inode)
        return Removal::FolderChanged;
    const sweep::Identity found{folder.device, fileInode};
    switch (sweep::removeFile(opened.get(), fileName.constData(), fileInode ? &found : nullptr)) {
    case sweep::Removal::Removed:
        return Removal::Removed;
    case sweep::Removal::Gone:
        fail(failure, ENOENT);
        return Removal::Gone;
    case sweep::Removal::Changed: {
        // A folder has that name now, which Delete never removes, or
        // another file, which it was not asked to.
        sweep::Status now;
        if (sweep::readStatus(opened.get(), fileName.constData(), &now) && S_ISDIR(now.mode)) {
            fail(failure, EISDIR);
            return Removal::Failed;
        }
        return Removal::FileChanged;
    }
    case sweep::Removal::Failed:
        break;
    }
    fail(failure, errno);
    return Removal::Failed;
}

QByteArray workingFolder(Failure *failure, QByteArray *formerPath)
{
    QByteArray path(4096, Qt::Uninitialized);
    while (!::getcwd(path.data(), size_t(path.size()))) {
        if (errno != ERANGE) {
            const int code = errno;
            fail(failure, code);
            if (formerPath) {
                // Linux still names a removed working folder, with a mark.
                QByteArray link(4096, Qt::Uninitialized);
                const ssize_t length = ::readlink("/proc/self/cwd", link.data(), link.size());
                link.resize(std::max<ssize_t>(length, 0));
                if (link.endsWith(" (deleted)"))
                    link.chop(10);
                *formerPath = link;
            }
            return {};
        }
        path.resize(path.size() * 2);
    }
    path.resize(qsizetype(qstrlen(path.constData())));
    return path;
}

} // namespace purgely::nativefs
