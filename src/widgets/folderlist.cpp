/*
 * Shows one shared folder read as the chain of folders above it followed by its subfolders. A new
 * read, loaded here or handed in, goes through replaceListing(), which swaps it in, resets the
 * highlight, refreshes the rows and only then signals, so handlers see the new state.
 * m_highlighted counts from the first subfolder, and m_chainRows turns it into a model row and
 * back. The getters work from the read, not the model, so they also hold while the view is hidden.
 */
#include "widgets/folderlist.h"

#include "core/fs/nativepath.h"

#include <QDir>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyle>

namespace purgely {

namespace {

QByteArray withoutTrailingSeparator(QByteArray path)
{
    // The size check keeps the root: "/usr//" becomes "/usr", but "/" stays "/".
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

QString indent(int depth)
{
    return QString(depth * 2, QLatin1Char(' '));
}

} // namespace

FolderList::FolderList(FolderCache &cache, QWidget *parent)
    : LazyListView(parent), m_cache(cache), m_model(new QStandardItemModel(this))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QAbstractItemView::doubleClicked, this, &FolderList::entryOpened);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FolderList::highlightRow);
    // If this read fails, the list starts with no folder and no entries. Its signals are raised
    // before a caller can connect, so the starting folder has to be asked for.
    setCurrentFolder(pathFromText(QDir::currentPath()));
}

QByteArray FolderList::currentFolder() const
{
    return m_listing ? m_listing->path : QByteArray();
}

bool FolderList::setCurrentFolder(const QByteArray &path, Failure *failure)
{
    auto listing = m_cache.listing(withoutTrailingSeparator(path), failure);
    if (!listing)
        return false;
    replaceListing(std::move(listing));
    return true;
}

void FolderList::showListing(std::shared_ptr<const FolderListing> listing)
{
    replaceListing(std::move(listing));
}

void FolderList::replaceListing(std::shared_ptr<const FolderListing> listing)
{
    if (listing == m_listing)
        return;
    // Worked out before m_listing is replaced; the first read counts as a move too.
    const bool moved = !m_listing || m_listing->path != listing->path;
    m_listing = std::move(listing);
    m_highlighted = -1; // a row of the old read may name another folder now
    markStale();
    if (moved)
        emit currentFolderChanged();
    emit listingChanged();
}

bool FolderList::showDrive(const QString &mountPoint, Failure *failure)
{
    const QByteArray top = pathFromText(mountPoint);
    FolderStamp drive;
    if (!nativefs::folderStamp(top, &drive, failure))
        return false;
    // Compared by device, not by path: with "/" asked for and a folder on a stick mounted below it
    // current, the devices differ and the list moves to "/".
    if (m_listing && m_listing->stamp.device == drive.device)
        return true;
    return setCurrentFolder(top, failure);
}

int FolderList::subfolderCount() const
{
    return m_listing ? int(m_listing->subfolders.size()) : 0;
}

QByteArray FolderList::subfolder(int index) const
{
    if (index < 0 || index >= subfolderCount())
        return {};
    return childPath(m_listing->path, m_listing->subfolders.at(index));
}

void FolderList::setHighlightedIndex(int index)
{
    const int chainSize = int(chain().size());
    // With three folders in the chain and two subfolders, -3 to 1 are accepted; other numbers
    // leave the highlight alone.
    if (index >= subfolderCount() || index < -chainSize)
        return;
    m_highlighted = index;
    // While the rows are stale, m_chainRows belongs to an older fill; fillView() then applies the
    // highlight later.
    if (isFilled()) {
        const QSignalBlocker quiet(selectionModel());
        selectionModel()->setCurrentIndex(m_model->index(m_chainRows + index, 0),
                                          QItemSelectionModel::ClearAndSelect);
    }
}

QByteArray FolderList::highlightedEntry() const
{
    if (m_highlighted >= 0)
        return subfolder(m_highlighted);
    const QList<QByteArray> folders = chain();
    // Counts back from the chain's end: of three folders, -1 gives row 2, the current folder, and
    // -3 gives row 0, the top. With no folder the row is negative and the result empty.
    const qsizetype row = folders.size() + m_highlighted;
    return row >= 0 ? folders.at(row) : currentFolder();
}

QList<QByteArray> FolderList::chain() const
{
    QList<QByteArray> folders;
    if (!m_listing)
        return folders;
    const QByteArray top = nativefs::fileSystemRoot(m_listing->path);
    // Stops at the file system's top or, if that is not met on the way, where parentPath() gives
    // an empty path.
    for (QByteArray folder = m_listing->path; !folder.isEmpty(); folder = parentPath(folder)) {
        folders.prepend(folder);
        if (folder == top)
            break;
    }
    return folders;
}

void FolderList::fillView()
{
    const QSignalBlocker quiet(selectionModel());
    m_model->clear();
    const QList<QByteArray> folders = chain();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    for (int depth = 0; depth < folders.size(); ++depth) {
        const QByteArray &folder = folders.at(depth);
        // The top shows its whole path, as a drive root shows its letter.
        const QByteArray name = depth == 0 ? folder : folder.mid(folder.lastIndexOf('/') + 1);
        m_model->appendRow(new QStandardItem(open, indent(depth) + displayPath(name)));
    }
    m_chainRows = int(folders.size());
    if (m_listing) {
        for (const QByteArray &name : m_listing->subfolders)
            m_model->appendRow(new QStandardItem(closed, indent(m_chainRows) + displayPath(name)));
    }
    // With three chain rows, -1 is row 2 and 0 is row 3, the first subfolder.
    const QModelIndex highlighted = m_model->index(m_chainRows + m_highlighted, 0);
    selectionModel()->setCurrentIndex(highlighted, QItemSelectionModel::ClearAndSelect);
    scrollTo(highlighted);
}

void FolderList::highlightRow(const QModelIndex &index)
{
    // When no row is current, the last highlight is kept.
    if (index.isValid())
        m_highlighted = index.row() - m_chainRows;
}

void FolderList::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit entryOpened();
        event->accept();
        return;
    }
    LazyListView::keyPressEvent(event);
}

} // namespace purgely
