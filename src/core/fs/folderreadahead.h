#pragma once

#include "core/failure.h"
#include "core/fs/folderlisting.h"
#include "core/fs/wildcard.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace purgely {

// One subfolder to open and read, by its name in an open folder, and what
// the read gave: the folder held open, its listing and which of its files
// match.
struct FolderRead
{
    std::shared_ptr<const nativefs::OpenFolder> parent;
    std::shared_ptr<const FolderListing> parentListing;
    QByteArray name;

    nativefs::OpenFolder folder;
    std::shared_ptr<FolderListing> listing;
    QList<qsizetype> matches; // indices into listing->files
    Failure failure;
    bool opened = false;

    // Where the read stands; the read-ahead's own, under its lock.
    enum class State
    {
        Waiting,
        Begun,
        Done
    };
    State state = State::Waiting;

    // Opens and reads the subfolder, on whichever thread calls it.
    void perform(const WildcardList &patterns);
};

// The indices of a listing's files whose names match.
QList<qsizetype> matchingFiles(const FolderListing &listing, const WildcardList &patterns);

// Helper threads that read folders before the walk asks for them. The walk
// hands over the reads it will need next with submit() and collects each
// with complete(), which performs a read no helper has begun on the walk's
// own thread rather than wait for one. Reads handed over last are begun
// first, since the walk goes deep before it goes wide; among the reads
// handed over together, the one needed soonest is begun first.
//
// Each read holds its parent folder open until it is performed, and its own
// folder until it is collected: the walk bounds both by how many it hands
// over.
class FolderReadAhead
{
public:
    // No helpers: every read is performed by complete().
    FolderReadAhead(int helpers, const WildcardList &patterns);
    ~FolderReadAhead();
    FolderReadAhead(const FolderReadAhead &) = delete;
    FolderReadAhead &operator=(const FolderReadAhead &) = delete;

    bool hasHelpers() const { return !m_helpers.empty(); }
    // The reads in the order the walk will need them.
    void submit(const std::vector<std::shared_ptr<FolderRead>> &reads);
    // Returns once the read is performed.
    void complete(FolderRead &read);
    // Drops every read not begun and lets the helpers go.
    void stop();

private:
    void serve();

    const WildcardList &m_patterns;
    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_done;
    std::deque<std::shared_ptr<FolderRead>> m_queue; // the next to begin first
    bool m_stopping = false;
    std::vector<std::thread> m_helpers;
};

} // namespace purgely
