#pragma once

#include "core/failure.h"
#include "core/fs/folderlisting.h"
#include "core/fs/wildcard.h"

#include <QByteArray>
#include <QList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace purgely {

// One thing a search tells, in the order of its walk.
struct SearchStep
{
    enum class Kind : quint8
    {
        Entered,  // the walk is now in this folder
        Returned, // ... back in this folder, from one of its subfolders
        Found,    // a matching file: its full path
        Skipped   // a folder that could not be searched, and why
    };
    Kind kind = Kind::Entered;
    QByteArray path;
    FolderId folder;   // the folder entered or returned to; for a file, the folder it lies in
    quint64 inode = 0; // a file's inode; 0 where unknown
    Failure failure;   // why a folder was skipped
    std::shared_ptr<const FolderListing> listing; // a folder's listing as the walk read it
};

// How a search ended.
enum class SearchEnd
{
    Running,
    Complete,
    Cancelled,
    StartGone // the start folder could not be opened: a Skipped step says why
};

// Searches the folder tree below a start folder for files whose names match
// a pattern list, on threads of its own, and reports what it meets as steps
// that the caller takes when it is ready for them.
//
// The walk is depth first and post-order: a folder's subfolders are searched
// from the last of its listing to the first, each with all that is below it,
// and only then are the folder's own files reported; the start folder's come
// last. It walks by open folders (openSubfolder()), so it never follows a
// link, never leaves the mount it started on, and searches no folder twice,
// even one moved into a part not yet searched. A folder that cannot be
// entered is skipped with its reason, and costs only itself.
//
// With more than one thread, helpers read the folders the walk will enter
// next while it is busy elsewhere; the order of the steps is the same as with
// one. At most a bounded number of folders are held open, whatever the depth
// of the tree: a folder let go is reopened from its subfolder ("..") when the
// walk returns to it, and only if it is still the same folder.
class FolderSearch
{
public:
    struct Criteria
    {
        QByteArray start;
        WildcardList patterns;
        int threads = 2;
    };

    explicit FolderSearch(Criteria criteria);
    // Cancels a search still running and waits for its threads.
    ~FolderSearch();
    FolderSearch(const FolderSearch &) = delete;
    FolderSearch &operator=(const FolderSearch &) = delete;

    void start();
    // Stops the walk at its next step. Steps not yet taken are dropped: after
    // cancel() returns, take() gives nothing more.
    void cancel();

    // The steps reported since the last take, in order.
    QList<SearchStep> take();
    // Complete, Cancelled or StartGone once the walk has ended and its last
    // step was reported; Running until then.
    SearchEnd end() const;
    // Waits until the walk has ended (for tests and the command line).
    void wait();

    // For tests: a walk that has entered a folder for which stopAt answers
    // yes stops right after reporting it, until resumeStopped() or cancel().
    static void setStopAt(std::function<bool(const QByteArray &entered)> stopAt);
    static void resumeStopped();

    // Runs a whole search on the calling thread and returns its steps and
    // end, for tests and measurements.
    static QList<SearchStep> run(Criteria criteria, SearchEnd *end = nullptr);

private:
    class Walk;
    void report(QList<SearchStep> &steps);
    void finish(SearchEnd end);
    bool cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }
    void stopIfAsked(const QByteArray &entered);

    Criteria m_criteria;
    // Steps not taken hold the walk back once there are this many, so that
    // a walk faster than its reader never piles them up; 0: no bound.
    qsizetype m_bound;
    std::thread m_thread;
    std::atomic<bool> m_cancelled{false};
    mutable std::mutex m_mutex;
    QList<SearchStep> m_steps;
    SearchEnd m_end = SearchEnd::Running;
    std::condition_variable m_ended;
    std::condition_variable m_taken;
};

} // namespace purgely
