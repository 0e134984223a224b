#include "core/fs/folderlisting.h"

#include <QDateTime>

namespace purgely {

namespace {

// File systems keep a change time to the tick of a coarse clock, and FAT only
// to two seconds: a change made in the same tick as a read leaves the stamp
// as it was. A read made this soon after the folder's last change is not
// trusted to stay valid.
constexpr qint64 kSettleNs = 2'000'000'000;

qint64 nowNs()
{
    return QDateTime::currentMSecsSinceEpoch() * 1'000'000;
}

} // namespace

FolderCache::FolderCache(int capacity, Clock clock)
    : m_capacity(capacity), m_clock(clock ? clock : nowNs)
{
}

std::shared_ptr<const FolderListing> FolderCache::listing(const QByteArray &path, Failure *failure)
{
    const auto found = m_entries.find(path);
    if (found == m_entries.end())
        return read(path, failure);

    FolderStamp stamp;
    if (!nativefs::folderStamp(path, &stamp, failure)) {
        m_uses.erase(found->use);
        m_entries.erase(found);
        return nullptr;
    }
    if (!found->settled || stamp != found->listing->stamp)
        return read(path, failure);
    m_uses.splice(m_uses.begin(), m_uses, found->use);
    return found->listing;
}

std::shared_ptr<const FolderListing> FolderCache::read(const QByteArray &path, Failure *failure)
{
    auto listing = std::make_shared<FolderListing>();
    const qint64 readAt = m_clock();
    ++m_reads;
    if (!nativefs::readFolder(path, listing.get(), failure)) {
        if (const auto found = m_entries.find(path); found != m_entries.end()) {
            m_uses.erase(found->use);
            m_entries.erase(found);
        }
        return nullptr;
    }
    const bool settled = listing->stamp.modifiedNs + kSettleNs < readAt &&
                         listing->stamp.changedNs + kSettleNs < readAt;

    auto found = m_entries.find(path);
    if (found == m_entries.end()) {
        m_uses.push_front(path);
        found = m_entries.insert(path, Entry{nullptr, false, m_uses.begin()});
    } else {
        m_uses.splice(m_uses.begin(), m_uses, found->use);
    }
    found->listing = listing;
    found->settled = settled;
    if (m_entries.size() > m_capacity)
        forgetOldest();
    return listing;
}

void FolderCache::forgetOldest()
{
    m_entries.remove(m_uses.back());
    m_uses.pop_back();
}

} // namespace purgely
