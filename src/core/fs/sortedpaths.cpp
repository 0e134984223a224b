/*
 * Keeps paths in compareNames() order, duplicates included, and serves them by row number. The
 * entries are split over a list of sorted runs, so that a single insert or removal shifts the
 * entries of one run rather than all of them. Inserts and removals make the cached starting rows
 * of the runs stale, and the next lookup rebuilds them. Lookups are const yet may write that
 * cache, so threads sharing an object need a lock for reads too.
 */
#include "core/fs/sortedpaths.h"
#include "core/fs/nativepath.h"

#include <algorithm>

namespace purgely {

namespace {

bool pathLess(const QByteArray &a, const QByteArray &b)
{
    return nameLess(a, b);
}

} // namespace

// Gives the first run whose last entry is not less than the path, or the last run when the path is
// greater than everything held. There must be at least one run, or the index would wrap around.
std::size_t SortedPaths::runFor(const QByteArray &path) const
{
    const auto run = std::lower_bound(m_runs.begin(), m_runs.end(), path,
                                      [](const Run &candidate, const QByteArray &value) {
                                          return pathLess(candidate.back(), value);
                                      });
    return run == m_runs.end() ? m_runs.size() - 1 : std::size_t(run - m_runs.begin());
}

void SortedPaths::insert(QByteArray path)
{
    ++m_size;
    m_startsValid = false;
    if (m_runs.empty()) {
        m_runs.emplace_back().reserve(2 * kRunSize);
        m_runs.back().push_back(std::move(path));
        return;
    }
    const std::size_t index = runFor(path);
    Run &run = m_runs[index];
    run.insert(std::upper_bound(run.begin(), run.end(), path, pathLess), std::move(path));
    if (run.size() >= 2 * kRunSize) {
        // The run keeps its first kRunSize entries and the rest move to a new run right behind it.
        // The reference to the run must not be used after the insert into m_runs, which may move
        // the runs.
        Run upper(std::make_move_iterator(run.begin() + kRunSize),
                  std::make_move_iterator(run.end()));
        run.resize(kRunSize);
        upper.reserve(2 * kRunSize);
        m_runs.insert(m_runs.begin() + index + 1, std::move(upper));
    }
}

// The paths must already be in pathLess() order: both the search for each run's share and the
// merge rely on it. Runs that get no new entries are moved over whole.
void SortedPaths::insertSorted(std::vector<QByteArray> paths)
{
    if (paths.empty())
        return;
    m_size += qsizetype(paths.size());
    m_startsValid = false;
    if (m_runs.empty())
        m_runs.emplace_back();
    std::vector<Run> runs;
    runs.reserve(m_runs.size() + paths.size() / kRunSize + 1);
    auto next = paths.begin();
    for (std::size_t index = 0; index < m_runs.size(); ++index) {
        Run &run = m_runs[index];
        // Those that belong in this run: not greater than its last entry, or
        // all that are left for the last run.
        const auto end = index + 1 == m_runs.size()
                             ? paths.end()
                             : std::upper_bound(next, paths.end(), run.back(), pathLess);
        if (next == end) {
            runs.push_back(std::move(run));
            continue;
        }
        Run merged;
        merged.reserve(run.size() + std::size_t(end - next));
        std::merge(std::make_move_iterator(run.begin()), std::make_move_iterator(run.end()),
                   std::make_move_iterator(next), std::make_move_iterator(end),
                   std::back_inserter(merged), pathLess);
        next = end;
        // Cut back into runs of the usual size.
        for (std::size_t from = 0; from < merged.size(); from += kRunSize) {
            const std::size_t to = std::min(merged.size(), from + kRunSize);
            Run piece(std::make_move_iterator(merged.begin() + qsizetype(from)),
                      std::make_move_iterator(merged.begin() + qsizetype(to)));
            piece.reserve(2 * kRunSize);
            runs.push_back(std::move(piece));
        }
    }
    m_runs = std::move(runs);
}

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

// Runs of 3, 2 and 4 entries start at rows 0, 3 and 5. For row 4 the first start beyond it is 5,
// so the run is the one before, index 1, and the place is 4 - 3 = 1.
std::pair<std::size_t, std::size_t> SortedPaths::locate(qsizetype row) const
{
    updateStarts();
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), row);
    const std::size_t run = std::size_t(after - m_starts.begin()) - 1;
    return {run, std::size_t(row - m_starts[run])};
}

// The reference points into a run, so it must not be kept across a change.
const QByteArray &SortedPaths::at(qsizetype row) const
{
    Q_ASSERT(row >= 0 && row < m_size);
    const auto [run, place] = locate(row);
    return m_runs[run][place];
}

// A path greater than every entry gives m_size, the row one past the last.
qsizetype SortedPaths::lowerBound(const QByteArray &path) const
{
    if (m_runs.empty())
        return 0;
    updateStarts();
    const std::size_t index = runFor(path);
    const Run &run = m_runs[index];
    const auto place = std::lower_bound(run.begin(), run.end(), path, pathLess);
    return m_starts[index] + (place - run.begin());
}

void SortedPaths::removeAt(qsizetype row)
{
    Q_ASSERT(row >= 0 && row < m_size);
    const auto [index, place] = locate(row);
    Run &run = m_runs[index];
    run.erase(run.begin() + qsizetype(place));
    --m_size;
    m_startsValid = false;
    if (m_size == 0)
        clear(); // no run is ever left empty: runFor() looks at each run's last entry
    else if (run.empty())
        m_runs.erase(m_runs.begin() + qsizetype(index));
}

void SortedPaths::clear()
{
    m_runs.clear();
    m_starts.clear();
    m_size = 0;
    m_startsValid = true;
}

} // namespace purgely
