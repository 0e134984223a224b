#pragma once

#include "core/fs/folderlisting.h"
#include "widgets/lazylistview.h"

#include <memory>

class QStandardItemModel;

namespace purgely {

// The folder list: the current folder, the chain of folders above it up to
// the top of its file system, and its subfolders (see FolderListing for what
// counts as one) in a stable order without regard to case, each a full path.
// One entry may be highlighted by a click; double-click or Enter on an entry
// raises entryOpened(), and whoever handles it decides whether to open it.
//
// Entries are numbered as the list shows them: -1 is the current folder, -2
// its parent and so on up; 0 to subfolderCount() - 1 are the subfolders.
//
// Setting the current folder reads it through the shared cache and raises
// currentFolderChanged() before it returns, so that a file list pointed at it
// from that signal is always in step; a folder read again under the same path
// raises listingChanged() alone. Paths are exact bytes (nativepath.h).
class FolderList : public LazyListView
{
    Q_OBJECT
public:
    explicit FolderList(FolderCache &cache, QWidget *parent = nullptr);

    QByteArray currentFolder() const;
    // The current folder's read, to hand to a file list.
    std::shared_ptr<const FolderListing> listing() const { return m_listing; }

    // Makes a folder the current one. Setting the folder that is already
    // current looks at it again and shows it as it is now. False, with the
    // reason, when the folder cannot be shown; the list then stays as it was.
    bool setCurrentFolder(const QByteArray &path, Failure *failure = nullptr);
    // Shows a folder that someone else has read, as a search does on its way.
    void showListing(std::shared_ptr<const FolderListing> listing);
    // Shows the drive mounted there: the current folder stays when it lies on
    // that drive, else the drive's top folder becomes current. False, with
    // the reason, when the drive cannot be opened (it is not ready).
    bool showDrive(const QString &mountPoint, Failure *failure = nullptr);

    int subfolderCount() const;
    // Subfolder k as a full path; empty when there is no such entry.
    QByteArray subfolder(int index) const;

    int highlightedIndex() const { return m_highlighted; }
    void setHighlightedIndex(int index);
    // The highlighted entry's full path; the current folder when nothing
    // else is highlighted.
    QByteArray highlightedEntry() const;

signals:
    void currentFolderChanged();
    // The current folder's read was replaced; also after currentFolderChanged().
    void listingChanged();
    void entryOpened();

protected:
    void fillView() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The current folder and the folders above it, top first.
    QList<QByteArray> chain() const;
    void replaceListing(std::shared_ptr<const FolderListing> listing);
    void highlightRow(const QModelIndex &index);

    FolderCache &m_cache;
    std::shared_ptr<const FolderListing> m_listing;
    int m_highlighted = -1;
    QStandardItemModel *m_model = nullptr;
    int m_chainRows = 0; // rows of the chain in the shown model
};

} // namespace purgely
