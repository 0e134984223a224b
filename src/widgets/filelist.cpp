/*
 * Turns a shared folder read and a pattern list into sorted matching names. A new read or pattern
 * list goes through changed(), which drops the cached names and marks the rows stale. matches()
 * rebuilds the names on first use, for the getters and fillView() alike, so the getters are up to
 * date even while a hidden list's rows are not.
 */
#include "widgets/filelist.h"

#include "core/fs/nativepath.h"

#include <QStringListModel>

#include <algorithm>

namespace purgely {

FileList::FileList(FolderCache &cache, QWidget *parent)
    : LazyListView(parent), m_cache(cache), m_model(new QStringListModel(this))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
}

void FileList::setPatterns(const QString &patterns)
{
    m_patterns = WildcardList(patterns);
    changed();
}

QByteArray FileList::folder() const
{
    return m_listing ? m_listing->path : QByteArray();
}

bool FileList::setFolder(const QByteArray &path, Failure *failure)
{
    auto listing = m_cache.listing(path, failure);
    if (!listing)
        return false;
    setFolder(std::move(listing));
    return true;
}

void FileList::setFolder(std::shared_ptr<const FolderListing> listing)
{
    // Compared by pointer: the same read keeps its matches and rows, while a new read of the same
    // path replaces them.
    if (listing == m_listing)
        return;
    m_listing = std::move(listing);
    changed();
}

void FileList::changed()
{
    // Dropped before markStale(), which may call fillView() at once and so read matches().
    m_matches.reset();
    markStale();
}

const QList<QByteArray> &FileList::matches() const
{
    // An empty result is kept too: only an unset optional means not yet matched.
    if (!m_matches) {
        QList<QByteArray> names;
        if (m_listing) {
            std::copy_if(m_listing->files.begin(), m_listing->files.end(),
                         std::back_inserter(names),
                         [this](const QByteArray &name) { return m_patterns.matches(name); });
        }
        std::sort(names.begin(), names.end(),
                  [](const QByteArray &a, const QByteArray &b) { return nameLess(a, b); });
        m_matches = std::move(names);
    }
    return *m_matches;
}

int FileList::count() const
{
    return int(matches().size());
}

QByteArray FileList::entry(int index) const
{
    const QList<QByteArray> &names = matches();
    return index >= 0 && index < names.size() ? names.at(index) : QByteArray();
}

void FileList::fillView()
{
    QStringList shown;
    for (const QByteArray &name : matches())
        shown.append(displayPath(name));
    m_model->setStringList(shown);
}

} // namespace purgely
