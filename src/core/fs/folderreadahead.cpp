/*
 * Reads subfolders ahead of a walk on helper threads and picks out the files that match the
 * patterns. Reads wait in a queue that helpers take from the front; whoever needs a result calls
 * complete(), which does a waiting read itself or waits for the helper that has begun it. One
 * mutex guards the queue and each read's state, and is released while a folder is being read.
 */
#include "core/fs/folderreadahead.h"

#include "core/fs/nativepath.h"

#include <algorithm>

namespace purgely {

// Returns indices, not names, so that a match also finds its inode in fileInodes.
QList<qsizetype> matchingFiles(const FolderListing &listing, const WildcardList &patterns)
{
    QList<qsizetype> matches;
    for (qsizetype i = 0; i < listing.files.size(); ++i) {
        if (patterns.matches(listing.files.at(i)))
            matches.append(i);
    }
    // A folder's files are reported in the order a file list shows them.
    std::sort(matches.begin(), matches.end(), [&listing](qsizetype a, qsizetype b) {
        return nameLess(listing.files.at(a), listing.files.at(b));
    });
    return matches;
}

// Runs without the mutex: the caller has set the state to Begun, so no other thread touches the
// read until it is Done.
void FolderRead::perform(const WildcardList &patterns)
{
    listing = std::make_shared<FolderListing>();
    opened =
        nativefs::openSubfolder(*parent, *parentListing, name, &folder, listing.get(), &failure);
    if (opened)
        matches = matchingFiles(*listing, patterns);
    // The parent stays open only for as long as a read of it is to come.
    parent.reset();
}

FolderReadAhead::FolderReadAhead(int helpers, const WildcardList &patterns) : m_patterns(patterns)
{
    for (int i = 0; i < helpers; ++i)
        m_helpers.emplace_back([this] { serve(); });
}

FolderReadAhead::~FolderReadAhead()
{
    stop();
}

// Reads already begun are finished before join() returns; queued ones are dropped but stay
// Waiting, so complete() can still perform them. A second call finds no helpers and does nothing.
void FolderReadAhead::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_work.notify_all();
    for (std::thread &helper : m_helpers)
        helper.join();
    m_helpers.clear();
}

void FolderReadAhead::submit(const std::vector<std::shared_ptr<FolderRead>> &reads)
{
    if (m_helpers.empty() || reads.empty())
        return;
    {
        const std::lock_guard lock(m_mutex);
        // Pushed in reverse to keep their order at the front: A, B submitted before a queued X
        // gives A, B, X.
        for (auto read = reads.rbegin(); read != reads.rend(); ++read)
            m_queue.push_front(*read);
    }
    m_work.notify_all();
}

void FolderReadAhead::complete(FolderRead &read)
{
    std::unique_lock lock(m_mutex);
    if (read.state == FolderRead::State::Waiting) {
        const auto queued =
            std::find_if(m_queue.begin(), m_queue.end(),
                         [&read](const auto &entry) { return entry.get() == &read; });
        // A read that was never submitted, or was dropped by stop(), is not in the queue.
        if (queued != m_queue.end())
            m_queue.erase(queued);
        read.state = FolderRead::State::Begun;
        lock.unlock();
        read.perform(m_patterns);
        lock.lock();
        read.state = FolderRead::State::Done;
        return;
    }
    m_done.wait(lock, [&read] { return read.state == FolderRead::State::Done; });
}

void FolderReadAhead::serve()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping)
            return;
        const std::shared_ptr<FolderRead> read = m_queue.front();
        m_queue.pop_front();
        read->state = FolderRead::State::Begun;
        lock.unlock();
        read->perform(m_patterns);
        lock.lock();
        read->state = FolderRead::State::Done;
        // Wakes all waiters, as each waits for its own read.
        m_done.notify_all();
    }
}

} // namespace purgely
