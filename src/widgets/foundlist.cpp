#include "widgets/foundlist.h"

#include "core/fs/nativepath.h"
#include "core/fs/sortedpaths.h"

#include <QAbstractListModel>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace purgely {

namespace {

// About one frame of a 30 Hz screen.
constexpr int kFrameMs = 33;
// A batch may take at most this share of the time between batches.
constexpr int kCostShare = 5;
// A batch sorts in new entries for at most this long; the rest wait for the
// next, so that the window never stops answering for long.
constexpr qint64 kBatchNs = 15'000'000;

} // namespace

// The entries the view knows, and those added since, which it does not yet.
class FoundListModel : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : int(m_entries.size());
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return displayPath(m_entries.at(index.row()));
    }

    qsizetype total() const { return m_entries.size() + qsizetype(m_pending.size()); }
    bool hasPending() const { return !m_pending.empty(); }
    void add(const QByteArray &path, const SortedPaths::Identity &identity)
    {
        m_pending.push_back(m_entries.make(path, identity));
    }
    QByteArray pathAt(int row) const { return m_entries.at(row); }
    SortedPaths::Identity identityAt(int row) const { return m_entries.identityAt(row); }

    // Sorts the new entries into the list in one change of the view's rows,
    // for at most budgetNs (0: all of them). The rows of selected and current
    // entries follow their entries.
    void publish(qint64 budgetNs)
    {
        if (m_pending.empty())
            return;
        QElapsedTimer clock;
        clock.start();
        emit layoutAboutToBeChanged();
        const QModelIndexList before = persistentIndexList();
        std::vector<SortedPaths::Entry> anchors;
        for (const QModelIndex &index : before)
            anchors.push_back(m_entries.entryAt(index.row()));
        // A batch as large as was sorted in within the budget last time, or
        // all of them.
        const std::size_t taken =
            budgetNs > 0 ? std::min(m_pending.size(), m_batchSize) : m_pending.size();
        std::vector<SortedPaths::Entry> batch(m_pending.begin(),
                                              m_pending.begin() + std::ptrdiff_t(taken));
        m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(taken));
        m_entries.sort(batch);
        m_entries.insertSorted(std::move(batch));
        if (budgetNs > 0) {
            const qint64 spent = std::max<qint64>(clock.nsecsElapsed(), 1);
            m_batchSize = std::clamp<std::size_t>(
                std::size_t(double(taken) * double(budgetNs) / double(spent)), 1024, 64 * 1024);
        }
        QModelIndexList after;
        for (const SortedPaths::Entry &anchor : anchors)
            after.append(index(int(m_entries.lowerBound(anchor)), 0));
        changePersistentIndexList(before, after);
        emit layoutChanged();
    }

    void removeAt(int row)
    {
        beginRemoveRows({}, row, row);
        m_entries.removeAt(row);
        endRemoveRows();
    }

    void clear()
    {
        beginResetModel();
        m_entries.clear();
        m_pending.clear();
        endResetModel();
    }

private:
    SortedPaths m_entries;
    std::vector<SortedPaths::Entry> m_pending; // kept in m_entries, not yet in its order
    std::size_t m_batchSize = 16 * 1024;       // sorted in within a budget, as last measured
};

FoundList::FoundList(int capacity, QWidget *parent)
    : QListView(parent), m_model(new FoundListModel(this)), m_capacity(capacity)
{
    setModel(m_model);
    setUniformItemSizes(true);
    // The view lays out every row again whenever rows come, which takes
    // some 50 ms for a million: it does so in parts, one at each turn of
    // the event loop, so that the window answers between them.
    setLayoutMode(QListView::Batched);
    setBatchSize(64 * 1024);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    m_batchTimer.setSingleShot(true);
    connect(&m_batchTimer, &QTimer::timeout, this, [this] { showEntries(kBatchNs); });
}

FoundList::~FoundList() = default;

bool FoundList::addEntry(const QByteArray &path, const FolderId &folder, quint64 inode)
{
    if (m_model->total() >= m_capacity)
        return false;
    m_model->add(path, {folder, inode});
    if (!m_batchTimer.isActive()) {
        const qint64 costMs = m_batchCostNs / 1'000'000;
        m_batchTimer.start(int(std::max<qint64>(kFrameMs, kCostShare * costMs)));
    }
    return true;
}

void FoundList::showNewEntries()
{
    showEntries(0);
}

void FoundList::showSomeNewEntries()
{
    showEntries(kBatchNs);
}

bool FoundList::hasNewEntries() const
{
    return m_model->hasPending();
}

void FoundList::showEntries(qint64 budgetNs)
{
    m_batchTimer.stop();
    if (!m_model->hasPending())
        return;
    QElapsedTimer clock;
    clock.start();
    m_model->publish(budgetNs);
    // Laid out at once rather than at the view's next turn, so that the cost
    // of a batch is known in full and a list shown after a search is ready
    // to scroll (its first part: the rest follows at the next turns).
    if (isVisible())
        doItemsLayout();
    m_batchCostNs = clock.nsecsElapsed();
    if (m_model->hasPending())
        m_batchTimer.start(kFrameMs);
}

int FoundList::count() const
{
    return m_model->rowCount({});
}

QByteArray FoundList::pathAt(int index) const
{
    return index >= 0 && index < count() ? m_model->pathAt(index) : QByteArray();
}

FolderId FoundList::folderAt(int index) const
{
    return index >= 0 && index < count() ? m_model->identityAt(index).folder : FolderId();
}

quint64 FoundList::inodeAt(int index) const
{
    return index >= 0 && index < count() ? m_model->identityAt(index).inode : 0;
}

QString FoundList::textAt(int index) const
{
    return index >= 0 && index < count() ? displayPath(m_model->pathAt(index)) : QString();
}

void FoundList::removeAt(int index)
{
    if (index < 0 || index >= count())
        return;
    m_model->removeAt(index);
    // The view would select the next entry in its place; a second Delete
    // must not take a file that the user never picked.
    selectionModel()->clearSelection();
}

void FoundList::clear()
{
    m_batchTimer.stop();
    m_model->clear();
}

int FoundList::selectedIndex() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.constFirst().row();
}

void FoundList::setSelectedIndex(int index)
{
    if (index < 0 || index >= count()) {
        selectionModel()->clearSelection();
        return;
    }
    selectionModel()->setCurrentIndex(m_model->index(index, 0),
                                      QItemSelectionModel::ClearAndSelect);
}

QString FoundList::text() const
{
    return textAt(selectedIndex());
}

QByteArray FoundList::selectedPath() const
{
    return pathAt(selectedIndex());
}

} // namespace purgely
