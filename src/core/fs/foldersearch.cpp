#include "core/fs/foldersearch.h"

#include "core/fs/nativepath.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace purgely {

namespace {

// Of the folders on the walk's way down, only the start folder and this many
// above the deepest are held open; the others are let go, and opened again
// by name when the walk returns to them with subfolders still to search.
constexpr int kHeldOpen = 64;
// A folder's files are reported in runs of this many between looks at Cancel.
constexpr int kFilesBetweenLooks = 4096;
// Steps are handed over at least this often, and at every folder entered.
constexpr qsizetype kStepsPerHandOver = 1024;
// Steps waiting to be taken, at most, besides those the reader waits for:
// some 10 MB.
constexpr qsizetype kStepsWaiting = 64 * 1024;

struct StopAt
{
    std::mutex mutex;
    std::condition_variable resumed;
    std::function<bool(const QByteArray &)> stopAt;
    std::atomic<bool> active{false};
    quint64 resumes = 0;
};

StopAt &stops()
{
    static StopAt stops;
    return stops;
}

Failure movedAway()
{
    return Failure(QCoreApplication::translate(
        "FolderSearch", "the folder was moved or replaced while it was searched"));
}

// The indices of a listing's files whose names match, in the order a file
// list shows them.
QList<qsizetype> matchingFiles(const FolderListing &listing, const WildcardList &patterns)
{
    QList<qsizetype> matches;
    for (qsizetype i = 0; i < listing.files.size(); ++i) {
        if (patterns.matches(listing.files.at(i)))
            matches.append(i);
    }
    std::sort(matches.begin(), matches.end(), [&listing](qsizetype a, qsizetype b) {
        return nameLess(listing.files.at(a), listing.files.at(b));
    });
    return matches;
}

} // namespace

// One thread's walk of one part of the tree: a stack of the folders on the
// way down, each with the subfolders it has still to search. Its steps go to
// the part's own stream; runs of subfolders handed to other threads are
// spliced into it where the walk would have searched them.
class FolderSearch::Walk
{
public:
    Walk(FolderSearch &search, Part part) : m_search(search), m_part(std::move(part)) {}

    SearchEnd run();

private:
    // Subfolders from..to - 1 of a folder, searched by another thread.
    struct Given
    {
        qsizetype from = 0;
        qsizetype to = 0;
        OrderedSteps::StreamPtr steps;
    };
    struct Frame
    {
        std::shared_ptr<const nativefs::OpenFolder> folder; // null once let go
        std::shared_ptr<const FolderListing> listing;
        QList<qsizetype> matches;
        qsizetype next = 0;       // subfolders left to search: the next is next - 1
        qsizetype least = 0;      // ... down to this one
        bool borrowed = false;    // a part's folder above it: neither entered nor reported
        std::vector<Given> given; // the lowest subfolders first
    };

    SearchEnd walk();
    bool enter(nativefs::OpenFolder folder, std::shared_ptr<const FolderListing> listing);
    void searchSubfolder(size_t index);
    bool holdOpen(size_t index);
    void handOutWork();
    void returnTo(const Frame &parent);
    bool reportFiles(const Frame &frame);
    void letGoAbove();
    void add(SearchStep step);
    void handOver(OrderedSteps::StreamPtr splice = {});

    FolderSearch &m_search;
    Part m_part;
    std::vector<Frame> m_frames;
    QList<SearchStep> m_steps;
};

SearchEnd FolderSearch::Walk::run()
{
    const SearchEnd end = walk();
    m_search.m_steps.close(*m_part.steps, m_steps);
    return end;
}

SearchEnd FolderSearch::Walk::walk()
{
    if (m_part.parent) {
        Frame frame;
        frame.folder = std::move(m_part.parent);
        frame.listing = m_part.parentListing;
        frame.next = m_part.to;
        frame.least = m_part.from;
        frame.borrowed = true;
        m_frames.push_back(std::move(frame));
    } else {
        const QByteArray &start = m_search.m_criteria.start;
        nativefs::OpenFolder folder;
        auto listing = std::make_shared<FolderListing>();
        Failure failure;
        if (!nativefs::openFolder(start, &folder, listing.get(), &failure)) {
            add({SearchStep::Kind::Skipped, start, {}, 0, failure, nullptr});
            return SearchEnd::StartGone;
        }
        m_search.claim(nativefs::folderId(*listing));
        if (!enter(std::move(folder), std::move(listing)))
            return SearchEnd::Cancelled;
    }

    while (!m_frames.empty()) {
        if (m_search.cancelled())
            return SearchEnd::Cancelled;
        if (m_search.wantsWork())
            handOutWork();
        Frame &top = m_frames.back();
        if (top.next > top.least) {
            if (!top.given.empty() && top.given.back().to == top.next) {
                // Searched by another thread: its steps come here.
                handOver(std::move(top.given.back().steps));
                top.next = top.given.back().from;
                top.given.pop_back();
                continue;
            }
            if (!top.folder && !holdOpen(m_frames.size() - 1))
                continue;
            searchSubfolder(m_frames.size() - 1);
            if (m_search.cancelled())
                return SearchEnd::Cancelled;
            continue;
        }
        const bool borrowed = top.borrowed;
        if (!borrowed && !reportFiles(top))
            return SearchEnd::Cancelled;
        m_frames.pop_back();
        if (!m_frames.empty() && !borrowed)
            returnTo(m_frames.back());
    }
    return m_search.cancelled() ? SearchEnd::Cancelled : SearchEnd::Complete;
}

// Opens the frame's next subfolder, reads it and enters it.
void FolderSearch::Walk::searchSubfolder(size_t index)
{
    Frame &frame = m_frames[index];
    const qsizetype subfolder = --frame.next;
    const std::shared_ptr<const nativefs::OpenFolder> parent = frame.folder;
    const std::shared_ptr<const FolderListing> parentListing = frame.listing;
    // Its last subfolder taken, the folder itself need not stay open; the
    // first frame does, for the way back down.
    if (frame.next == frame.least && frame.given.empty() && index > 0)
        frame.folder.reset();
    nativefs::OpenFolder folder;
    auto listing = std::make_shared<FolderListing>();
    Failure failure;
    if (!nativefs::openSubfolder(*parent, *parentListing, parentListing->subfolders.at(subfolder),
                                 &folder, listing.get(), &failure)) {
        // One folder that cannot be entered costs only itself. A name that is
        // no longer a subfolder (a link or a mount now) has no reason to tell.
        if (failure.failed())
            add({SearchStep::Kind::Skipped, listing->path, {}, 0, failure, nullptr});
        return;
    }
    // A folder moved into a part not yet searched is not searched again.
    if (!m_search.claim(nativefs::folderId(*listing)))
        return;
    enter(std::move(folder), std::move(listing));
}

bool FolderSearch::Walk::enter(nativefs::OpenFolder folder,
                               std::shared_ptr<const FolderListing> listing)
{
    const FolderId id = nativefs::folderId(*listing);
    add({SearchStep::Kind::Entered, listing->path, id, 0, {}, listing});
    handOver();
    m_search.stopIfAsked(listing->path);
    if (m_search.cancelled())
        return false;

    Frame frame;
    if (folder.isOpen())
        frame.folder = std::make_shared<const nativefs::OpenFolder>(std::move(folder));
    frame.next = frame.folder ? listing->subfolders.size() : 0;
    frame.matches = matchingFiles(*listing, m_search.m_criteria.patterns);
    frame.listing = std::move(listing);
    m_frames.push_back(std::move(frame));
    letGoAbove();
    return true;
}

// Hands the half of the subfolders left in the frame nearest the top that
// has some, those this walk would search last, to a thread that has no work.
// Only a folder held open is shared: the other thread opens the subfolders
// from it.
void FolderSearch::Walk::handOutWork()
{
    for (size_t index = 0; index < m_frames.size(); ++index) {
        Frame &frame = m_frames[index];
        const qsizetype from = frame.given.empty() ? frame.least : frame.given.back().to;
        // The top frame's next subfolder is searched here at once.
        const qsizetype to = index + 1 == m_frames.size() ? frame.next - 1 : frame.next;
        if (!frame.folder || to <= from)
            continue;
        const qsizetype count = (to - from + 1) / 2;
        m_search.give([&] {
            Given given{from, from + count, OrderedSteps::newStream()};
            frame.given.push_back(given);
            return Part{frame.folder, frame.listing, given.from, given.to, given.steps};
        });
        return;
    }
}

// Opens a folder on the way down again that was let go, by its name from the
// nearest folder above it still held open, one folder at a time, each of
// which must still be the folder that the walk read there. Those on the way
// stay open as the walk's way down would have them: at most kHeldOpen above
// the folder. False, with the folder skipped, when one is not the same; its
// subfolders that other threads searched, from it while it was open, are
// still reported.
bool FolderSearch::Walk::holdOpen(size_t index)
{
    size_t held = index;
    while (held > 0 && !m_frames[held].folder)
        --held;
    for (size_t below = held + 1; below <= index; ++below) {
        Frame &frame = m_frames[below];
        Frame &above = m_frames[below - 1];
        nativefs::OpenFolder reopened;
        Failure failure;
        const QByteArray &path = frame.listing->path;
        if (!nativefs::reopenSubfolder(*above.folder, path.mid(path.lastIndexOf('/') + 1),
                                       nativefs::folderId(*frame.listing), &reopened, &failure)) {
            Frame &target = m_frames[index];
            add({SearchStep::Kind::Skipped,
                 target.listing->path,
                 {},
                 0,
                 failure.failed() ? failure : movedAway(),
                 nullptr});
            target.next = target.given.empty() ? target.least : target.given.back().to;
            return false;
        }
        frame.folder = std::make_shared<const nativefs::OpenFolder>(std::move(reopened));
        if (below > 1 && below - 1 + kHeldOpen < index)
            above.folder.reset();
    }
    return true;
}

void FolderSearch::Walk::returnTo(const Frame &parent)
{
    add({SearchStep::Kind::Returned,
         parent.listing->path,
         nativefs::folderId(*parent.listing),
         0,
         {},
         parent.listing});
}

// Holds at most kHeldOpen folders open on the way down, besides the first.
void FolderSearch::Walk::letGoAbove()
{
    const qsizetype above = qsizetype(m_frames.size()) - 1 - kHeldOpen;
    if (above > 0)
        m_frames[size_t(above)].folder.reset();
}

bool FolderSearch::Walk::reportFiles(const Frame &frame)
{
    const FolderListing &listing = *frame.listing;
    const FolderId id = nativefs::folderId(listing);
    int sinceLook = 0;
    for (const qsizetype index : frame.matches) {
        if (++sinceLook == kFilesBetweenLooks) {
            sinceLook = 0;
            if (m_search.cancelled())
                return false;
        }
        add({SearchStep::Kind::Found,
             childPath(listing.path, listing.files.at(index)),
             id,
             index < listing.fileInodes.size() ? listing.fileInodes.at(index) : 0,
             {},
             nullptr});
    }
    return true;
}

void FolderSearch::Walk::add(SearchStep step)
{
    m_steps.append(std::move(step));
    if (m_steps.size() >= kStepsPerHandOver)
        handOver();
}

void FolderSearch::Walk::handOver(OrderedSteps::StreamPtr splice)
{
    if (!m_steps.isEmpty() || splice)
        m_search.m_steps.write(*m_part.steps, m_steps, std::move(splice));
}

FolderSearch::FolderSearch(Criteria criteria) : FolderSearch(std::move(criteria), kStepsWaiting) {}

FolderSearch::FolderSearch(Criteria criteria, qsizetype bound)
    : m_criteria(std::move(criteria)), m_steps(bound)
{
}

FolderSearch::~FolderSearch()
{
    cancel();
    for (std::thread &thread : m_threads)
        thread.join();
}

void FolderSearch::start()
{
    const int threads = std::max(m_criteria.threads, 1);
    {
        const std::lock_guard lock(m_workMutex);
        m_parts.push_back(Part{nullptr, nullptr, 0, 0, m_steps.first()});
        m_running = threads;
    }
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { work(); });
}

// One thread: takes parts until there are none left and no other thread
// may hand out more.
void FolderSearch::work()
{
#ifdef Q_OS_LINUX
    // A search runs beside a window that must answer at once: where both
    // want a processor, the window's thread goes first. On Linux each
    // thread has a niceness of its own.
    const auto thread = id_t(::gettid());
    ::setpriority(PRIO_PROCESS, thread, std::min(::getpriority(PRIO_PROCESS, thread) + 5, 19));
#endif
    std::unique_lock lock(m_workMutex);
    for (;;) {
        if (cancelled())
            m_parts.clear();
        if (m_parts.empty()) {
            if (m_busy == 0)
                break;
            ++m_idle;
            m_workChanged.wait(lock, [this] { return !m_parts.empty() || m_busy == 0; });
            --m_idle;
            continue;
        }
        Part part = std::move(m_parts.front());
        m_parts.pop_front();
        ++m_busy;
        lock.unlock();
        const SearchEnd end = Walk(*this, std::move(part)).run();
        lock.lock();
        --m_busy;
        m_startGone = m_startGone || end == SearchEnd::StartGone;
        if (m_busy == 0)
            m_workChanged.notify_all();
    }
    if (--m_running == 0)
        finish(cancelled()   ? SearchEnd::Cancelled
               : m_startGone ? SearchEnd::StartGone
                             : SearchEnd::Complete);
}

bool FolderSearch::give(const std::function<Part()> &part)
{
    {
        const std::lock_guard lock(m_workMutex);
        if (qsizetype(m_parts.size()) >= m_idle.load(std::memory_order_relaxed))
            return false;
        m_parts.push_back(part());
    }
    m_workChanged.notify_one();
    return true;
}

bool FolderSearch::claim(const FolderId &folder)
{
    const std::lock_guard lock(m_searchedMutex);
    const qsizetype before = m_searched.size();
    m_searched.insert(folder);
    return m_searched.size() != before;
}

void FolderSearch::cancel()
{
    m_cancelled = true;
    m_steps.drop();
    {
        const std::lock_guard lock(stops().mutex);
    }
    stops().resumed.notify_all();
}

void FolderSearch::finish(SearchEnd end)
{
    {
        const std::lock_guard lock(m_endMutex);
        m_end = end;
    }
    m_ended.notify_all();
}

QList<SearchStep> FolderSearch::take(qsizetype most)
{
    return m_steps.take(most);
}

SearchEnd FolderSearch::end() const
{
    const std::lock_guard lock(m_endMutex);
    return m_end;
}

void FolderSearch::wait()
{
    std::unique_lock lock(m_endMutex);
    m_ended.wait(lock, [this] { return m_end != SearchEnd::Running; });
}

void FolderSearch::stopIfAsked(const QByteArray &entered)
{
    StopAt &stop = stops();
    if (!stop.active.load(std::memory_order_acquire))
        return;
    std::unique_lock lock(stop.mutex);
    if (!stop.stopAt || !stop.stopAt(entered))
        return;
    const quint64 resumes = stop.resumes;
    stop.resumed.wait(lock, [&] { return stop.resumes != resumes || cancelled(); });
}

void FolderSearch::setStopAt(std::function<bool(const QByteArray &)> stopAt)
{
    StopAt &stop = stops();
    const std::lock_guard lock(stop.mutex);
    stop.active = bool(stopAt);
    stop.stopAt = std::move(stopAt);
}

void FolderSearch::resumeStopped()
{
    StopAt &stop = stops();
    {
        const std::lock_guard lock(stop.mutex);
        ++stop.resumes;
    }
    stop.resumed.notify_all();
}

QList<SearchStep> FolderSearch::run(Criteria criteria, SearchEnd *end)
{
    FolderSearch search(std::move(criteria), 0); // nobody takes steps before the walk is over
    search.start();
    search.wait();
    if (end)
        *end = search.end();
    return search.take();
}

} // namespace purgely
