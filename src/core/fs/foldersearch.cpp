#include "core/fs/foldersearch.h"

#include "core/fs/folderreadahead.h"
#include "core/fs/nativepath.h"

#include <QCoreApplication>
#include <QSet>

#include <algorithm>
#include <vector>

namespace purgely {

namespace {

// How many subfolders of one folder are read ahead of the walk, and down to
// which depth: together they bound the folders held open by reads to
// kReadAhead * kReadAheadDepth.
constexpr int kReadAhead = 6;
constexpr int kReadAheadDepth = 24;
// Of the folders on the walk's way down, only the start folder and this many
// above the deepest are held open; the others are let go, and opened again
// by name when the walk returns to them with subfolders still to search.
constexpr int kHeldOpen = 64;
// A folder's files are reported in runs of this many between looks at Cancel.
constexpr int kFilesBetweenLooks = 4096;
// Steps are handed over at least this often, and at every folder entered.
constexpr qsizetype kStepsPerHandOver = 1024;
// Steps waiting to be taken, at most: some 10 MB.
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

} // namespace

// The walk itself, on one thread: a stack of the folders on the way down,
// each with the subfolders it has still to search.
class FolderSearch::Walk
{
public:
    Walk(FolderSearch &search)
        : m_search(search),
          m_readAhead(std::max(search.m_criteria.threads, 1) - 1, search.m_criteria.patterns)
    {
    }

    SearchEnd run();

private:
    struct Frame
    {
        std::shared_ptr<const nativefs::OpenFolder> folder; // null once let go
        std::shared_ptr<const FolderListing> listing;
        QList<qsizetype> matches;
        qsizetype next = 0;  // subfolders left to search: the next is next - 1
        qsizetype ahead = 0; // subfolders read ahead: next - 1 down to next - ahead
        std::deque<std::shared_ptr<FolderRead>> reads; // those reads, soonest first
    };

    bool enter(nativefs::OpenFolder folder, std::shared_ptr<const FolderListing> listing,
               QList<qsizetype> matches);
    std::shared_ptr<FolderRead> nextRead(Frame &frame);
    bool holdOpen(size_t index);
    void readAhead(Frame &frame, int depth);
    void returnTo(const Frame &parent);
    bool reportFiles(const Frame &frame);
    void letGoAbove();
    void add(SearchStep step);
    void handOver();

    FolderSearch &m_search;
    FolderReadAhead m_readAhead;
    std::vector<Frame> m_frames;
    QSet<FolderId> m_searched;
    QList<SearchStep> m_steps;
};

SearchEnd FolderSearch::Walk::run()
{
    const QByteArray &start = m_search.m_criteria.start;
    nativefs::OpenFolder folder;
    auto listing = std::make_shared<FolderListing>();
    Failure failure;
    if (!nativefs::openFolder(start, &folder, listing.get(), &failure)) {
        add({SearchStep::Kind::Skipped, start, {}, 0, failure, nullptr});
        handOver();
        return SearchEnd::StartGone;
    }
    QList<qsizetype> matches = matchingFiles(*listing, m_search.m_criteria.patterns);
    if (!enter(std::move(folder), std::move(listing), std::move(matches)))
        return SearchEnd::Cancelled;

    while (!m_frames.empty()) {
        if (m_search.cancelled())
            return SearchEnd::Cancelled;
        Frame &top = m_frames.back();
        if (top.next > 0) {
            const std::shared_ptr<FolderRead> read = nextRead(top);
            if (!read)
                continue;
            if (!read->opened) {
                // One folder that cannot be entered costs only itself. A name
                // that is no longer a subfolder (a link or a mount now) has
                // no reason to tell.
                if (read->failure.failed())
                    add({SearchStep::Kind::Skipped,
                         read->listing->path,
                         {},
                         0,
                         read->failure,
                         nullptr});
                continue;
            }
            // A folder moved into a part not yet searched is not searched again.
            const FolderId id = nativefs::folderId(*read->listing);
            if (m_searched.contains(id))
                continue;
            if (!enter(std::move(read->folder), std::move(read->listing), std::move(read->matches)))
                return SearchEnd::Cancelled;
            continue;
        }
        if (!reportFiles(top))
            return SearchEnd::Cancelled;
        m_frames.pop_back();
        if (!m_frames.empty())
            returnTo(m_frames.back());
    }
    handOver();
    return m_search.cancelled() ? SearchEnd::Cancelled : SearchEnd::Complete;
}

bool FolderSearch::Walk::enter(nativefs::OpenFolder folder,
                               std::shared_ptr<const FolderListing> listing,
                               QList<qsizetype> matches)
{
    const FolderId id = nativefs::folderId(*listing);
    m_searched.insert(id);
    add({SearchStep::Kind::Entered, listing->path, id, 0, {}, listing});
    handOver();
    m_search.stopIfAsked(listing->path);
    if (m_search.cancelled())
        return false;

    Frame frame;
    if (folder.isOpen())
        frame.folder = std::make_shared<const nativefs::OpenFolder>(std::move(folder));
    frame.next = frame.folder ? listing->subfolders.size() : 0;
    frame.listing = std::move(listing);
    frame.matches = std::move(matches);
    m_frames.push_back(std::move(frame));
    readAhead(m_frames.back(), int(m_frames.size()));
    letGoAbove();
    return true;
}

// The read of the frame's next subfolder, performed, with the frame moved on
// past it. Null when the frame's folder had been let go and is not the same
// folder any more: nothing more is searched in it.
std::shared_ptr<FolderRead> FolderSearch::Walk::nextRead(Frame &frame)
{
    std::shared_ptr<FolderRead> read;
    if (!frame.reads.empty()) {
        read = frame.reads.front();
        frame.reads.pop_front();
        --frame.ahead;
    } else {
        if (!frame.folder && !holdOpen(m_frames.size() - 1))
            return nullptr;
        read = std::make_shared<FolderRead>();
        read->parent = frame.folder;
        read->parentListing = frame.listing;
        read->name = frame.listing->subfolders.at(frame.next - 1);
    }
    --frame.next;
    // Its last subfolder taken, the folder itself need not stay open.
    if (frame.next == 0)
        frame.folder.reset();
    m_readAhead.complete(*read);
    readAhead(frame, int(m_frames.size()));
    return read;
}

// Opens a folder on the way down again that was let go, by its name from the
// nearest folder above it still held open, one folder at a time, each of
// which must still be the folder that the walk read there. Those on the way
// stay open as the walk's way down would have them: at most kHeldOpen above
// the folder. False, with the folder skipped, when one is not the same.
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
            target.next = 0;
            return false;
        }
        frame.folder = std::make_shared<const nativefs::OpenFolder>(std::move(reopened));
        if (below > 1 && below - 1 + kHeldOpen < index)
            above.folder.reset();
    }
    return true;
}

void FolderSearch::Walk::readAhead(Frame &frame, int depth)
{
    if (!m_readAhead.hasHelpers() || depth > kReadAheadDepth || !frame.folder)
        return;
    std::vector<std::shared_ptr<FolderRead>> reads;
    // The subfolder needed at once is read by the walk itself.
    while (frame.ahead < std::min<qsizetype>(kReadAhead, frame.next - 1)) {
        auto read = std::make_shared<FolderRead>();
        read->parent = frame.folder;
        read->parentListing = frame.listing;
        read->name = frame.listing->subfolders.at(frame.next - 1 - frame.ahead);
        ++frame.ahead;
        frame.reads.push_back(read);
        reads.push_back(std::move(read));
    }
    m_readAhead.submit(reads);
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

// Holds at most kHeldOpen folders open on the way down, besides those held by
// reads ahead; the start folder stays open, for the way back down.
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

void FolderSearch::Walk::handOver()
{
    if (!m_steps.isEmpty())
        m_search.report(m_steps);
}

FolderSearch::FolderSearch(Criteria criteria)
    : m_criteria(std::move(criteria)), m_bound(kStepsWaiting)
{
}

FolderSearch::~FolderSearch()
{
    cancel();
    if (m_thread.joinable())
        m_thread.join();
}

void FolderSearch::start()
{
    m_thread = std::thread([this] { finish(Walk(*this).run()); });
}

void FolderSearch::cancel()
{
    m_cancelled = true;
    {
        const std::lock_guard lock(m_mutex);
        m_steps.clear();
    }
    m_taken.notify_all();
    {
        const std::lock_guard lock(stops().mutex);
    }
    stops().resumed.notify_all();
}

void FolderSearch::report(QList<SearchStep> &steps)
{
    std::unique_lock lock(m_mutex);
    if (m_bound > 0)
        m_taken.wait(lock, [this] { return m_steps.size() < m_bound || cancelled(); });
    if (!cancelled())
        m_steps.append(std::exchange(steps, {}));
    else
        steps.clear();
}

void FolderSearch::finish(SearchEnd end)
{
    {
        const std::lock_guard lock(m_mutex);
        m_end = end;
    }
    m_ended.notify_all();
}

QList<SearchStep> FolderSearch::take()
{
    QList<SearchStep> taken;
    {
        const std::lock_guard lock(m_mutex);
        taken = std::exchange(m_steps, {});
    }
    m_taken.notify_all();
    return taken;
}

SearchEnd FolderSearch::end() const
{
    const std::lock_guard lock(m_mutex);
    return m_end;
}

void FolderSearch::wait()
{
    std::unique_lock lock(m_mutex);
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
    FolderSearch search(std::move(criteria));
    search.m_bound = 0; // nobody takes steps before the walk is over
    search.finish(Walk(search).run());
    if (end)
        *end = search.m_end;
    return search.take();
}

} // namespace purgely
