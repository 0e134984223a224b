#pragma once

#include "core/fs/folderlisting.h"
#include "core/fs/wildcard.h"
#include "widgets/lazylistview.h"

#include <memory>
#include <optional>

class QStringListModel;

namespace purgely {

// The file list: the bare name of each file in its folder that matches its
// pattern list (see WildcardList), hidden files left out, in a stable order
// without regard to case. Names are exact bytes (nativepath.h).
//
// Matching is done when the entries are first asked for, so a walk that
// points the list at a folder many times pays only for the folders whose
// files it reads.
class FileList : public LazyListView
{
    Q_OBJECT
public:
    explicit FileList(FolderCache &cache, QWidget *parent = nullptr);

    void setPatterns(const QString &patterns);

    QByteArray folder() const;
    // Points the list at a folder, read through the cache. False, with the
    // reason, when it cannot be shown; the list then stays as it was.
    bool setFolder(const QByteArray &path, Failure *failure = nullptr);
    // Points the list at a folder already read, as a folder list hands it on.
    void setFolder(std::shared_ptr<const FolderListing> listing);

    int count() const;
    QByteArray entry(int index) const;

protected:
    void fillView() override;

private:
    const QList<QByteArray> &matches() const;
    void changed();

    FolderCache &m_cache;
    std::shared_ptr<const FolderListing> m_listing;
    WildcardList m_patterns;
    mutable std::optional<QList<QByteArray>> m_matches;
    QStringListModel *m_model = nullptr;
};

} // namespace purgely
