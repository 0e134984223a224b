#pragma once

#include "core/fs/folderlisting.h"

#include <QByteArray>
#include <QHash>

#include <vector>

namespace purgely {

// Paths of files kept in compareNames() order, for a list that grows to a
// million entries, each with what identifies the file it was found as.
//
// A path is kept as its folder, once for all the files in it, and its name
// in one block of names for all: an entry is 16 bytes and a name, where a
// path of its own would cost some hundred bytes. The entries lie in short
// sorted runs, so an insert moves at most one run and never the whole list;
// nothing is ever sorted again.
class SortedPaths
{
public:
    // What a file was found as: the folder it lay in and its inode (0: not known).
    struct Identity
    {
        FolderId folder;
        quint64 inode = 0;
    };
    // One file, its name and folder kept here; see make().
    struct Entry
    {
        quint32 folder = 0; // in m_folders
        quint32 name = 0;   // where its length and name begin in m_names
        quint64 inode = 0;
    };

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }

    QByteArray at(qsizetype row) const;
    Identity identityAt(qsizetype row) const;
    const Entry &entryAt(qsizetype row) const;
    // The row of the first entry not less than the path, or than the entry.
    qsizetype lowerBound(const QByteArray &path) const;
    qsizetype lowerBound(const Entry &entry) const;

    // Keeps a file's folder and name for an entry to be inserted, alone or
    // with others by insertSorted(); entries made and never inserted only
    // take room until clear().
    Entry make(const QByteArray &path, const Identity &identity);
    Entry make(const QByteArray &path); // of no known identity
    bool less(const Entry &a, const Entry &b) const;
    // Puts entries in less() order. Entries that come in runs already in
    // order, as a search reports the files of each folder, cost a merge of
    // the runs rather than a sort.
    void sort(std::vector<Entry> &entries) const;

    void insert(const QByteArray &path, const Identity &identity);
    void insert(const QByteArray &path);
    // Inserts entries given in less() order, each run they fall into merged
    // once: far cheaper than one insert() each when they are many.
    void insertSorted(std::vector<Entry> entries);
    void removeAt(qsizetype row);
    // Empties the list, the names of entries made and not inserted too.
    void clear();

private:
    struct Folder
    {
        QByteArray path;
        FolderId id;
    };
    using Run = std::vector<Entry>;

    int compare(const Entry &a, const Entry &b) const;
    int compare(const Entry &entry, const QByteArray &path) const;
    QByteArrayView nameOf(const Entry &entry) const;
    quint32 folderFor(QByteArrayView path, const FolderId &id);
    // The run a new entry belongs in: the first whose last entry is not less.
    std::size_t runFor(const Entry &entry) const;
    // The run and place of a row.
    std::pair<std::size_t, std::size_t> locate(qsizetype row) const;
    void updateStarts() const;

    static constexpr std::size_t kRunSize = 512;

    std::vector<Folder> m_folders;
    QHash<QByteArray, quint32> m_folderAt; // the last folder kept of each path
    std::vector<char> m_names;             // each name after its length, 4 bytes
    std::vector<Run> m_runs;
    qsizetype m_size = 0;
    // The row of each run's first entry; brought up to date when asked.
    mutable std::vector<qsizetype> m_starts;
    mutable bool m_startsValid = true;
};

} // namespace purgely
