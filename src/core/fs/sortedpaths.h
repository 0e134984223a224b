#pragma once

#include <QByteArray>

#include <vector>

namespace purgely {

// Paths kept in compareNames() order, for a list that grows to a million
// entries one insert at a time. The entries lie in short sorted runs, so an
// insert moves at most one run and never the whole list; nothing is ever
// sorted again.
class SortedPaths
{
public:
    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }

    const QByteArray &at(qsizetype row) const;
    // The row of the first entry not less than the path.
    qsizetype lowerBound(const QByteArray &path) const;

    void insert(QByteArray path);
    // Inserts paths given in order, each run they fall into merged once:
    // far cheaper than one insert() each when they are many.
    void insertSorted(std::vector<QByteArray> paths);
    void removeAt(qsizetype row);
    void clear();

private:
    using Run = std::vector<QByteArray>;
    // The run a new path belongs in: the first whose last entry is not less.
    std::size_t runFor(const QByteArray &path) const;
    // The run and place of a row.
    std::pair<std::size_t, std::size_t> locate(qsizetype row) const;
    void updateStarts() const;

    static constexpr std::size_t kRunSize = 512;

    std::vector<Run> m_runs;
    qsizetype m_size = 0;
    // The row of each run's first entry; brought up to date when asked.
    mutable std::vector<qsizetype> m_starts;
    mutable bool m_startsValid = true;
};

} // namespace purgely
