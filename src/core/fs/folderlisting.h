#pragma once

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

// One read of a folder: its subfolders and its files, each by its bare name
// as the file system gave it.
//
// Names that begin with a dot are hidden and left out. A subfolder is a real
// folder on the same file system as this one: a link to a folder is not one,
// so a walk through subfolders never loops and never leaves the tree, and a
// folder where another file system is mounted is not one, so a walk stays on
// the file system it started on. Files are regular files only. A folder the
// user may not read has no subfolders and no files.
struct FolderListing
{
    QByteArray path;
    FolderStamp stamp;
    QList<QByteArray> subfolders; // in compareNames() order
    QList<QByteArray> files;      // in the order read
};

// The operating system's side of folders and files.
namespace nativefs {

// The stamp of a folder (a link to a folder counts as the folder). False,
// with the reason, when the path is missing or is not a folder.
bool folderStamp(const QByteArray &path, FolderStamp *stamp, QString *error);

// Reads a folder. False, with the reason, when it cannot be opened for any
// reason other than a lack of permission to read it.
bool readFolder(const QByteArray &path, FolderListing *listing, QString *error);

// The top folder of the file system that holds the path: where it is mounted.
QByteArray fileSystemRoot(const QByteArray &path);

// Removes exactly the file of that name; never a folder, never another name.
bool removeFile(const QByteArray &path, QString *error);

} // namespace nativefs

// Keeps the folders read lately, so that a folder asked for again is not
// read again unless it has changed. A walk through a tree asks for a parent
// once for every child it enters; with the cache each folder is read once and
// only its stamp is looked at afterwards.
class FolderCache
{
public:
    // The present time in ns since the epoch; tests give their own.
    using Clock = qint64 (*)();

    explicit FolderCache(int capacity = 256, Clock clock = nullptr);

    // The folder's listing, read again only when its stamp has changed since
    // the kept read. Null, with the reason, when the folder cannot be shown.
    std::shared_ptr<const FolderListing> listing(const QByteArray &path, QString *error = nullptr);

    // How many folders were really read, for tests and measurements.
    int reads() const { return m_reads; }

private:
    struct Entry
    {
        std::shared_ptr<const FolderListing> listing;
        bool settled = false; // read well after its last change; see listing()
        std::list<QByteArray>::iterator use;
    };

    std::shared_ptr<const FolderListing> read(const QByteArray &path, QString *error);
    void forgetOldest();

    int m_capacity;
    Clock m_clock;
    int m_reads = 0;
    QHash<QByteArray, Entry> m_entries;
    std::list<QByteArray> m_uses; // most recent first
};

} // namespace purgely
