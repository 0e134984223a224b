#pragma once

#include "core/fs/orderedsteps.h"
#include "core/fs/searchstep.h"
#include "core/fs/wildcard.h"

#include <QByteArray>
#include <QList>
#include <QSet>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace purgely {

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
// With more than one thread, each searches a part of the tree of its own:
// a thread that runs out of work is handed the subfolders that another will
// search last, those nearest the top of its way down, and the threads' steps
// are read in the walk's order (OrderedSteps), the same as with one thread.
// At most a bounded number of folders are held open by each thread, whatever
// the depth of the tree: a folder let go is opened again by name from the
// nearest one above it still open when the walk returns to it, and only if
// it is still the same folder.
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

    // The steps reported since the last take, in order: all of them, or
    // about `most` at a time (see OrderedSteps::take()).
    QList<SearchStep> take(qsizetype most = 0);
    // Complete, Cancelled or StartGone once the walk has ended and its last
    // step was reported; Running until then.
    SearchEnd end() const;
    // Waits until the walk has ended (for tests and the command line).
    void wait();

    // For tests: a walk that has entered a folder for which stopAt answers
    // yes stops right after reporting it, until resumeStopped() or cancel().
    static void setStopAt(std::function<bool(const QByteArray &entered)> stopAt);
    static void resumeStopped();

    // Runs a whole search, waits for it and returns its steps and end, for
    // tests and measurements.
    static QList<SearchStep> run(Criteria criteria, SearchEnd *end = nullptr);

private:
    class Walk;
    // A part of the tree to search: the start folder, or a run of the
    // subfolders of a folder held open.
    struct Part
    {
        std::shared_ptr<const nativefs::OpenFolder> parent; // null: the start folder
        std::shared_ptr<const FolderListing> parentListing;
        qsizetype from = 0; // the subfolders from..to - 1, searched from the last
        qsizetype to = 0;
        OrderedSteps::StreamPtr steps;
    };

    FolderSearch(Criteria criteria, qsizetype bound);
    void work();
    bool wantsWork() const { return m_idle.load(std::memory_order_relaxed) > 0; }
    // Makes a part and hands it over if a thread still waits for one; false,
    // with nothing made, if none does.
    bool give(const std::function<Part()> &part);
    // Marks the folder searched; false when it already was.
    bool claim(const FolderId &folder);
    void finish(SearchEnd end);
    bool cancelled() const { return m_cancelled.load(std::memory_order_relaxed); }
    void stopIfAsked(const QByteArray &entered);

    Criteria m_criteria;
    // Steps not taken hold the threads back once there are this many, so
    // that a walk faster than its reader never piles them up.
    OrderedSteps m_steps;
    std::atomic<bool> m_cancelled{false};

    std::mutex m_workMutex;
    std::condition_variable m_workChanged;
    std::deque<Part> m_parts; // handed over, not yet begun
    int m_busy = 0;           // threads searching a part
    int m_running = 0;        // threads not yet ended
    bool m_startGone = false;
    std::atomic<int> m_idle{0}; // threads waiting for a part
    std::vector<std::thread> m_threads;

    std::mutex m_searchedMutex;
    QSet<FolderId> m_searched;

    mutable std::mutex m_endMutex;
    SearchEnd m_end = SearchEnd::Running;
    std::condition_variable m_ended;
};

} // namespace purgely
