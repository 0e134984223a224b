#include "preview/previewmodel.h"

#include "core/fs/nativepath.h"
#include "core/keeplist.h"

#include <QLocale>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <limits>
#include <numeric>

namespace purgely {

namespace {

// True when path lies below folder.
bool isBelow(const QByteArray &path, const QByteArray &folder)
{
    return path.size() > folder.size() && path[folder.size()] == '/' && path.startsWith(folder);
}

int rank(char c)
{
    return c == '/' ? -1 : int(static_cast<unsigned char>(c));
}

// The first row from begin to end for which before does not hold, where it
// holds for the rows before that one and for none after.
template <typename Before>
std::size_t firstRowNot(std::size_t begin, std::size_t end, const Before &before)
{
    while (begin < end) {
        const std::size_t middle = begin + (end - begin) / 2;
        if (before(middle))
            begin = middle + 1;
        else
            end = middle;
    }
    return begin;
}

} // namespace

bool pathLess(const QByteArray &a, const QByteArray &b)
{
    // Paths of one listing share long beginnings: skip them a word at a time.
    const qsizetype common = std::min(a.size(), b.size());
    qsizetype at = 0;
    for (; at + 8 <= common; at += 8) {
        quint64 wordA = 0;
        quint64 wordB = 0;
        std::memcpy(&wordA, a.constData() + at, 8);
        std::memcpy(&wordB, b.constData() + at, 8);
        if (wordA != wordB)
            break;
    }
    for (; at < common; ++at) {
        if (a[at] != b[at])
            return rank(a[at]) < rank(b[at]);
    }
    return a.size() < b.size();
}

PreviewModel::PreviewModel(KeepList &keepList, QObject *parent)
    : QAbstractTableModel(parent), m_keepList(keepList)
{
}

PreviewModel::~PreviewModel()
{
    finishKeepChanges();
}

void PreviewModel::finishKeepChanges()
{
    if (!m_keepThread)
        return;
    // Behind every change asked for: the thread ends once they are made.
    QMetaObject::invokeMethod(
        m_keepWorker, [] { QThread::currentThread()->quit(); }, Qt::QueuedConnection);
    m_keepThread->wait();
    delete m_keepThread;
    m_keepThread = nullptr;
    m_keepWorker = nullptr;
}

void PreviewModel::add(std::vector<PreviewEntry> entries)
{
    std::vector<Row> rows;
    rows.reserve(entries.size());
    // Held until settled: a row held up is not in the sums.
    for (PreviewEntry &entry : entries)
        rows.push_back({std::move(entry), Fate::Held});
    // Sorted as they come, a few at a time: a batch is then made of runs in
    // path order, which take less to merge than the batch takes to sort.
    std::stable_sort(rows.begin(), rows.end(), rowLess);
    m_pending.append(std::move(rows));
}

void PreviewModel::publish(std::size_t limit)
{
    if (m_pending.empty())
        return;
    // The batch comes off the front; what waits behind it stays where it is.
    std::vector<Row> batch = m_pending.takeFront(limit, m_rows);
    mergeRuns(batch);
    // Only the rows from the first new one's place on are merged: a walk
    // that lists in path order costs what its batches hold. One that does
    // not (folders in the order the disk gives them) moves the rows of the
    // chunks its batches land in.
    const std::size_t first = m_rows.size();
    const std::size_t from = rowAfter(batch.front().entry.path, 0, first);
    const std::size_t count = batch.size();
    beginInsertRows({}, int(first), int(first + count - 1));
    m_rows.append(std::move(batch));
    endInsertRows();
    std::vector<std::size_t> landed;
    if (from < first) {
        landed = mergeNewRows(from, first);
    } else {
        landed.resize(count);
        std::iota(landed.begin(), landed.end(), first);
    }
    settleLanded(landed);
    showSums();
}

bool PreviewModel::rowLess(const Row &a, const Row &b)
{
    return pathLess(a.entry.path, b.entry.path);
}

void PreviewModel::mergeRuns(std::vector<Row> &rows)
{
    // Neighbouring runs are merged, the first's rows before the second's
    // equal ones, until one is left: as std::stable_sort would order them.
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rowLess(rows[i], rows[i - 1]))
            starts.push_back(i);
    }
    starts.push_back(rows.size());
    std::vector<Row> merged(starts.size() > 2 ? rows.size() : 0);
    while (starts.size() > 2) {
        std::vector<std::size_t> mergedStarts{0};
        const auto at = [](std::vector<Row> &in, std::size_t i) {
            return std::make_move_iterator(in.begin() + qsizetype(i));
        };
        std::size_t run = 0;
        for (; run + 2 < starts.size(); run += 2) {
            std::merge(at(rows, starts[run]), at(rows, starts[run + 1]), at(rows, starts[run + 1]),
                       at(rows, starts[run + 2]), merged.begin() + qsizetype(starts[run]), rowLess);
            mergedStarts.push_back(starts[run + 2]);
        }
        if (run + 1 < starts.size()) {
            // An odd run out waits for the next round.
            std::move(rows.begin() + qsizetype(starts[run]), rows.end(),
                      merged.begin() + qsizetype(starts[run]));
            mergedStarts.push_back(starts.back());
        }
        rows.swap(merged);
        starts = std::move(mergedStarts);
    }
}

void PreviewModel::settleLanded(const std::vector<std::size_t> &landed)
{
    // New rows change the fates below the outermost listed folder above
    // them, and no others: each such folder's rows are settled once. Where
    // too many new rows stand apart to look their folders up, the rest of
    // the list is settled in one walk.
    constexpr int kMostLookups = 1024;
    int lookups = 0;
    std::size_t changedFirst = m_rows.size();
    std::size_t changedEnd = 0;
    std::size_t settledTo = 0;
    for (const std::size_t row : landed) {
        if (row < settledTo)
            continue;
        std::size_t top = row;
        // A row right after a settled folder's rows has no listed folder
        // above it: one would hold that folder too.
        if (row != settledTo) {
            if (++lookups > kMostLookups) {
                for (std::size_t i = row; i < m_rows.size(); ++i)
                    m_sums.count(m_rows[i], -1);
                changedFirst = std::min(changedFirst, settleFatesFrom(row));
                changedEnd = m_rows.size();
                break;
            }
            if (const std::vector<std::size_t> above = foldersAbove(row); !above.empty())
                top = above.front();
        }
        settledTo = endOfSubtree(top);
        for (std::size_t i = top; i < settledTo; ++i)
            m_sums.count(m_rows[i], -1);
        settleFatesFrom(top, settledTo, true);
        changedFirst = std::min(changedFirst, top);
        changedEnd = std::max(changedEnd, settledTo);
    }
    if (changedFirst < changedEnd)
        emit dataChanged(index(int(changedFirst), PathColumn),
                         index(int(changedEnd) - 1, PathColumn),
                         {Qt::CheckStateRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
}

std::vector<std::size_t> PreviewModel::mergeNewRows(std::size_t from, std::size_t first)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Where the rows the view holds on to go: an old row moves down by the
    // new rows before it, a new row lands behind the old rows up to it.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex &index : before) {
        const std::size_t row = std::size_t(index.row());
        const QByteArray &path = m_rows[row].entry.path;
        std::size_t to = row;
        if (row >= first)
            to = from + (row - first) + (rowAfter(path, from, first) - from);
        else if (row >= from)
            to = row + (rowAtOrAfter(path, first, m_rows.size()) - first);
        after.append(this->index(int(to), index.column()));
    }
    // An old row equal to a new one stays before it.
    std::vector<std::size_t> landed = m_rows.mergeTail(first, rowLess);
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return landed;
}

std::size_t PreviewModel::rowAfter(const QByteArray &path, std::size_t begin, std::size_t end) const
{
    return firstRowNot(begin, end,
                       [&](std::size_t row) { return !pathLess(path, m_rows[row].entry.path); });
}

std::size_t PreviewModel::rowAtOrAfter(const QByteArray &path, std::size_t begin,
                                       std::size_t end) const
{
    return firstRowNot(begin, end,
                       [&](std::size_t row) { return pathLess(m_rows[row].entry.path, path); });
}

void PreviewModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_pending.clear();
    m_sums = {};
    m_totals = {};
    endResetModel();
    emit totalsChanged();
}

void PreviewModel::SizeSum::add(qint64 size)
{
    // Sizes are never negative: the parser takes digits only.
    const auto bytes = quint64(size);
    m_low += bytes;
    if (m_low < bytes)
        ++m_high;
}

void PreviewModel::SizeSum::subtract(qint64 size)
{
    const auto bytes = quint64(size);
    if (m_low < bytes)
        --m_high;
    m_low -= bytes;
}

qint64 PreviewModel::SizeSum::clamped() const
{
    // A script's sizes are its own: two of the largest must not wrap round
    // to a negative total, so the total shown stops at the largest there is.
    constexpr auto largest = quint64(std::numeric_limits<qint64>::max());
    return m_high != 0 || m_low > largest ? qint64(largest) : qint64(m_low);
}

void PreviewModel::Sums::count(const Row &row, int sign)
{
    if (row.fate == Fate::Held)
        return;
    const bool removedRow = row.fate == Fate::Removed;
    (removedRow ? removed : kept) += sign;
    SizeSum &bytes = removedRow ? removedBytes : keptBytes;
    if (sign > 0)
        bytes.add(row.entry.size);
    else
        bytes.subtract(row.entry.size);
}

void PreviewModel::settleFates()
{
    m_sums = {};
    settleFatesFrom(0);
}

std::vector<std::size_t> PreviewModel::foldersAbove(std::size_t first) const
{
    std::vector<std::size_t> above;
    if (first == 0 || first >= m_rows.size())
        return above;
    const QByteArray &path = m_rows[first].entry.path;
    for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1)) {
        const QByteArray folder = path.left(slash);
        if (const std::size_t at = rowAtOrAfter(folder, 0, first);
            at != first && m_rows[at].entry.path == folder)
            above.push_back(at);
    }
    return above;
}

std::size_t PreviewModel::settleFatesFrom(std::size_t first, std::size_t end, bool outermost)
{
    end = std::min(end, m_rows.size());
    // One walk in path order with the folders above the present row on a
    // stack; a folder learns whether anything below it stays when it leaves.
    // The walk starts at first with the folders above it that lie before it:
    // every row from first on that has a folder before first above it has
    // it above row first as well. Those folders keep being kept or covered;
    // one that was to be removed now stays when something kept came below it.
    std::size_t changed = first;
    std::vector<std::size_t> above = outermost ? std::vector<std::size_t>() : foldersAbove(first);
    std::vector<bool> somethingStays(above.size(), false);
    auto leave = [&]() {
        const std::size_t row = above.back();
        const bool stays = somethingStays.back();
        above.pop_back();
        somethingStays.pop_back();
        Row &done = m_rows[row];
        if (done.fate == Fate::Removed && stays) {
            if (row < first) {
                m_sums.count(done, -1);
                changed = std::min(changed, row);
            }
            done.fate = Fate::Held;
        }
        if (done.fate != Fate::Removed && !somethingStays.empty())
            somethingStays.back() = true;
    };
    for (std::size_t i = first; i < end; ++i) {
        Row &row = m_rows[i];
        while (!above.empty() && !isBelow(row.entry.path, m_rows[above.back()].entry.path))
            leave();
        const bool covered = !above.empty() && (m_rows[above.back()].fate == Fate::Kept ||
                                                m_rows[above.back()].fate == Fate::Covered);
        row.fate = row.entry.kept ? Fate::Kept : covered ? Fate::Covered : Fate::Removed;
        above.push_back(i);
        somethingStays.push_back(false);
    }
    while (!above.empty())
        leave();
    for (std::size_t i = first; i < end; ++i)
        m_sums.count(m_rows[i], +1);
    return changed;
}

void PreviewModel::settleAround(std::size_t row)
{
    // A tick changes the fates below the outermost listed folder above the
    // row, and no others: a tick on a long list costs what that folder holds.
    const std::vector<std::size_t> above = foldersAbove(row);
    const std::size_t first = above.empty() ? row : above.front();
    const std::size_t end = endOfSubtree(first);
    for (std::size_t i = first; i < end; ++i)
        m_sums.count(m_rows[i], -1);
    settleFatesFrom(first, end, true);
    emit dataChanged(index(int(first), PathColumn), index(int(end) - 1, PathColumn),
                     {Qt::CheckStateRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
    showSums();
}

void PreviewModel::showSums()
{
    m_totals.removed = m_sums.removed;
    m_totals.removedBytes = m_sums.removedBytes.clamped();
    m_totals.kept = m_sums.kept;
    m_totals.keptBytes = m_sums.keptBytes.clamped();
    emit totalsChanged();
}

void PreviewModel::refresh()
{
    settleFates();
    if (!m_rows.empty())
        emit dataChanged(index(0, PathColumn), index(rowCount() - 1, PathColumn),
                         {Qt::CheckStateRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
    showSums();
}

int PreviewModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int PreviewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PreviewModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Row &row = m_rows.at(std::size_t(index.row()));
    if (index.column() == SizeColumn) {
        if (role == Qt::DisplayRole)
            return QLocale().formattedDataSize(row.entry.size);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return displayPath(row.entry.path);
    case Qt::CheckStateRole:
        return row.fate == Fate::Removed ? Qt::Checked
               : row.fate == Fate::Held  ? Qt::PartiallyChecked
                                         : Qt::Unchecked;
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        QString fate;
        switch (row.fate) {
        case Fate::Removed:
            fate = tr("Will be removed");
            break;
        case Fate::Kept:
            fate = tr("Kept: on the keep list");
            break;
        case Fate::Covered:
            fate = tr("Kept with a folder above it");
            break;
        case Fate::Held:
            fate = tr("Stays: something below it is kept");
            break;
        }
        if (isBeingSaved(row))
            fate += QLatin1Char(' ') + tr("(the keep list is being saved)");
        return fate;
    }
    default:
        break;
    }
    return {};
}

QVariant PreviewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == PathColumn ? tr("Path") : tr("Size");
}

Qt::ItemFlags PreviewModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // A row kept with its folder is ticked again through the folder.
    if (index.column() == PathColumn && m_rows.at(std::size_t(index.row())).fate != Fate::Covered)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

bool PreviewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != PathColumn || role != Qt::CheckStateRole)
        return false;
    const std::size_t row = std::size_t(index.row());
    const Fate fate = m_rows.at(row).fate;
    const bool tick = value.value<Qt::CheckState>() == Qt::Checked;
    bool changed = false;
    if (!tick && (fate == Fate::Removed || fate == Fate::Held))
        changed = keepRow(row);
    else if (tick && (fate == Fate::Kept || fate == Fate::Held))
        changed = releaseRow(row);
    if (changed)
        settleAround(row);
    return changed;
}

bool PreviewModel::keepRow(std::size_t row)
{
    const QByteArray &path = m_rows[row].entry.path;
    if (const Failure why = KeepList::whyNotKeepable(path); why.failed()) {
        emit keepFailed(why.reason());
        return false;
    }
    if (m_changesUnderWay > 0) {
        // After the changes under way, or it would undo what they do.
        startKeepChange({{path}, true});
    } else if (const Failure failure = m_keepList.keep(path); failure.failed()) {
        // A keep appends a line: quick enough to make at once.
        emit keepFailed(failure.reason());
        return false;
    }
    m_rows[row].entry.kept = true;
    return true;
}

bool PreviewModel::releaseRow(std::size_t row)
{
    // A kept row lets go of its own path; a folder that stays for what is
    // below it lets go of everything kept below it.
    QList<QByteArray> paths;
    const std::size_t end = m_rows[row].fate == Fate::Held ? endOfSubtree(row) : row + 1;
    for (std::size_t i = row; i < end; ++i) {
        if (m_rows[i].entry.kept)
            paths.append(m_rows[i].entry.path);
    }
    if (paths.isEmpty())
        return false;
    // Taking a path off rewrites the whole list: on the list's thread.
    startKeepChange({paths, false});
    for (std::size_t i = row; i < end; ++i)
        m_rows[i].entry.kept = false;
    return true;
}

void PreviewModel::startKeepThread()
{
    if (m_keepThread)
        return;
    m_keepThread = new QThread;
    m_keepWorker = new QObject;
    m_keepWorker->moveToThread(m_keepThread);
    connect(m_keepThread, &QThread::finished, m_keepWorker, &QObject::deleteLater);
    m_keepThread->start();
}

void PreviewModel::prepareKeepList()
{
    startKeepThread();
    // Counted as a change, so that an untick meanwhile waits behind it
    // instead of reading the list on the window's thread.
    ++m_changesUnderWay;
    KeepList *list = &m_keepList;
    QMetaObject::invokeMethod(
        m_keepWorker,
        [this, list] {
            list->prepare();
            QMetaObject::invokeMethod(
                this, [this] { endKeepChange({}, {}); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void PreviewModel::startKeepChange(const KeepChange &change)
{
    startKeepThread();
    ++m_changesUnderWay;
    for (const QByteArray &path : change.paths)
        ++m_unsaved[path];
    KeepList *list = &m_keepList;
    QMetaObject::invokeMethod(
        m_keepWorker,
        [this, list, change] {
            const Failure failure =
                change.keep ? list->keep(change.paths.constFirst()) : list->release(change.paths);
            QMetaObject::invokeMethod(
                this, [this, change, failure] { endKeepChange(change, failure); },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void PreviewModel::endKeepChange(const KeepChange &change, const Failure &failure)
{
    --m_changesUnderWay;
    for (const QByteArray &path : change.paths) {
        if (--m_unsaved[path] == 0)
            m_unsaved.remove(path);
    }
    if (failure.failed()) {
        // Back to what the list holds, unless a later change of the same
        // path is under way: that one decides.
        for (const QByteArray &path : change.paths) {
            if (const std::optional<std::size_t> row = rowOf(path);
                row && !m_unsaved.contains(path))
                m_rows[*row].entry.kept = !change.keep;
        }
        refresh();
        emit keepFailed(failure.reason());
    } else if (!m_rows.empty()) {
        emit dataChanged(index(0, PathColumn), index(rowCount() - 1, PathColumn),
                         {Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
    }
    if (m_changesUnderWay == 0)
        emit keepChangesSettled();
}

bool PreviewModel::isBeingSaved(const Row &row) const
{
    return !m_unsaved.isEmpty() && m_unsaved.contains(row.entry.path);
}

std::optional<std::size_t> PreviewModel::rowOf(const QByteArray &path) const
{
    const std::size_t at = rowAtOrAfter(path, 0, m_rows.size());
    if (at == m_rows.size() || m_rows[at].entry.path != path)
        return std::nullopt;
    return at;
}

std::size_t PreviewModel::endOfSubtree(std::size_t row) const
{
    std::size_t end = row + 1;
    while (end < m_rows.size() && isBelow(m_rows[end].entry.path, m_rows[row].entry.path))
        ++end;
    return end;
}

} // namespace purgely
