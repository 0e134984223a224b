#pragma once

#include "core/failure.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <list>
#include <memory>

namespace purgely {

// What identifies a folder's contents at one moment: a folder whose stamp is
// unchanged has not had an entry added, removed or renamed since.
struct FolderStamp
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 modifiedNs = 0; // the last change of its entries
    qint64 changedNs = 0;  // the last change of the folder itself (its mode, too)

    bool operator==(const FolderStamp &) const = default;
};

// Which folder a folder is, whatever its path: the same device and inode are
// the same folder for as long as it exists.
struct FolderId
{
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const FolderId &) const = default;
};

inline size_t qHash(const FolderId &id, size_t seed = 0)
{
    return qHashMulti(seed, id.device, id.inode);
}

// One read of a folder: its subfolders and its files, each by its bare name
// as the file system gave it.
//
// Names that begin with a dot are hidden and left out. A subfolder is a real
// folder on the same file system as this one: a link to a folder is not one,
// so a walk through subfolders never loops and never leaves the tree, and a
// folder where something is mounted is not one (another file system, or a
// bind mount of this one), so a walk stays on the mount it started on. Files
// are regular files only. A folder the user may not read has no subfolders
// and no files.
struct FolderListing
{
    QByteArray path;
    FolderStamp stamp;
    quint64 mountId = 0;          // where the system tells it; else 0 throughout
    QList<QByteArray> subfolders; // in compareNames() order
    QList<QByteArray> files;      // in the order read
    QList<quint64> fileInodes;    // each file's inode, in the same order; 0 where unknown
};

// The operating system's side of folders and files.
namespace nativefs {

// A folder held open, so that its subfolders are reached by name from it and
// never through a path that may have changed above it since. Depth then has
// no limit from the length of a path. Closes itself.
class OpenFolder
{
public:
    OpenFolder() = default;
    ~OpenFolder();
    OpenFolder(OpenFolder &&other) noexcept;
    OpenFolder &operator=(OpenFolder &&other) noexcept;
    OpenFolder(const OpenFolder &) = delete;
    OpenFolder &operator=(const OpenFolder &) = delete;

    bool isOpen() const;

private:
    friend bool openFolder(const QByteArray &, OpenFolder *, FolderListing *, Failure *);
    friend bool openSubfolder(const OpenFolder &, const FolderListing &, const QByteArray &,
                              OpenFolder *, FolderListing *, Failure *);
    friend bool reopenSubfolder(const OpenFolder &, const QByteArray &, const FolderId &,
                                OpenFolder *, Failure *);
    void close();
#ifdef Q_OS_WIN
    QByteArray m_path;
#else
    int m_descriptor = -1;
#endif
};

// Opens a folder by its path and reads it. False, with the reason, as for
// readFolder(). A folder the user may not read is read as empty and is left
// closed: it has no subfolders to open.
bool openFolder(const QByteArray &path, OpenFolder *folder, FolderListing *listing,
                Failure *failure);

// Opens a subfolder of an open folder by its bare name, never through a link,
// and reads it, as openFolder() does. False, with the reason, when it cannot
// be opened or read; a name that is no longer a subfolder of this folder (a
// link now, or a mount) fails with no reason: nothing failed that the user
// asked for.
bool openSubfolder(const OpenFolder &parent, const FolderListing &parentListing,
                   const QByteArray &name, OpenFolder *folder, FolderListing *listing,
                   Failure *failure);

// Opens a subfolder of an open folder again, by its bare name and never
// through a link, without reading it: a walk that let it go takes it up
// again. False when it cannot be opened, with the reason, or when the name
// stands for another folder now, with none.
bool reopenSubfolder(const OpenFolder &parent, const QByteArray &name, const FolderId &expected,
                     OpenFolder *folder, Failure *failure);

// The folder's identity as its read found it.
inline FolderId folderId(const FolderListing &listing)
{
    return {listing.stamp.device, listing.stamp.inode};
}

// The stamp of a folder (a link to a folder counts as the folder). False,
// with the reason, when the path is missing or is not a folder.
bool folderStamp(const QByteArray &path, FolderStamp *stamp, Failure *failure);

// Reads a folder. False, with the reason, when it cannot be opened for any
// reason other than a lack of permission to read it.
bool readFolder(const QByteArray &path, FolderListing *listing, Failure *failure);

// The top folder of the file system that holds the path: where it is mounted.
QByteArray fileSystemRoot(const QByteArray &path);

// How a removal went.
enum class Removal
{
    Removed,
    Gone,          // no file of that name any more
    FolderChanged, // a folder on the way is a link now, or another folder
    FileChanged,   // another file has the name now
    Failed         // anything else, with the reason
};

// Removes exactly the file found under that path in the folder of that
// identity: the path is opened one folder at a time without following a
// link, the last folder must still be that folder, the name must still stand
// for the file of that inode (0: not known), and only then is the name
// removed from it. Never a folder, never another name, never a file
// elsewhere.
Removal removeFoundFile(const QByteArray &path, const FolderId &folder, quint64 fileInode,
                        Failure *failure);

// The program's working folder. Empty, with the reason, when it cannot be
// named (it was removed); *formerPath then holds the name it had, when known.
QByteArray workingFolder(Failure *failure, QByteArray *formerPath = nullptr);

} // namespace nativefs

// Keeps the folders read lately, so that a folder asked for again is not
// read again unless it has changed: moving up and down the folder list costs
// a look at a stamp for each folder already seen.
class FolderCache
{
public:
    // The present time in ns since the epoch; tests give their own.
    using Clock = qint64 (*)();

    explicit FolderCache(int capacity = 256, Clock clock = nullptr);

    // The folder's listing, read again only when its stamp has changed since
    // the kept read. Null, with the reason, when the folder cannot be shown.
    std::shared_ptr<const FolderListing> listing(const QByteArray &path,
                                                 Failure *failure = nullptr);

    // How many folders were really read, for tests and measurements.
    int reads() const { return m_reads; }

private:
    struct Entry
    {
        std::shared_ptr<const FolderListing> listing;
        bool settled = false; // read well after its last change; see listing()
        std::list<QByteArray>::iterator use;
    };

    std::shared_ptr<const FolderListing> read(const QByteArray &path, Failure *failure);
    void forgetOldest();

    int m_capacity;
    Clock m_clock;
    int m_reads = 0;
    QHash<QByteArray, Entry> m_entries;
    std::list<QByteArray> m_uses; // most recent first
};

} // namespace purgely
