#pragma once

// The one place in Purgely that removes files: the clean-up scripts' helper
// (purgely-sweep) and the finder's Delete both remove through it. It works on
// open folders only, so that what it checked is what it acts on, whatever
// another user renames or links meanwhile. The rule it holds to is written at
// the head of sweep_unix.cpp and in the README. Plain C++ and POSIX: the
// helper starts for every cleaned folder and needs nothing else.

#include <sys/types.h>

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace purgely::sweep {

// A descriptor that closes itself.
class Fd
{
public:
    Fd() = default;
    explicit Fd(int descriptor) : m_descriptor(descriptor) {}
    ~Fd();
    Fd(Fd &&other) noexcept : m_descriptor(other.release()) {}
    Fd &operator=(Fd &&other) noexcept;
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;

    int get() const { return m_descriptor; }
    explicit operator bool() const { return m_descriptor >= 0; }
    int release();

private:
    int m_descriptor = -1;
};

// Which file an entry is, whatever its name: the same device and inode.
struct Identity
{
    unsigned long long device = 0;
    unsigned long long inode = 0;

    bool operator==(const Identity &) const = default;
};

struct IdentityHash
{
    size_t operator()(const Identity &id) const noexcept
    {
        return std::hash<unsigned long long>()(id.inode * 0x9E3779B97F4A7C15ULL ^ id.device);
    }
};

// What one status read of an entry tells.
struct Status
{
    Identity id;
    unsigned long long mountId = 0; // 0 where the system does not name mounts
    mode_t mode = 0;
    uid_t owner = 0;
    unsigned long links = 0;
    long long size = 0;
    long long blocks = 0; // in 512-byte units
    long long modified = 0;
    long long changed = 0;
};

// Reads an entry of an open folder without following a link; "" reads the
// folder itself. False with errno set.
bool readStatus(int folder, const char *name, Status *status);

// How a starting point may be reached.
enum class StartKind
{
    Home,    // the home folder
    Own,     // a folder of the user's, or a shared sticky one of root's (/tmp)
    Exact,   // a folder of the user's that is itself no link (a trash on another disk)
    Firefox, // a Mozilla-family profile: it holds prefs.js or times.json
};

// How an opening went.
enum class Opened
{
    Yes,
    Missing, // nothing by that name: quietly nothing to do
    Refused, // the rule forbids it; *why says which part and why
    Failed,  // the system refused (unreadable, too deep); *why says so
};

// An open folder with the path it was reached by, physical: every component
// a real folder, as it was when it was opened.
struct OpenFolder
{
    Fd fd;
    std::string physical;
    Status status;
};

// Opens a starting point by the rule: from / one component at a time, a link
// followed only when it and the folder holding it pass the kernel's
// protected_symlinks test (whatever that setting says), the folder reached
// the user's (or root's and sticky, for Own), never /, never a folder above
// the home folder, and never the home folder itself unless kind is Home.
// The home folder is given already opened (open it as Home).
Opened openStart(const std::string &path, StartKind kind, uid_t uid, const OpenFolder *home,
                 OpenFolder *out, std::string *why);

// Opens the folder at `relative` below an open folder: every component a real
// folder of the user's, no link, no "." or "..".
Opened openBelow(const OpenFolder &top, const std::string &relative, uid_t uid, OpenFolder *out,
                 std::string *why);

// Called with a folder's physical path between the read of its status and its
// opening, as openStart() and openBelow() go down: tests stop there to change
// the folder. The helper sets none.
void setOpeningPause(std::function<void(const std::string &)> pause);

// Opens a folder by its absolute path from / without following any link at
// all. Invalid (-1, errno set) when it cannot.
Fd openWithoutLinks(const std::string &path);

// How a removal went.
enum class Removal
{
    Removed,
    Gone,    // nothing by that name any more
    Changed, // another file has that name now, or a folder
    Failed,  // errno says why
};

// Removes the entry `name` of an open folder, never a folder, and when
// `expected` is given only while the name still stands for that file.
Removal removeFile(int folder, const char *name, const Identity *expected);

// Appends all that a descriptor gives until its end. False with errno set.
bool readToEnd(int descriptor, std::string *text);

// The keep list: paths that stay, with everything below them. Read once into
// a set, so that a look-up costs the same for ten paths as for a million.
class KeepList
{
public:
    KeepList() = default;
    // The set views the list's own text: a copy would view another's.
    KeepList(const KeepList &) = delete;
    KeepList &operator=(const KeepList &) = delete;
    KeepList(KeepList &&) = default;
    KeepList &operator=(KeepList &&) = default;

    // Reads the list. A missing list keeps nothing; one that exists and
    // cannot be read is an error (false, with errno set): a run that ignored
    // it would remove what the user keeps.
    bool read(const std::string &file);
    // Adds one line of a list; the list keeps a copy of it.
    void add(std::string_view line);
    bool keeps(std::string_view path) const { return !m_paths.empty() && m_paths.count(path) > 0; }
    // True when the path or a folder above it is kept.
    bool keepsOrAbove(const std::string &path) const;

private:
    void insert(std::string_view line);

    // What the views below point into: a deque's elements never move, and a
    // second list read or a line added leaves the earlier views valid.
    std::deque<std::string> m_texts;
    std::unordered_set<std::string_view> m_paths;
};

// What a walk selects below the folder it cleans.
struct Selection
{
    int maxDepth = 0;                   // 0: no limit; 1: only what is directly in it
    bool regularOnly = false;           // of what is not a folder, regular files only
    std::vector<std::string> names;     // shell patterns, ASCII case ignored; empty: any name
    long long olderThan = -1;           // seconds since modified and since changed
    long long now = 0;                  // the clock the age is measured from
    std::vector<std::string> skipNames; // shell patterns: such an entry stays with all below it
    bool skipOpen = false;              // what a process of the user's holds open stays
    enum class Folders
    {
        Stay,         // every folder stays
        WhenEmpty,    // a folder of the user's goes once nothing below it stays
        WhenSelected, // the same, when it passes the age and name tests too
    } folders = Folders::Stay;
    bool makeOpen = false;             // the user's folders lacking rwx get them first (the trash)
    std::vector<std::string> excluded; // physical paths that stay with all below them
};

// One entry the walk lists: removed (or to be removed), or kept.
struct Listed
{
    std::string_view path; // valid while onListed runs
    bool folder = false;
    bool kept = false;
    long long size = 0;
    const char *note = nullptr; // said after the path in the human listing
};

// Appends an entry as the listing gives it: the human line, or for programs
// the record "state NUL size NUL path NUL".
void appendListing(std::string &out, const Listed &entry, bool machine);

// The steps where a test may stop a walk; the delivered helper sets no pause.
enum class Step
{
    Listed,     // an entry's name and inode were read from its folder, before its status is
    Statted,    // a subfolder's status was read, before it is opened
    FolderOpen, // a subfolder was opened, before it is read
};

// A walk below one open folder: it lists, or removes, exactly what the
// selection names, by the rule. The same walk lists and removes, so a preview
// and a run select the same entries.
class Walk
{
public:
    enum class Mode
    {
        Remove,
        List,
    };

    Walk(Mode mode, uid_t uid, const Selection &selection, const KeepList &keep);
    // The walk keeps a reference to the list: a temporary would be gone.
    Walk(Mode mode, uid_t uid, const Selection &selection, KeepList &&keep) = delete;

    std::function<void(const Listed &)> onListed;
    std::function<void(const std::string &)> onProblem; // a sentence naming a path
    std::function<void(Step, const std::string &)> pause;

    // Walks below the open folder. `given` is the folder's path as the user
    // knows it (through the starting point's link), also looked up in the
    // keep list. True when nothing below it stays.
    bool run(const OpenFolder &folder, const std::string &given);
    // Removes (or lists) single entries of the open folder, by a relative
    // path of at most one folder and a name; only files and links go.
    void removeNamed(const OpenFolder &folder, const std::string &given,
                     const std::vector<std::string> &relatives);

    // Whether the set below is kept: only the trash needs it.
    bool recordTop = false;
    // Names directly in the walked folder that the walk removed (or would).
    const std::unordered_set<std::string> &goneTop() const { return m_goneTop; }

    Mode mode() const { return m_mode; }
    const Selection &selection() const { return m_selection; }
    void setSelection(const Selection &selection);

    long long count() const { return m_count; }
    long long freed() const { return m_freed; }
    long long failures() const { return m_failures; }
    void noteFailure(const std::string &sentence);

    // A predicate on a name directly in the walked folder that keeps it.
    std::function<bool(const std::string &)> staysTop;

private:
    enum class Outcome
    {
        Stays,
        Removed, // or, in a listing, would be
        Gone,    // went by itself meanwhile
    };

    // An entry as its folder's listing gives it: where its name lies in the
    // listing's text, and its inode.
    struct Named
    {
        size_t at = 0;
        size_t length = 0;
        unsigned long long inode = 0;
    };

    bool visit(int folder, std::string &physical, std::string &given, int depth);
    Outcome visitEntry(int folder, const char *name, unsigned long long listed,
                       std::string &physical, std::string &given, int depth);
    bool selectedFile(const Status &status, const char *name) const;
    bool selectedFolder(const Status &status, const char *name) const;
    void readOpenFiles();
    bool held(const Status &status);
    void list(std::string_view path, bool folder, bool kept, const Status &status);
    void countFreed(const Status &status);
    bool openForWalk(int parent, const char *name, const Status &seen, const std::string &path,
                     Fd *out, mode_t *restore);

    Mode m_mode;
    uid_t m_uid;
    Selection m_selection;
    const KeepList &m_keep;
    std::unordered_set<std::string> m_excluded;
    Status m_root;
    bool m_openRead = false;
    std::unordered_set<Identity, IdentityHash> m_open; // what the user's processes hold
    std::unordered_map<Identity, unsigned long, IdentityHash> m_linksSeen;
    std::unordered_set<std::string> m_goneTop;
    long long m_count = 0;
    long long m_freed = 0;
    long long m_failures = 0;
};

// Empties a trash folder: its files and expunged folders (the user's closed
// folders in them opened first), then each info/NAME.trashinfo whose entry
// files/NAME is gone, never one whose entry stays, and nothing of info at all
// when files cannot be walked.
void emptyTrash(Walk &walk, const OpenFolder &trash, const std::string &given, uid_t uid);

// A path as the human listing shows it: backslashes doubled, line breaks and
// tabs escaped, other control characters as '?'.
std::string shownPath(std::string_view path);
void appendShownPath(std::string &out, std::string_view path);

// A size for people, in binary units ("512 B", "1.5 KiB").
std::string humanSize(long long bytes);

// --- A changed copy of a cookie database taking the database's place ---------
// The cookies item keeps chosen sites by letting SQLite's shell edit a copy
// of each database beside it. The shell only makes and edits the copy; the
// copy's permissions, the renames and the removals of what is left are done
// here, on the open profile folder, by the same rule as every removal (the
// head of sweepswap_unix.cpp lists what these functions hold to).

// True for a name the scripts give their copies: a plain name of that
// folder (no "/", not "." or "..") holding ".purgely-". Only such a name is
// ever renamed over a database or removed as a copy.
bool isCopyName(const std::string &name);

// What the database `name` of an open folder and its -wal and -journal are
// now: for each, its identity, type, size and times of change to the
// nanosecond, or that it is not there. False (errno set) when one cannot be
// read; a stamp is compared whole.
bool databaseStamp(int folder, const std::string &name, std::string *stamp);

// Why a copy did not take the database's place; the database is then as it
// was, byte for byte.
enum class SwapOutcome
{
    Done,
    NotYours,    // the folder is not the user's
    Shared,      // others may write in the folder
    CopyRefused, // the copy is no regular file of the user's with one name
    Mode,        // the copy could not be given the database's mode
    Changed,     // the database or a log differs from the stamp
    InUse,       // a process holds a lock on the database or its -shm
    LogStays,    // a log could not be moved aside (those moved are back)
    NotPlaced,   // the copy could not take the database's place (the logs are back)
};

struct Swapped
{
    SwapOutcome outcome = SwapOutcome::Done;
    long holder = 0; // the process holding the lock, for InUse
};

// The steps where a test may stop a swap; the helper sets no pause.
enum class SwapStep
{
    CopyReady, // the copy was opened and given the database's mode
    LogsAside, // the logs were moved aside, before the copy is renamed
    Placed,    // the copy took the database's place, before what is left goes
    CopyRead,  // removeCopy() read a file, before it removes it
};
void setSwapPause(std::function<void(SwapStep)> pause);

// Puts the copy `copy` in the place of the database `database` of an open
// folder, if the database and its logs still match `stamp` (databaseStamp()
// taken before the copy was made) and no process holds a lock on it; then
// removes the old logs and the shared-memory files of both.
Swapped swapIn(const OpenFolder &folder, const std::string &database, const std::string &copy,
               const std::string &stamp, uid_t uid);

// Removes a copy (a name isCopyName() takes) and SQLite's -wal, -journal and
// -shm beside it from an open folder: each only while it is a regular file
// of the user's and the file that was read. The number that stayed.
int removeCopy(const OpenFolder &folder, const std::string &copy, uid_t uid);

} // namespace purgely::sweep
