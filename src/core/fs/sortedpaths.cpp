/*
 * Keeps paths in compareNames() order and finds them by row, storing each folder's path apart from
 * the names in it. An entry holds a folder index, the offset of its name in one shared byte store,
 * and an inode; the entries lie in a sequence of sorted runs, so an insertion shifts those of one
 * run instead of the whole list. make() fills the folder table and the name store, the insert
 * functions place entries in runs, and rows are found through run starts rebuilt after a change.
 * Entries are positions, meaningful only to the object that made them and until its clear().
 */
#include "core/fs/sortedpaths.h"
#include "core/fs/nativepath.h"

#include <algorithm>
#include <cstring>

namespace purgely {

namespace {

// Where a path splits into its folder and its name, as childPath() joins them.
struct Split
{
    // Both are views into the path that was split, which must outlive them.
    QByteArrayView folder;
    QByteArrayView name;
};

// Cuts at the last separator: "/a/b" gives "/a" and "b". The root keeps its separator, so "/x"
// gives "/" and "x"; a path without any has an empty folder.
Split split(QByteArrayView path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {{}, path};
    return {path.first(slash == 0 ? 1 : slash), path.sliced(slash + 1)};
}

QByteArrayView separatorAfter(QByteArrayView folder)
{
    return folder.isEmpty() || folder.back() == '/' ? QByteArrayView() : QByteArrayView("/");
}

} // namespace

// The name's bytes follow their length in the store. The view is good only until the next make(),
// which may move the store as it grows.
QByteArrayView SortedPaths::nameOf(const Entry &entry) const
{
    quint32 length = 0;
    // Names are packed without padding, so the length may lie at an unaligned address and has to
    // be copied out.
    std::memcpy(&length, m_names.data() + entry.name, sizeof length);
    return {m_names.data() + entry.name + sizeof length, qsizetype(length)};
}

int SortedPaths::compare(const Entry &a, const Entry &b) const
{
    if (a.folder == b.folder)
        return compareNames(nameOf(a), nameOf(b));
    // Different indexes can still stand for the same path, under two folder ids, so the paths
    // decide; entries with equal paths compare as 0 whatever their identity.
    const QByteArray &fa = m_folders[a.folder].path;
    const QByteArray &fb = m_folders[b.folder].path;
    return compareNames(PathPieces{fa, separatorAfter(fa), nameOf(a)},
                        PathPieces{fb, separatorAfter(fb), nameOf(b)});
}

int SortedPaths::compare(const Entry &entry, const QByteArray &path) const
{
    // The whole path goes in as one piece, which compares like the joined pieces of the entry. No
    // entry is made for it, so a lookup adds nothing to the store.
    const QByteArray &folder = m_folders[entry.folder].path;
    return compareNames(PathPieces{folder, separatorAfter(folder), nameOf(entry)},
                        PathPieces{path, {}, {}});
}

bool SortedPaths::less(const Entry &a, const Entry &b) const
{
    return compare(a, b) < 0;
}

// A merge sort that starts from the stretches already in order, so sorted input costs one pass.
// For 1 3 2 5 4 the ends are 2, 4, 5; the first round leaves 4, 5 and the second 5.
void SortedPaths::sort(std::vector<Entry> &entries) const
{
    const auto lessThis = [this](const Entry &a, const Entry &b) { return less(a, b); };
    // Where each run in order ends; neighbours are merged until one is left.
    std::vector<std::size_t> ends;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (lessThis(entries[i], entries[i - 1]))
            ends.push_back(i);
    }
    ends.push_back(entries.size());
    while (ends.size() > 1) {
        std::vector<std::size_t> merged;
        std::size_t from = 0;
        for (std::size_t run = 0; run < ends.size(); run += 2) {
            if (run + 1 < ends.size())
                std::inplace_merge(entries.begin() + std::ptrdiff_t(from),
                                   entries.begin() + std::ptrdiff_t(ends[run]),
                                   entries.begin() + std::ptrdiff_t(ends[run + 1]), lessThis);
            // With an odd number of runs the last has no neighbour, and its end is carried over to
            // the next round as it is.
            from = ends[std::min(run + 1, ends.size() - 1)];
            merged.push_back(from);
        }
        ends = std::move(merged);
    }
}

// Indexes stay valid until clear(), since folders are only appended.
quint32 SortedPaths::folderFor(QByteArrayView path, const FolderId &id)
{
    // A search adds a folder's files one after another.
    if (!m_folders.empty() && m_folders.back().id == id && m_folders.back().path == path)
        return quint32(m_folders.size() - 1);
    const QByteArray key = path.toByteArray();
    const auto found = m_folderAt.constFind(key);
    if (found != m_folderAt.constEnd() && m_folders[*found].id == id)
        return *found;
    // Also reached when the path is known under another id: the older index keeps serving its
    // entries, and the hash now leads to the new one.
    m_folders.push_back({key, id});
    const auto index = quint32(m_folders.size() - 1);
    m_folderAt.insert(key, index);
    return index;
}

SortedPaths::Entry SortedPaths::make(const QByteArray &path, const Identity &identity)
{
    const Split parts = split(path);
    Entry entry;
    entry.folder = folderFor(parts.folder, identity.folder);
    // Names of a million entries take some ten megabytes: far from the four
    // gigabytes an entry can point into.
    Q_ASSERT(m_names.size() + sizeof(quint32) + std::size_t(parts.name.size()) <= 0xFFFFFFFFU);
    // The offset is taken before the bytes are appended. In an empty store "bc" gets offset 0 and
    // fills 4 + 2 bytes, so the next name starts at 6.
    entry.name = quint32(m_names.size());
    entry.inode = identity.inode;
    const auto length = quint32(parts.name.size());
    const char *lengthBytes = reinterpret_cast<const char *>(&length);
    m_names.insert(m_names.end(), lengthBytes, lengthBytes + sizeof length);
    m_names.insert(m_names.end(), parts.name.begin(), parts.name.end());
    return entry;
}

SortedPaths::Entry SortedPaths::make(const QByteArray &path)
{
    return make(path, Identity());
}

QByteArray SortedPaths::at(qsizetype row) const
{
    const Entry &entry = entryAt(row);
    const QByteArray &folder = m_folders[entry.folder].path;
    const QByteArrayView name = nameOf(entry);
    QByteArray path;
    path.reserve(folder.size() + 1 + name.size());
    path.append(folder).append(separatorAfter(folder)).append(name);
    return path;
}

SortedPaths::Identity SortedPaths::identityAt(qsizetype row) const
{
    const Entry &entry = entryAt(row);
    return {m_folders[entry.folder].id, entry.inode};
}

// The first run whose last entry is not less than this one, or the last run when the entry is
// greater than all. There must be at least one run.
std::size_t SortedPaths::runFor(const Entry &entry) const
{
    const auto run = std::lower_bound(
        m_runs.begin(), m_runs.end(), entry,
        [this](const Run &candidate, const Entry &value) { return less(candidate.back(), value); });
    return run == m_runs.end() ? m_runs.size() - 1 : std::size_t(run - m_runs.begin());
}

void SortedPaths::insert(const QByteArray &path, const Identity &identity)
{
    const Entry entry = make(path, identity);
    ++m_size;
    m_startsValid = false;
    if (m_runs.empty()) {
        m_runs.emplace_back().push_back(entry);
        return;
    }
    const std::size_t index = runFor(entry);
    Run &run = m_runs[index];
    const auto lessThis = [this](const Entry &a, const Entry &b) { return less(a, b); };
    run.insert(std::upper_bound(run.begin(), run.end(), entry, lessThis), entry);
    // A full run becomes two of kRunSize entries each, which leaves both room to grow before the
    // next split.
    if (run.size() >= 2 * kRunSize) {
        Run upper(run.begin() + kRunSize, run.end());
        run.resize(kRunSize);
        run.shrink_to_fit();
        // This may move the runs, so the reference to the run must not be used after it.
        m_runs.insert(m_runs.begin() + std::ptrdiff_t(index) + 1, std::move(upper));
    }
}

void SortedPaths::insert(const QByteArray &path)
{
    insert(path, Identity());
}

// The entries must come from make() of this object and be in order already, as sort() leaves them;
// one pass then merges them with the runs.
void SortedPaths::insertSorted(std::vector<Entry> entries)
{
    // Going on with nothing to add would leave an empty run in an empty list.
    if (entries.empty())
        return;
    m_size += qsizetype(entries.size());
    m_startsValid = false;
    if (m_runs.empty())
        m_runs.emplace_back();
    const auto lessThis = [this](const Entry &a, const Entry &b) { return less(a, b); };
    std::vector<Run> runs;
    runs.reserve(m_runs.size() + entries.size() / kRunSize + 1);
    auto next = entries.begin();
    for (std::size_t index = 0; index < m_runs.size(); ++index) {
        Run &run = m_runs[index];
        // Those that belong in this run: not greater than its last entry, or
        // all that are left for the last run.
        const auto end = index + 1 == m_runs.size()
                             ? entries.end()
                             : std::upper_bound(next, entries.end(), run.back(), lessThis);
        // Nothing falls into this run, so it is moved over whole, without copying its entries.
        if (next == end) {
            runs.push_back(std::move(run));
            continue;
        }
        Run merged;
        merged.reserve(run.size() + std::size_t(end - next));
        std::merge(run.begin(), run.end(), next, end, std::back_inserter(merged), lessThis);
        next = end;
        // Cut back into runs of the usual size, each no larger than it needs.
        for (std::size_t from = 0; from < merged.size(); from += kRunSize) {
            const std::size_t to = std::min(merged.size(), from + kRunSize);
            runs.emplace_back(merged.begin() + std::ptrdiff_t(from),
                              merged.begin() + std::ptrdiff_t(to));
        }
    }
    m_runs = std::move(runs);
}

// Runs of 3, 5 and 2 entries start at rows 0, 3 and 8. This writes members even from const calls
// and takes no lock, so threads sharing a list must take turns even to read it.
void SortedPaths::updateStarts() const
{
    if (m_startsValid)
        return;
    m_starts.resize(m_runs.size());
    qsizetype row = 0;
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        m_starts[i] = row;
        row += qsizetype(m_runs[i].size());
    }
    m_startsValid = true;
}

std::pair<std::size_t, std::size_t> SortedPaths::locate(qsizetype row) const
{
    updateStarts();
    // The run is the one before the first that starts after the row: with starts 0, 3, 8, row 4 is
    // place 1 of run 1.
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), row);
    const std::size_t run = std::size_t(after - m_starts.begin()) - 1;
    return {run, std::size_t(row - m_starts[run])};
}

const SortedPaths::Entry &SortedPaths::entryAt(qsizetype row) const
{
    Q_ASSERT(row >= 0 && row < m_size);
    const auto [run, place] = locate(row);
    return m_runs[run][place];
}

// The first row not less than the entry, or the number of rows when all are less, so the result
// need not be a valid row.
qsizetype SortedPaths::lowerBound(const Entry &entry) const
{
    if (m_runs.empty())
        return 0;
    updateStarts();
    const std::size_t index = runFor(entry);
    const Run &run = m_runs[index];
    const auto place =
        std::lower_bound(run.begin(), run.end(), entry,
                         [this](const Entry &a, const Entry &b) { return less(a, b); });
    return m_starts[index] + (place - run.begin());
}

qsizetype SortedPaths::lowerBound(const QByteArray &path) const
{
    if (m_runs.empty())
        return 0;
    updateStarts();
    const auto below = [this](const Entry &entry, const QByteArray &value) {
        return compare(entry, value) < 0;
    };
    const auto run = std::lower_bound(m_runs.begin(), m_runs.end(), path,
                                      [&below](const Run &candidate, const QByteArray &value) {
                                          return below(candidate.back(), value);
                                      });
    const std::size_t index =
        run == m_runs.end() ? m_runs.size() - 1 : std::size_t(run - m_runs.begin());
    const Run &found = m_runs[index];
    const auto place = std::lower_bound(found.begin(), found.end(), path, below);
    return m_starts[index] + (place - found.begin());
}

void SortedPaths::removeAt(qsizetype row)
{
    Q_ASSERT(row >= 0 && row < m_size);
    const auto [index, place] = locate(row);
    Run &run = m_runs[index];
    run.erase(run.begin() + qsizetype(place));
    --m_size;
    m_startsValid = false;
    // No run is ever left empty: runFor() looks at each run's last entry.
    // The names stay, for entries made and not yet inserted.
    if (run.empty())
        m_runs.erase(m_runs.begin() + qsizetype(index));
}

void SortedPaths::clear()
{
    m_runs.clear();
    m_starts.clear();
    m_folders.clear();
    m_folderAt.clear();
    m_names.clear();
    m_names.shrink_to_fit();
    m_size = 0;
    // No runs and no starts agree, so there is nothing to rebuild.
    m_startsValid = true;
}

} // namespace purgely
