// Folders through Qt's own file classes, for systems without the POSIX calls.
// Names there are UTF-16, so their UTF-8 bytes round-trip exactly.
#include "core/fs/folderlisting.h"
#include "core/fs/nativepath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <utility>

namespace purgely::nativefs {

namespace {

// Paths travel as bytes and are decoded only where Qt wants a QString; encodeName() is the way
// back.
QString text(const QByteArray &path)
{
    return QFile::decodeName(path);
}

// Gives one folder its stamp, and the identity that reopenSubfolder() and removeFoundFile()
// compare. Both numbers are hashes of text, so they compare only with stamps made here. A link is
// followed: a link to a folder passes.
bool stampOf(const QFileInfo &info, FolderStamp *stamp)
{
    if (!info.exists() || !info.isDir())
        return false;
    stamp->device = qHash(QStorageInfo(info.absoluteFilePath()).rootPath());
    // The path is made absolute first, so a relative and an absolute spelling of one path give the
    // same number. A renamed folder gets another.
    stamp->inode = qHash(info.absoluteFilePath());
    // Milliseconds become nanoseconds, the unit FolderCache adds its settling time in: 1'500 ms is
    // stored as 1'500'000'000.
    stamp->modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1'000'000;
    stamp->changedNs = info.metadataChangeTime().toMSecsSinceEpoch() * 1'000'000;
    return true;
}

} // namespace

bool folderStamp(const QByteArray &path, FolderStamp *stamp, Failure *failure)
{
    if (stampOf(QFileInfo(text(path)), stamp))
        return true;
    // A missing path and a path that is not a folder share this one reason.
    if (failure)
        *failure =
            Failure(QCoreApplication::translate("FolderListing", "the folder does not exist"));
    return false;
}

OpenFolder::~OpenFolder() = default;
OpenFolder::OpenFolder(OpenFolder &&other) noexcept : m_path(std::exchange(other.m_path, {})) {}
// Needs no test for self-assignment: exchange() takes the old path out before it is assigned, so a
// folder moved onto itself keeps its path.
OpenFolder &OpenFolder::operator=(OpenFolder &&other) noexcept
{
    m_path = std::exchange(other.m_path, {});
    return *this;
}
bool OpenFolder::isOpen() const
{
    // No system handle is held; a folder counts as open while it has a path, and a moved-from one
    // is closed.
    return !m_path.isEmpty();
}
void OpenFolder::close()
{
    m_path.clear();
}

// Windows has no descriptors to walk by: the open folder is its path.
bool openFolder(const QByteArray &path, OpenFolder *folder, FolderListing *listing,
                Failure *failure)
{
    // On failure *folder keeps what it held before.
    if (!readFolder(path, listing, failure))
        return false;
    folder->m_path = path;
    return true;
}

bool openSubfolder(const OpenFolder &parent, const FolderListing &parentListing,
                   const QByteArray &name, OpenFolder *folder, FolderListing *listing,
                   Failure *failure)
{
    // Cleared first, so that a false for a closed parent or a link carries no reason.
    if (failure)
        *failure = Failure();
    const QByteArray path = childPath(parentListing.path, name);
    // The link must be caught before the read, since folderStamp() follows links and would accept
    // its target.
    if (!parent.isOpen() || QFileInfo(text(path)).isSymLink())
        return false;
    return openFolder(path, folder, listing, failure);
}

bool reopenSubfolder(const OpenFolder &parent, const QByteArray &name, const FolderId &expected,
                     OpenFolder *folder, Failure *failure)
{
    if (failure)
        *failure = Failure();
    const QByteArray path = childPath(parent.m_path, name);
    FolderStamp stamp;
    // The order matters: folderStamp() fills the stamp that the next two tests compare. Only its
    // own failure leaves a reason; another identity returns false with none.
    if (!parent.isOpen() || QFileInfo(text(path)).isSymLink() ||
        !folderStamp(path, &stamp, failure) || stamp.device != expected.device ||
        stamp.inode != expected.inode)
        return false;
    folder->m_path = path;
    return true;
}

bool readFolder(const QByteArray &path, FolderListing *listing, Failure *failure)
{
    listing->path = path;
    // Stamped before the entries are listed: a change made during the listing then differs from
    // the kept stamp, and FolderCache reads again.
    if (!folderStamp(path, &listing->stamp, failure))
        return false;
    const QDir folder(text(path));
    const QString root = QStorageInfo(folder.absolutePath()).rootPath();
    const QFileInfoList entries =
        folder.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        // Windows hides by attribute, not by a leading dot, so dot names have to be dropped here.
        if (entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        const QByteArray name = QFile::encodeName(entry.fileName());
        if (entry.isDir()) {
            // A folder with another volume mounted on it reports another root and is left out
            // altogether; it does not fall through to the files.
            if (QStorageInfo(entry.absoluteFilePath()).rootPath() == root)
                listing->subfolders.append(name);
        } else if (entry.isFile()) {
            listing->files.append(name);
            // Keeps fileInodes as long as files, since the two are matched by index; 0 means not
            // known.
            listing->fileInodes.append(0);
        }
    }
    std::sort(listing->subfolders.begin(), listing->subfolders.end(),
              [](const QByteArray &a, const QByteArray &b) { return nameLess(a, b); });
    return true;
}

QByteArray fileSystemRoot(const QByteArray &path)
{
    return QFile::encodeName(QStorageInfo(text(path)).rootPath());
}

// Tests run from the file to its folder to its kind, and the name is removed only after all of
// them pass.
Removal removeFoundFile(const QByteArray &path, const FolderId &folder, quint64 fileInode,
                        Failure *failure)
{
    Q_UNUSED(fileInode); // Windows names no inode here: the folder is checked alone
    QFile file(text(path));
    const QFileInfo info(file);
    // exists() follows links, so a link whose target is missing counts as gone.
    if (!info.exists()) {
        if (failure)
            *failure =
                Failure(QCoreApplication::translate("FolderListing", "the file does not exist"));
        return Removal::Gone;
    }
    FolderStamp stamp;
    // The null failure keeps FolderChanged without a reason, even when the parent folder itself no
    // longer exists.
    if (!folderStamp(parentPath(path), &stamp, nullptr) || stamp.device != folder.device ||
        stamp.inode != folder.inode || info.isSymLink())
        return Removal::FolderChanged;
    if (info.isDir()) {
        if (failure)
            *failure = Failure(QCoreApplication::translate("FolderListing", "it is a folder"));
        return Removal::Failed;
    }
    if (file.remove())
        return Removal::Removed;
    if (failure)
        *failure = Failure(file.errorString());
    return Removal::Failed;
}

// An empty result is the sign of failure; *failure is left untouched on success. No former name is
// known here, so *formerPath is always emptied.
QByteArray workingFolder(Failure *failure, QByteArray *formerPath)
{
    const QString current = QDir::currentPath();
    if (current.isEmpty() && failure)
        *failure =
            Failure(QCoreApplication::translate("FolderListing", "the folder does not exist"));
    if (formerPath)
        formerPath->clear();
    return QFile::encodeName(current);
}

} // namespace purgely::nativefs
