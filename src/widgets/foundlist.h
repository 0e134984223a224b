#pragma once

#include "core/fs/folderlisting.h"

#include <QByteArray>
#include <QListView>
#include <QTimer>

namespace purgely {

class FoundListModel;

// The found list: full file names in ascending order of their text (see
// compareNames()), up to a fixed capacity, one of them selected or none.
// Paths are exact bytes (nativepath.h); the rows show their readable form.
//
// A search adds entries far faster than a screen can show them. The list
// learns of new entries in batches, at most about as often as the screen is
// drawn and less often when a batch costs more, so that drawing never holds a
// search back. Rows, the selection and the getters are those of the entries
// shown; showNewEntries() brings in the rest at once.
class FoundList : public QListView
{
    Q_OBJECT
public:
    static constexpr int kCapacity = 1'000'000;

    explicit FoundList(int capacity = kCapacity, QWidget *parent = nullptr);
    ~FoundList() override;

    int capacity() const { return m_capacity; }

    // Adds a file's path, with the identity of the folder it was found in
    // and its inode (0: not known), which Delete checks before it removes
    // anything; it takes its sorted place with the next batch. False when
    // the list is full, counting the entries not yet shown.
    bool addEntry(const QByteArray &path, const FolderId &folder, quint64 inode);
    // The entries shown.
    int count() const;
    QByteArray pathAt(int index) const;
    FolderId folderAt(int index) const;
    quint64 inodeAt(int index) const;
    QString textAt(int index) const;
    void removeAt(int index);
    void clear();

    // -1 when no entry is selected.
    int selectedIndex() const;
    void setSelectedIndex(int index);
    // The selected entry's text; empty when none is selected.
    QString text() const;
    QByteArray selectedPath() const;

    // Tells the view of the entries added since it last heard.
    void showNewEntries();
    // ... of as many as it takes in about a frame's time.
    void showSomeNewEntries();
    bool hasNewEntries() const;

private:
    // Sorts in new entries for at most that long; 0: all of them.
    void showEntries(qint64 budgetNs);

    FoundListModel *m_model = nullptr;
    int m_capacity;
    QTimer m_batchTimer;
    qint64 m_batchCostNs = 0; // of the last batch, the view's layout included
};

} // namespace purgely
