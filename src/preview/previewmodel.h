#pragma once

#include "preview/chunkedlist.h"
#include "preview/previewparser.h"

#include "core/failure.h"

#include <QAbstractTableModel>
#include <QHash>

#include <optional>
#include <vector>

class QThread;

namespace purgely {

class KeepList;

// The entries of one preview, in path order (a folder, then what lies below
// it), each with a tick: ticked will be removed. The rows hold only the
// paths and sizes; their text is made when a row is drawn.
//
// Entries come in far faster than a screen can show them: they wait in add()
// until publish() sorts them into the rows in one change.
//
// Unticking a row puts its path on the keep list, ticking it takes it off
// again. The row shows its new tick at once; the list changes on a thread
// of its own, in the order the ticks were given, since taking a path off a
// long list rewrites the whole file. A change that does not reach the disk
// puts the tick back and says why. What is below a kept path stays too (shown unticked, and ticked
// again only through the kept folder), and a folder with something kept below
// it cannot be emptied, so it stays as well (shown half ticked; ticking it
// takes everything below it off the keep list).
class PreviewModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        PathColumn,
        SizeColumn,
        ColumnCount
    };

    struct Totals
    {
        qsizetype removed = 0;
        qint64 removedBytes = 0;
        qsizetype kept = 0;
        qint64 keptBytes = 0;
    };

    PreviewModel(KeepList &keepList, QObject *parent = nullptr);
    ~PreviewModel() override;

    // Waits until every change of the keep list asked for so far is on the
    // disk, or failed; the keep list must outlive them.
    void finishKeepChanges();
    // Reads a long keep list ahead, away from the window's thread, so that
    // the first untick is as quick as those after it.
    void prepareKeepList();
    bool keepChangesPending() const { return m_changesUnderWay > 0; }

    void add(std::vector<PreviewEntry> entries);
    bool hasPending() const { return !m_pending.empty(); }
    // Sorts up to limit of the waiting entries into the rows; rows that are
    // selected or current stay with their entries.
    void publish(std::size_t limit = std::size_t(-1));
    void clear();

    const Totals &totals() const { return m_totals; }
    QByteArray pathAt(int row) const { return m_rows.at(std::size_t(row)).entry.path; }
    bool willRemove(int row) const { return m_rows.at(std::size_t(row)).fate == Fate::Removed; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

signals:
    void totalsChanged();
    // A change of the keep list did not reach the disk; the tick is as it was.
    void keepFailed(const QString &why);
    // Every change of the keep list asked for is on the disk, or failed.
    void keepChangesSettled();

private:
    enum class Fate : unsigned char
    {
        Removed,
        Kept,    // its own path is on the keep list
        Covered, // a folder above it is kept
        Held     // something below it stays, so the folder cannot go
    };
    struct Row
    {
        PreviewEntry entry;
        Fate fate = Fate::Removed;
    };

    // A sum of sizes that cannot wrap; shown, it stops at the largest size.
    class SizeSum
    {
    public:
        void add(qint64 size);
        void subtract(qint64 size);
        qint64 clamped() const;

    private:
        quint64 m_low = 0;
        quint64 m_high = 0;
    };
    struct Sums
    {
        qsizetype removed = 0;
        SizeSum removedBytes;
        qsizetype kept = 0;
        SizeSum keptBytes;
        void count(const Row &row, int sign);
    };

    static bool rowLess(const Row &a, const Row &b);
    // Puts rows that are runs in path order, one after another, in path
    // order; of equal paths, the one that came first stays first.
    static void mergeRuns(std::vector<Row> &rows);
    // Works out every row's fate and the totals from the rows' own keeps.
    void settleFates();
    // The same for the rows from first on (to end), after rows were merged
    // in there:
    // the rows before it keep their fates, but for the folders above row
    // first, which may now hold something kept. Returns the first row
    // whose fate may have changed.
    // With outermost, no listed folder lies above row first.
    std::size_t settleFatesFrom(std::size_t first, std::size_t end = std::size_t(-1),
                                bool outermost = false);
    // The same for the rows a tick of row may change, with the totals.
    void settleAround(std::size_t row);
    // The rows before first whose paths are folders above row first's, the
    // outermost first.
    std::vector<std::size_t> foldersAbove(std::size_t first) const;
    // Merges the rows from first on, new and in order, into those before
    // it; no new row goes before from. Returns where they went, in order.
    std::vector<std::size_t> mergeNewRows(std::size_t from, std::size_t first);
    // The first of the rows from begin to end whose path comes after path;
    // the first whose path does not come before it.
    std::size_t rowAfter(const QByteArray &path, std::size_t begin, std::size_t end) const;
    std::size_t rowAtOrAfter(const QByteArray &path, std::size_t begin, std::size_t end) const;
    // Sets the fates the new rows at these places may change, with the sums.
    void settleLanded(const std::vector<std::size_t> &landed);
    // Sets the rows' fates anew and tells the view and the totals.
    void refresh();
    void showSums();
    bool keepRow(std::size_t row);
    bool releaseRow(std::size_t row);

    struct KeepChange
    {
        QList<QByteArray> paths;
        bool keep = false;
    };
    // Makes the change on the keep list's thread, after those under way.
    void startKeepChange(const KeepChange &change);
    void startKeepThread();
    void endKeepChange(const KeepChange &change, const Failure &failure);
    bool isBeingSaved(const Row &row) const;
    // The row of a path, if the list shows it.
    std::optional<std::size_t> rowOf(const QByteArray &path) const;
    // The rows below a row's path: those right after it, in path order.
    std::size_t endOfSubtree(std::size_t row) const;

    KeepList &m_keepList;
    QThread *m_keepThread = nullptr;
    QObject *m_keepWorker = nullptr; // lives on m_keepThread
    int m_changesUnderWay = 0;
    // The paths whose changes are not on the disk yet, each with the number
    // of its changes under way.
    QHash<QByteArray, int> m_unsaved;
    // Both grow by chunks: a long listing never copies the rows or the
    // entries waiting into a larger block at once, which would hold the
    // window for as long as the list is long. The chunks the entries
    // waiting leave go on to hold rows.
    ChunkedList<Row> m_rows;
    ChunkedList<Row> m_pending;
    Sums m_sums;
    Totals m_totals;
};

// Path order: byte by byte, with the separator before every other byte, so
// that what lies below a folder comes right after it.
bool pathLess(const QByteArray &a, const QByteArray &b);

} // namespace purgely
