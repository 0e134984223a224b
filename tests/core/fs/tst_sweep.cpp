/*
 * Runs the sweep code on real files in a scratch folder and compares what is on disk before and
 * after. Trees are written as short strings, laid out by build, and read back either as a snapshot
 * of modes, owners and inodes or as a listing of modes and bytes. The walk tests go through
 * listThenRemove, which lists first, then removes, and holds both runs to the same expected paths.
 * The cookie tests lay out a small profile, let a fault strike at a chosen step of the swap, and
 * compare the listing with the laid one plus the row's changes. Rows that need root, or a user who
 * is not root, skip or run again in a child process.
 */
#include "core/fs/sweep.h"
#include "core/fs/sweepscratch.h"
#include "support/filetree.h"
#include "support/rerun.h"
#include "support/testmain.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <functional>

using namespace purgely::sweep;
using namespace purgely::test;

// Lets a test table hold a Selection in a column and QFETCH take it out again.
Q_DECLARE_METATYPE(purgely::sweep::Selection)

namespace {

using Paths = QList<QByteArray>;

// Whose entries are "another user's" in these tests.
constexpr uid_t kOther = 65534;

// Opens the folder at a relative path below a descriptor one component at a
// time, so that no path handed to the system grows past PATH_MAX.
Fd openRelative(int top, const QByteArray &relative)
{
    // Opening "." gives the loop a descriptor of its own to replace at each step, so the caller's
    // stays open. An empty relative path ends here, with the top folder itself.
    Fd at(::openat(top, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (const QByteArray &part : relative.split('/')) {
        // Empty parts, as a trailing or doubled slash leaves, are passed over. Once an open fails,
        // at is empty and the remaining parts are not tried; O_NOFOLLOW makes a link in the path
        // such a failure.
        if (at && !part.isEmpty())
            at = Fd(::openat(at.get(), part.constData(),
                             O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return at;
}

// Runs an *at() call on the entry at a relative path below a descriptor.
int atEntry(int top, const QByteArray &path, const std::function<int(int, const char *)> &call)
{
    const int slash = path.lastIndexOf('/');
    // For "d/e/up" the parent is "d/e" and the name "up". For "a" there is no slash: the parent is
    // the top folder, and mid(0) below is the whole name.
    const Fd parent = openRelative(top, slash < 0 ? QByteArray() : path.left(slash));
    return parent ? call(parent.get(), path.mid(slash + 1).constData()) : -1;
}

// An entry of a tree as the rows write it: "name" an empty file, "name/" a
// folder, "name -> target" a link ($S in the target stands for the scratch
// folder), "name|" a fifo, "name=" a socket; a leading "!" gives it to
// another user, a trailing "~N" sets its times N seconds from now.
struct TreeEntry
{
    QByteArray path;
    QByteArray target;
    char kind = 'f'; // 'f' file, 'd' folder, 'l' link, '|' fifo, '=' socket
    bool other = false;
    bool timed = false;
    // Seconds from the time of building, negative for the past; read only when timed is set.
    qint64 offset = 0;
};

// Takes the marks off from the outside in: the "!" in front, then the link target, then the time,
// and last the sign for the kind. What is left is the bare path.
TreeEntry parse(QByteArray entry)
{
    TreeEntry laid;
    laid.other = entry.startsWith('!');
    if (laid.other)
        entry.remove(0, 1);
    // The target is cut off before the other marks are looked for, so a "~" or a final "/" in a
    // target is never read as a mark.
    const int arrow = entry.indexOf(" -> ");
    if (arrow >= 0) {
        laid.target = entry.mid(arrow + 4);
        entry.truncate(arrow);
        laid.kind = 'l';
    }
    // "d/~-10000" has its last tilde at 2: the offset becomes -10000 and "d/" is left, which the
    // next step reads as a folder named d. A tilde that opens the entry is part of its name.
    const int tilde = entry.lastIndexOf('~');
    if (tilde > 0) {
        laid.timed = true;
        laid.offset = entry.mid(tilde + 1).toLongLong();
        entry.truncate(tilde);
    }
    if (entry.endsWith('/') || entry.endsWith('|') || entry.endsWith('=')) {
        laid.kind = entry.endsWith('/') ? 'd' : entry.back();
        entry.chop(1);
    }
    laid.path = entry;
    return laid;
}

// The paths without their marks, so that a row whose whole tree should go can use the tree itself
// as its expected result.
QList<QByteArray> pathsOf(const QList<QByteArray> &tree)
{
    QList<QByteArray> paths;
    for (const QByteArray &entry : tree)
        paths << parse(entry).path;
    return paths;
}

// Makes the entries in the order given, so a folder must be listed before what is in it. Stops at
// the first failure and leaves what it has made.
bool build(const QByteArray &root, const QList<QByteArray> &tree, const QByteArray &scratch)
{
    const Fd top(::open(root.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const qint64 now = std::time(nullptr);
    QList<TreeEntry> entries;
    for (const QByteArray &entry : tree) {
        TreeEntry laid = parse(entry);
        laid.target.replace("$S", scratch);
        const int made = atEntry(top.get(), laid.path, [&](int parent, const char *name) {
            switch (laid.kind) {
            case 'd':
                return ::mkdirat(parent, name, 0755);
            case 'l':
                return ::symlinkat(laid.target.constData(), parent, name);
            case '|':
            case '=':
                // Fifos and sockets made this way need no privilege on Linux, unlike device nodes,
                // so these rows run for every user.
                return ::mknodat(parent, name, (laid.kind == '|' ? S_IFIFO : S_IFSOCK) | 0644, 0);
            default:
                // O_EXCL makes a path listed twice in a row fail the build instead of passing
                // unnoticed.
                const int file =
                    ::openat(parent, name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                return file >= 0 ? ::close(file) : -1;
            }
        });
        if (!top || made != 0)
            return false;
        entries << laid;
    }
    // Times and owners last: making an entry changes its folder's times.
    for (const TreeEntry &laid : std::as_const(entries)) {
        // Sets the access and modification times, on a link itself and not on its target. The
        // change time cannot be set: it stays at the moment of building, which is why the rows
        // about age move Selection::now instead.
        const auto finish = [&](int parent, const char *name) {
            const timespec times[2] = {{now + laid.offset, 0}, {now + laid.offset, 0}};
            if (laid.timed && ::utimensat(parent, name, times, AT_SYMLINK_NOFOLLOW) != 0)
                return -1;
            return laid.other ? ::fchownat(parent, name, kOther, kOther, AT_SYMLINK_NOFOLLOW) : 0;
        };
        if (atEntry(top.get(), laid.path, finish) != 0)
            return false;
    }
    return true;
}

// What a walk could change of each entry below a folder, by path; read
// through descriptors, so that any name at any depth is read as it is.
using Tree = QMap<QByteArray, QByteArray>;

// Calls visit(folder, name, path, status) for every entry below a folder,
// a folder before what is in it; read through descriptors, so that any name
// at any depth is read as it is.
template <typename Visit> void walkTree(int folder, const QByteArray &prefix, const Visit &visit)
{
    for (const QByteArray &name : namesIn(folder)) {
        struct stat status = {};
        // An entry that is gone by now, or cannot be looked at, is left out without a word.
        if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        visit(folder, name, prefix + name, status);
        if (!S_ISDIR(status.st_mode))
            continue;
        const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        const Fd sub(::openat(folder, name.constData(), flags));
        // A folder that cannot be opened has been visited itself, but nothing in it is. Each level
        // keeps its own descriptor open until the folders below it are done.
        if (sub)
            walkTree(sub.get(), prefix + name + '/', visit);
    }
}

// The inode tells an untouched file from a new one of the same name, and the mode shows a folder
// left open or closed. Times are left out on purpose to compare: removing an entry changes those
// of its folder, which would count as a difference.
void describe(int folder, const QByteArray &prefix, Tree *tree)
{
    walkTree(folder, prefix,
             [tree](int, const QByteArray &, const QByteArray &path, const struct stat &status) {
                 tree->insert(path, "mode " + QByteArray::number(status.st_mode, 8) + " owner " +
                                        QByteArray::number(status.st_uid) + " inode " +
                                        QByteArray::number(quint64(status.st_ino)));
             });
}

// A root that cannot be opened gives an empty tree, the same as an empty folder.
Tree snapshot(const QByteArray &root)
{
    Tree tree;
    const Fd folder(::open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder)
        describe(folder.get(), {}, &tree);
    return tree;
}

// One line for each entry, so that a comparison names the entry that differs.
QList<QByteArray> lines(const Tree &tree)
{
    QList<QByteArray> all;
    // QMap goes through its keys in order, so two trees give their lines in the same order and can
    // be compared row by row.
    for (auto it = tree.cbegin(); it != tree.cend(); ++it)
        all << it.key() + "  " + it.value();
    return all;
}

// Creates the file or empties the one there. Its mode follows the umask, so callers that need an
// exact one set it afterwards.
bool writeFile(const QByteArray &path, const QByteArray &content)
{
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Opens a folder as the helper does: a starting point, and the folder below it.
bool openFolder(const QByteArray &path, OpenFolder *folder, std::string *why)
{
    OpenFolder start;
    // The empty relative path asks openBelow for the starting folder itself. It runs only if
    // openStart said Yes, so folder is usable only when the whole function returns true.
    return openStart(path.toStdString(), StartKind::Own, ::geteuid(), nullptr, &start, why) ==
               Opened::Yes &&
           openBelow(start, "", ::geteuid(), folder, why) == Opened::Yes;
}

struct Walked
{
    QList<QByteArray> listed; // removed, or in a listing, to be removed
    QStringList problems;
    long long count = 0;
    // In bytes, as the test of released blocks compares it with st_blocks times 512.
    long long freed = 0;
    long long failures = 0;
};

// One run of the walker with its reports gathered up. Listing and removing differ only in the
// mode, so the two results can be compared field by field.
Walked walk(const OpenFolder &folder, const QByteArray &given, Walk::Mode mode,
            const Selection &selection, const KeepList &keep, bool trash)
{
    Walked walked;
    Walk walker(mode, ::geteuid(), selection, keep);
    // Both callbacks are set before the walk starts, since it reports through them as it goes.
    walker.onListed = [&](const Listed &entry) {
        // Entries that stay because of the keep list are reported too, marked kept; they must not
        // count as removed. The path is copied into a QByteArray, as the report lasts only for the
        // call.
        if (!entry.kept)
            walked.listed << QByteArray(entry.path.data(), qsizetype(entry.path.size()));
    };
    walker.onProblem = [&](const std::string &sentence) {
        walked.problems << QString::fromStdString(sentence);
    };
    if (trash)
        emptyTrash(walker, folder, given.toStdString(), ::geteuid());
    else
        walker.run(folder, given.toStdString());
    // The order in which a walk meets entries is the file system's; sorting leaves only the set to
    // compare, in the same order that below() gives.
    std::sort(walked.listed.begin(), walked.listed.end());
    walked.count = walker.count();
    walked.freed = walker.freed();
    walked.failures = walker.failures();
    return walked;
}

// Sorted by bytes like Walked::listed, so that a row may name its paths in any order.
QList<QByteArray> below(const QByteArray &root, const QList<QByteArray> &relative)
{
    QList<QByteArray> paths;
    for (const QByteArray &path : relative)
        paths << root + '/' + path;
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Lists, then removes, the folder scratch/clean through the path
// scratch/given, and holds the run to the listing: the listing changes
// nothing, the run removes exactly what it listed, those are the expected
// entries, and nothing else below the scratch folder changes.
void listThenRemove(const QByteArray &scratch, const OpenFolder &folder, const Selection &selection,
                    const KeepList &keep, bool trash, const QList<QByteArray> &removed,
                    bool failing, Walked *ran = nullptr)
{
    // This is a link to the folder opened. The walk is told this path, yet the paths it reports
    // are expected below folder.physical, as the comparison with below() shows.
    const QByteArray given = scratch + "/given";
    const Tree before = snapshot(scratch);
    const Walked listing = walk(folder, given, Walk::Mode::List, selection, keep, trash);
    // A failed QCOMPARE returns from this helper only. A caller with more to do afterwards has to
    // ask QTest::currentTestFailed(), and ran is then left as it was.
    QCOMPARE(lines(snapshot(scratch)), lines(before));
    const Walked run = walk(folder, given, Walk::Mode::Remove, selection, keep, trash);
    QCOMPARE(run.listed, listing.listed);
    QCOMPARE(run.count, listing.count);
    QCOMPARE(run.freed, listing.freed);
    // A row that expects failures expects them from the listing as well: a listing that hides a
    // problem which the run then meets does not pass.
    QCOMPARE(listing.failures > 0, failing);
    QCOMPARE(run.failures > 0, failing);
    // Without expected failures the run may not report a problem either; the sentences are printed
    // if it does.
    QVERIFY2(failing || run.problems.isEmpty(), qPrintable(run.problems.join('\n')));
    QCOMPARE(run.listed, below(QByteArray::fromStdString(folder.physical), removed));
    // What a closed folder holds is in neither snapshot.
    Tree after = before;
    // Removing a path that the snapshot never held changes nothing, which lets rows name entries
    // inside closed folders.
    for (const QByteArray &path : removed)
        after.remove("clean/" + path);
    QCOMPARE(lines(snapshot(scratch)), lines(after));
    if (ran)
        *ran = run;
}

// Makes scratch/clean, the cleaned folder; scratch/given, the path the
// user knows it by; and scratch/victim, what no walk of it may touch.
bool makeScratch(const QByteArray &scratch)
{
    // The folders come before what is in them, as build needs. The link is absolute, because $S
    // becomes the scratch path.
    return build(scratch,
                 {"clean/", "given -> $S/clean", "victim/", "victim/file", "victim/sub/",
                  "victim/sub/inner"},
                 scratch);
}

// Looks at the first byte of each entry, so no entry may be empty. Only root can hand a file to
// kOther, and the tests skip such rows for others.
bool needsOtherUser(const QList<QByteArray> &tree)
{
    return std::any_of(tree.begin(), tree.end(), [](const QByteArray &e) { return e[0] == '!'; });
}

// A selection changed from the default by `change`.
Selection with(const std::function<void(Selection &)> &change)
{
    // Starts from the defaults, so a row states only the fields it is about.
    Selection selection;
    change(selection);
    return selection;
}

const Selection kWhenEmpty = with([](Selection &s) { s.folders = Selection::Folders::WhenEmpty; });

// --- The cookie edit's swap ---------------------------------------------------

// The profile folder of a swap is scratch/p; the copy the script made there.
const QByteArray kCopyName = ".cookies.sqlite.purgely-1";
const QByteArray kCopy = "p/" + kCopyName;

// Every entry below a folder with what a swap may change of it: a file's
// mode and bytes, a folder's mode, a link's target.
using Listing = QMap<QByteArray, QByteArray>;

// Unlike a snapshot, this holds bytes and no owner or inode: a swap puts a new file under an old
// name, and what counts is which bytes and mode end up there.
void list(int folder, const QByteArray &prefix, Listing *listing)
{
    walkTree(
        folder, prefix,
        [listing](int in, const QByteArray &name, const QByteArray &path,
                  const struct stat &status) {
            const QByteArray mode = QByteArray::number(status.st_mode & 07777, 8);
            if (S_ISLNK(status.st_mode)) {
                char target[PATH_MAX] = {};
                const ssize_t length = ::readlinkat(in, name.constData(), target, sizeof target);
                // A link that cannot be read gives -1, taken as length 0, so it is listed with an
                // empty target.
                listing->insert(path, "-> " + QByteArray(target, qMax<ssize_t>(length, 0)));
            } else if (S_ISDIR(status.st_mode)) {
                // The slash keeps a folder's key apart from a file's, so a folder in place of the
                // copy shows as another entry.
                listing->insert(path + '/', mode);
            } else {
                // A pipe is listed, never waited on.
                const Fd file(S_ISREG(status.st_mode) ? ::openat(in, name.constData(),
                                                                 O_RDONLY | O_NOFOLLOW | O_CLOEXEC)
                                                      : -1);
                std::string bytes;
                if (file)
                    readToEnd(file.get(), &bytes);
                // A pipe or an unreadable file has its mode, a space and no bytes, as in "600 ".
                listing->insert(path, mode + ' ' + QByteArray::fromStdString(bytes));
            }
        });
}

QList<QByteArray> listing(const QByteArray &root)
{
    Listing all;
    const Fd folder(::open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder)
        list(folder.get(), {}, &all);
    return lines(all);
}

// What a swap starts from: the database, 0640, with its log, journal and
// shared memory, and the changed copy, 0600, with its shared memory, each
// file's bytes saying which it is; beside the profile a file of the user's
// that no swap may touch.
const Listing kLaid = {{"outside", "600 victim"},
                       {"p/", "700"},
                       {"p/cookies.sqlite", "640 old"},
                       {"p/cookies.sqlite-wal", "600 wal"},
                       {"p/cookies.sqlite-journal", "600 journal"},
                       {"p/cookies.sqlite-shm", "600 shm"},
                       {kCopy, "600 new"},
                       {kCopy + "-shm", "600 copyshm"}};

// Makes p first, outside the loop, as the files need it; its own entry is then passed over.
// Everything else comes from kLaid, so the files and the expected listing cannot drift apart.
bool makeProfile(const QByteArray &scratch)
{
    if (::mkdir((scratch + "/p").constData(), 0700) != 0)
        return false;
    for (auto it = kLaid.cbegin(); it != kLaid.cend(); ++it) {
        if (it.key() == "p/")
            continue;
        // "640 old" splits into "640" and "old". The bytes of a laid file may therefore hold no
        // space.
        const QList<QByteArray> modeAndBytes = it.value().split(' ');
        const QByteArray path = scratch + '/' + it.key();
        // The mode is set after writing, as the umask has a say in the mode of a new file. It is
        // read as octal: "640" is 0640.
        if (!writeFile(path, modeAndBytes[1]) ||
            ::chmod(path.constData(), mode_t(modeAndBytes[0].toUInt(nullptr, 8))) != 0)
            return false;
    }
    return true;
}

// The profile laid out in scratch, opened as the helper opens it, and the
// database's stamp; empty when all went well, else what failed.
std::string openProfile(const QByteArray &scratch, OpenFolder *folder, std::string *stamp)
{
    if (!makeProfile(scratch))
        return "the profile could not be laid out";
    std::string why;
    if (!openFolder(scratch + "/p", folder, &why))
        return why;
    // The stamp is taken last, once every file is laid, so a later change to the database differs
    // from it.
    if (!databaseStamp(folder->fd.get(), "cookies.sqlite", stamp))
        return std::string("no stamp: ") + std::strerror(errno);
    return {};
}

// The laid listing with changes: "NAME" leaves NAME out, "NAME=WHAT" sets it.
QList<QByteArray> laidWith(const Paths &changes)
{
    Listing changed = kLaid;
    for (const QByteArray &change : changes) {
        // Only the first "=" divides, so a value may hold more of them. In the pair "p/=770" the
        // key is "p/" and the value "770"; a key already there is overwritten.
        const int equals = change.indexOf('=');
        if (equals < 0)
            changed.remove(change);
        else
            changed.insert(change.left(equals), change.mid(equals + 1));
    }
    return lines(changed);
}

// What the script's own failure paths then hold: the copy given the mode.
const Paths kCopyGivenTheMode = {kCopy + "=640 new"};

// Replaces the file at scratch/path by a new one of the user's.
bool replaceFile(const QByteArray &scratch, const QByteArray &path, const QByteArray &bytes)
{
    // The rename swaps in a file with another inode in one step, so the name is never missing. It
    // also takes scratch/fresh away, which would otherwise show up in the listing.
    const QByteArray fresh = scratch + "/fresh";
    return writeFile(fresh, bytes) && ::chmod(fresh.constData(), 0600) == 0 &&
           ::rename(fresh.constData(), (scratch + '/' + path).constData()) == 0;
}

// Changes the file in place: the inode stays, while size and bytes differ. This is the counterpart
// of replaceFile.
bool appendTo(const QByteArray &path, const QByteArray &bytes)
{
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}

// A fault that a swap row lays, and when: before the stamp is taken, after
// it, or at one of the swap's steps.
struct SwapFault
{
    // Moments outside the swap, kept in the same int as a SwapStep so that a single comparison
    // decides whether the fault is due.
    enum When
    {
        Never = -3,
        BeforeStamp = -2,
        AfterStamp = -1,
    };
    int when = Never; // a When, or a SwapStep
    // Empty in a default fault. It is not called then, because no caller asks for the moment
    // Never.
    std::function<bool(const QByteArray &scratch)> act;
};

SwapFault at(int when, std::function<bool(const QByteArray &scratch)> act)
{
    return {when, std::move(act)};
}

int step(SwapStep step)
{
    return static_cast<int>(step);
}

// A process of its own holding a POSIX lock on a file, as a running browser
// does, until it is destroyed.
class LockHolder
{
public:
    // Returns only after the child has reported whether it got the lock. One pipe carries that
    // single byte up; the other carries nothing, and its closing tells the child to end. A
    // separate process is needed because POSIX locks never conflict within one process.
    LockHolder(const QByteArray &path, short type)
    {
        int locked[2];
        if (::pipe(locked) != 0 || ::pipe(m_release) != 0)
            return;
        m_pid = ::fork();
        // The child closes its own copy of the release pipe's writing end first. With that copy
        // open its read below would never see the end of the file, and it would never exit.
        if (m_pid == 0) {
            ::close(locked[0]);
            ::close(m_release[1]);
            // Start and length stay 0, which for fcntl means the whole file, however long it
            // grows.
            struct flock lock = {};
            lock.l_type = type;
            lock.l_whence = SEEK_SET;
            // Open for both, since a read lock needs a descriptor open for reading and a write
            // lock one open for writing.
            const int file = ::open(path.constData(), O_RDWR | O_CLOEXEC);
            // F_SETLK does not wait, so a lock that is refused is reported as 'n' instead of
            // hanging the test.
            const char said = file >= 0 && ::fcntl(file, F_SETLK, &lock) == 0 ? 'y' : 'n';
            [[maybe_unused]] const ssize_t written = ::write(locked[1], &said, 1);
            char any;
            // Blocks until the parent closes its end, then leaves by _exit, which runs none of the
            // exit handlers or destructors inherited from the test.
            while (::read(m_release[0], &any, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(locked[1]);
        ::close(m_release[0]);
        char said = 'n';
        // The parent has closed its own writing end by now, so a child that dies without a word
        // gives a read of 0 and not a wait without end.
        m_held = m_pid > 0 && ::read(locked[0], &said, 1) == 1 && said == 'y';
        ::close(locked[0]);
    }
    ~LockHolder()
    {
        ::close(m_release[1]);
        // Comes after the release pipe is closed: the child ends only on that, and waiting for it
        // first would hang.
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
    }
    // A copy would close the same descriptor and wait for the same child a second time.
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;

    bool held() const { return m_held; }
    // The number that Swapped::holder must name when the swap finds the database in use.
    pid_t pid() const { return m_pid; }

private:
    int m_release[2] = {-1, -1};
    pid_t m_pid = -1;
    bool m_held = false;
};

} // namespace

Q_DECLARE_METATYPE(SwapFault)

class TestSweep : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs each _data slot first to fill the table, then the slot of the same name once for
    // each row.
    void walkSelects_data();
    void walkSelects();
    void keepListLines_data();
    void keepListLines();
    void keepListThatCannotBeReadRefuses();
    void freedCountsReleasedBlocks_data();
    void freedCountsReleasedBlocks();
    void mountsInsideStay();
    void closedFoldersOfTheUser();
    void emptyTrash_data();
    void emptyTrash();
    void closedTrashFilesKeepTheRecords();
    void swapIn_data();
    void swapIn();
    void swapInTakesOnlyACopysName();
    void swapInRefusesALockedDatabase_data();
    void swapInRefusesALockedDatabase();
    void removeCopy_data();
    void removeCopy();
};

// Each row gives a tree, a selection, the lines of a keep list and the paths that must go. All
// that is not named as removed must stay, since listThenRemove compares the whole scratch folder.
void TestSweep::walkSelects_data()
{
    QTest::addColumn<Paths>("tree");
    QTest::addColumn<Selection>("selection");
    QTest::addColumn<Paths>("keep"); // $R the folder, $G its given path, $S scratch
    QTest::addColumn<Paths>("removed");

    const Paths nested = {"a", "d/", "d/b", "d/e/", "d/e/c"};
    QTest::newRow("files go, folders stay")
        << nested << Selection() << Paths() << Paths{"a", "d/b", "d/e/c"};
    // The folder d goes only because d/e went first: a folder counts as empty after what was in it
    // has been removed.
    QTest::newRow("emptied folders go")
        << nested << kWhenEmpty << Paths() << Paths{"a", "d/b", "d/e/c", "d/e", "d"};
    // Two of these lead out to the victim folder from below, one goes up to the cleaned folder
    // itself and would send a walk that follows links round in a circle, and one leads nowhere.
    const Paths links = {"file -> $S/victim/file",
                         "folder -> $S/victim",
                         "d/",
                         "d/sub -> $S/victim/sub",
                         "d/e/",
                         "d/e/up -> ../..",
                         "d/e/relative -> ../../../victim/file",
                         "d/e/dangling -> nowhere"};
    QTest::newRow("links at every depth go as links, never followed")
        << links << kWhenEmpty << Paths() << pathsOf(links);
    // The folder d is the user's but stays, as d/theirs keeps it filled. The folder oe is empty
    // and stays because it is another's, while e goes once e/mine has.
    QTest::newRow("other users' entries stay, with their folders")
        << Paths{"mine", "!theirs", "d/", "!d/theirs", "!od/", "!od/theirs", "!oe/", "e/", "e/mine"}
        << kWhenEmpty << Paths() << Paths{"mine", "e/mine", "e"};
    const Paths special = {"fifo|", "socket=", "file", "link -> file"};
    QTest::newRow("special files go with the rest")
        << special << Selection() << Paths() << pathsOf(special);
    // The link leads to a regular file, but is itself none, so it stays.
    QTest::newRow("regular files only")
        << special << with([](Selection &s) { s.regularOnly = true; }) << Paths() << Paths{"file"};
    // The pattern has to match the whole name: c.Tmp.txt stays. The folder e.tmp matches, but the
    // default selection takes no folders, and a match on the folder does not select e.tmp/y in it.
    QTest::newRow("names ignore ASCII case")
        << Paths{"a.tmp", "B.TMP", "c.Tmp.txt", "d/", "d/x.tmp", "e.tmp/", "e.tmp/y"}
        << with([](Selection &s) { s.names = {"*.tmp"}; }) << Paths()
        << Paths{"a.tmp", "B.TMP", "d/x.tmp"};
    const Paths caches = {"a.cache/", "a.cache/b.cache", "other/",          "other/c.cache",
                          "empty/",   "e.cache/",        "e.cache/keep.txt"};
    // Both a.cache and other are emptied here, but only a.cache matches the pattern and goes. The
    // folder e.cache matches and stays, because keep.txt in it does not.
    QTest::newRow("folders go when selected and emptied") << caches << with([](Selection &s) {
        s.names = {"*.cache"};
        s.folders = Selection::Folders::WhenSelected;
    }) << Paths() << Paths{"a.cache/b.cache", "a.cache", "other/c.cache"};
    // With WhenEmpty the pattern picks only the files. So other goes once emptied, and empty,
    // which never held anything, goes too; e.cache still holds keep.txt.
    QTest::newRow("folders go when emptied, whatever their names")
        << caches << with([](Selection &s) {
               s.names = {"*.cache"};
               s.folders = Selection::Folders::WhenEmpty;
           })
        << Paths() << Paths{"a.cache/b.cache", "a.cache", "other/c.cache", "other", "empty"};
    // Selection::now is given here from the clock at the time the tree is
    // made; every entry was changed then.
    const Paths aged = {"old~-10000",   "young~7140", "d/~-10000",
                        "d/old~-10000", "n/~7140",    "n/old~-10000"};
    // The argument is an offset from the present; walkSelects adds the clock to it when the tree
    // stands.
    const auto olderThanAnHour = [](long long now) {
        return with([now](Selection &s) {
            s.olderThan = 3600;
            s.now = now;
            s.folders = Selection::Folders::WhenSelected;
        });
    };
    // Seen from 7200 seconds ahead, old was modified 17200 and changed about 7200 seconds ago,
    // both past 3600. The file young was modified only 60 seconds before that moment and stays,
    // and so does the folder n, though n/old goes from it.
    QTest::newRow("old when both modified and changed long ago")
        << aged << olderThanAnHour(7200) << Paths() << Paths{"old", "d/old", "d", "n/old"};
    // From 1800 seconds ahead the modification times are old enough, but each entry was changed
    // only about 1800 seconds before, less than 3600.
    QTest::newRow("not old while changed recently")
        << aged << olderThanAnHour(1800) << Paths() << Paths();
    // The name is skipped for a folder and for a file alike. As d/cache stays, d is never empty
    // and stays too.
    QTest::newRow("skipped names stay with all below them")
        << Paths{"cache/", "cache/a", "d/", "d/cache", "d/x", "x"} << with([](Selection &s) {
               s.skipNames = {"cache"};
               s.folders = Selection::Folders::WhenEmpty;
           })
        << Paths() << Paths{"d/x", "x"};
    // The folder e is empty and WhenEmpty is set, yet it is expected to stay along with d: only
    // the file a goes.
    QTest::newRow("only what is directly in it")
        << Paths{"a", "d/", "d/b", "e/"} << with([](Selection &s) {
               s.maxDepth = 1;
               s.folders = Selection::Folders::WhenEmpty;
           })
        << Paths() << Paths{"a"};
    // Line breaks would split such paths in a list kept by lines, and 0xff and 0xfe never occur in
    // UTF-8. The paths must come through byte for byte.
    const Paths odd = {"new\nline", "bad\xff", "d\n/", "d\n/x\xfe\n", "\\ \t/"};
    QTest::newRow("names with line breaks and invalid UTF-8")
        << odd << kWhenEmpty << Paths() << pathsOf(odd);
    Paths deep;
    QByteArray at;
    // Each level adds 201 bytes. With a PATH_MAX of 4096 the loop ends after 21 levels, at 4221
    // bytes, with a folder and a file in each.
    while (at.size() <= PATH_MAX) {
        at += QByteArray(200, 'x') + '/';
        deep << at << at + "f";
    }
    QTest::newRow("deeper than PATH_MAX") << deep << kWhenEmpty << Paths() << pathsOf(deep);
    // The placeholder is a path only after walkSelects has expanded it; the excluded paths go
    // through the same expansion as the keep lines.
    QTest::newRow("excluded paths stay") << Paths{"ex/", "ex/a", "b"} << with([](Selection &s) {
        s.excluded = {"$R/ex"};
        s.folders = Selection::Folders::WhenEmpty;
    }) << Paths() << Paths{"b"};

    const Paths kept = {"k/", "k/a", "k/s/", "k/s/b", "x"};
    QTest::newRow("a kept folder stays with all below")
        << kept << kWhenEmpty << Paths{"$R/k"} << Paths{"x"};
    QTest::newRow("a trailing slash on a kept path means nothing")
        << kept << kWhenEmpty << Paths{"$R/k/"} << Paths{"x"};
    // The keep line goes through the link scratch/given while the walk reports physical paths.
    // Both spellings have to keep k/s, and k stays as the folder above it.
    QTest::newRow("kept by the path the user gives")
        << kept << kWhenEmpty << Paths{"$G/k/s"} << Paths{"k/a", "x"};
    // Both "-" and "." sort before "/", so these names fall between c/x and anything below it in
    // byte order. None of them is below c/x, and none is kept.
    QTest::newRow("a kept path keeps no longer name")
        << Paths{"c/", "c/x", "c/x-y", "c/xy", "c/x.d/", "c/x.d/z"} << kWhenEmpty << Paths{"$R/c/x"}
        << Paths{"c/x-y", "c/xy", "c/x.d/z", "c/x.d"};
    // Keeping a folder above the cleaned one keeps all that is in the cleaned one.
    QTest::newRow("a folder above kept") << kept << kWhenEmpty << Paths{"$S"} << Paths();
    QTest::newRow("the given folder kept") << kept << kWhenEmpty << Paths{"$G"} << Paths();
}

void TestSweep::walkSelects()
{
    QFETCH(Paths, tree);
    QFETCH(Selection, selection);
    QFETCH(Paths, keep);
    QFETCH(Paths, removed);
    if (needsOtherUser(tree) && !isRoot())
        QSKIP("only root gives entries to another user");
    Scratch scratch;
    QVERIFY(makeScratch(scratch.path));
    QVERIFY(build(scratch.path + "/clean", tree, scratch.path));
    OpenFolder folder;
    std::string why;
    QVERIFY2(openFolder(scratch.path + "/clean", &folder, &why), why.c_str());

    // Works on a copy of the path. $R is the folder as opened, $G the link the user knows it by;
    // the two name the same folder in different words.
    const auto expand = [&](QByteArray path) {
        return path.replace("$R", QByteArray::fromStdString(folder.physical))
            .replace("$G", scratch.path + "/given")
            .replace("$S", scratch.path);
    };
    QByteArray lines;
    for (const QByteArray &line : std::as_const(keep))
        lines += expand(line) + '\n';
    // The list goes through a real file, beside the cleaned folder and written before the first
    // snapshot, so it is the same in all of them.
    KeepList keepList;
    QVERIFY(writeFile(scratch.path + "/keep", lines));
    QVERIFY(keepList.read((scratch.path + "/keep").toStdString()));
    for (std::string &path : selection.excluded)
        path = expand(QByteArray::fromStdString(path)).toStdString();
    // Only rows with an age need the clock. It is read after the tree is built, so the entries'
    // change times do not lie after the offset's starting point.
    if (selection.olderThan >= 0)
        selection.now += std::time(nullptr);
    listThenRemove(scratch.path, folder, selection, keepList, false, removed, false);
}

void TestSweep::keepListLines_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("kept");

    QTest::newRow("the path itself") << QByteArray("/a\n/c/x\n") << QByteArray("/c/x") << true;
    QTest::newRow("below it") << QByteArray("/c/x\n") << QByteArray("/c/x/y/z") << true;
    QTest::newRow("not the folder above") << QByteArray("/c/x\n") << QByteArray("/c") << false;
    QTest::newRow("no longer name") << QByteArray("/c/x\n") << QByteArray("/c/xy") << false;
    QTest::newRow("no name with a suffix") << QByteArray("/c/x\n") << QByteArray("/c/x-y") << false;
    QTest::newRow("a trailing slash means nothing")
        << QByteArray("/c/x//\n") << QByteArray("/c/x/y") << true;
    QTest::newRow("the last line without a line break")
        << QByteArray("/a\n/c/x") << QByteArray("/c/x") << true;
    // The line and the path asked for are the same bytes here, and still nothing is kept: only a
    // line that starts with a slash counts.
    QTest::newRow("a relative line keeps nothing")
        << QByteArray("/a\nc/x\n") << QByteArray("c/x") << false;
    QTest::newRow("a line led by a space keeps nothing")
        << QByteArray("/a\n /c/x\n") << QByteArray(" /c/x") << false;
}

void TestSweep::keepListLines()
{
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, path);
    QFETCH(bool, kept);
    Scratch scratch;
    QVERIFY(writeFile(scratch.path + "/keep", list));
    KeepList keep;
    QVERIFY(keep.read((scratch.path + "/keep").toStdString()));
    QCOMPARE(keep.keepsOrAbove(path.toStdString()), kept);
    // The same lines given one by one through one buffer, as a reader of
    // lines gives them: the list holds its own copy.
    KeepList added;
    std::string line;
    // Splitting "/a\n/c/x\n" gives a last line that is empty; it is added as well and must keep
    // nothing.
    for (const QByteArray &text : list.split('\n')) {
        // Overwrites the buffer that the line before was given in. A list that held on to the
        // buffer would find its earlier lines changed.
        line.assign(text.constData(), static_cast<size_t>(text.size()));
        added.add(line);
    }
    QCOMPARE(added.keepsOrAbove(path.toStdString()), kept);
}

void TestSweep::keepListThatCannotBeReadRefuses()
{
    // Root reads a file of any mode.
    if (isRoot())
        PURGELY_RERUN_IN_CHILD(asUnprivilegedUser());
    Scratch scratch;
    QVERIFY(makeTree(scratch.path, {"folder/", "closed"}));
    // With mode 0 the owner cannot open the file either, unless root, hence the run as another
    // user.
    QVERIFY(::chmod((scratch.path + "/closed").constData(), 0) == 0);
    KeepList keep;
    // A list that is not there keeps nothing; one that is there must be read.
    QVERIFY(keep.read((scratch.path + "/missing").toStdString()));
    QVERIFY(!keep.read((scratch.path + "/closed").toStdString()));
    QCOMPARE(errno, EACCES);
    // Opening a folder for reading succeeds; it is reading bytes from it that fails with EISDIR. A
    // list must therefore check the read and not just the open.
    QVERIFY(!keep.read((scratch.path + "/folder").toStdString()));
    QCOMPARE(errno, EISDIR);
    // A pipe is no list, and opening it never waits for a writer.
    QVERIFY(::mkfifo((scratch.path + "/pipe").constData(), 0600) == 0);
    // No process ever writes to this pipe, so an open that waits would hang the test here.
    QVERIFY(!keep.read((scratch.path + "/pipe").toStdString()));
}

void TestSweep::freedCountsReleasedBlocks_data()
{
    QTest::addColumn<bool>("sparse");
    QTest::addColumn<QByteArray>("secondLink");
    QTest::addColumn<bool>("frees");

    QTest::newRow("a sparse file: its blocks, not its size") << true << QByteArray() << true;
    QTest::newRow("two links inside: counted once") << false << QByteArray("clean/d/h") << true;
    // The file loses one of its names and counts as removed, but its blocks stay in use through
    // the other name.
    QTest::newRow("a link outside: nothing freed") << false << QByteArray("outside") << false;
}

void TestSweep::freedCountsReleasedBlocks()
{
    QFETCH(bool, sparse);
    QFETCH(QByteArray, secondLink);
    QFETCH(bool, frees);
    Scratch scratch;
    QVERIFY(makeScratch(scratch.path));
    QVERIFY(makeTree(scratch.path, {"clean/d/"}));
    const QByteArray file = scratch.path + "/clean/f";
    {
        QFile data(QFile::decodeName(file));
        QVERIFY(data.open(QIODevice::WriteOnly));
        // The size becomes 16 MiB and the only data are 4096 bytes written at 8 MiB; the rest are
        // holes. The block around this closes the file, so its data are handed over before stat
        // looks at it.
        if (sparse)
            QVERIFY(data.resize(16 << 20) && data.seek(8 << 20));
        QVERIFY(data.write(QByteArray(sparse ? 4096 : 65536, 'x')) > 0);
    }
    if (!secondLink.isEmpty())
        QVERIFY(::link(file.constData(), (scratch.path + '/' + secondLink).constData()) == 0);
    struct stat status = {};
    QVERIFY(::stat(file.constData(), &status) == 0);
    // st_blocks counts in units of 512 bytes, whatever the block size of the file system: 8 of
    // them make 4096 bytes.
    const long long blocks = static_cast<long long>(status.st_blocks) * 512;
    // Where holes take up space the blocks cover the full size, and the row could not tell the two
    // ways of counting apart.
    if (sparse && blocks >= status.st_size)
        QSKIP("this file system keeps no sparse files");

    OpenFolder folder;
    std::string why;
    QVERIFY2(openFolder(scratch.path + "/clean", &folder, &why), why.c_str());
    QList<QByteArray> removed{"f"};
    // "clean/d/h" becomes "d/h", the path relative to the cleaned folder. A second link outside is
    // not the walk's to remove, so it is not added.
    if (secondLink.startsWith("clean/"))
        removed << secondLink.mid(6);
    Walked run;
    listThenRemove(scratch.path, folder, Selection(), KeepList(), false, removed, false, &run);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(run.count, static_cast<long long>(removed.size()));
    QCOMPARE(run.freed, frees ? blocks : 0);
}

void TestSweep::mountsInsideStay()
{
    PURGELY_RERUN_IN_CHILD(inOwnNamespaces());
    Scratch scratch;
    QVERIFY(makeScratch(scratch.path));
    QVERIFY(build(scratch.path,
                  {"source/", "source/s", "clean/a", "clean/tmpfs/", "clean/bind/", "clean/file",
                   "clean/d/", "clean/d/b", "clean/d/deep/"},
                  scratch.path));
    // Undoes the mounts whichever way the test ends. It is declared after scratch and so destroyed
    // before it: the mounts are gone when the scratch folder is removed. The last mount goes
    // first.
    struct Mounts
    {
        QList<QByteArray> points;
        ~Mounts()
        {
            for (auto it = points.crbegin(); it != points.crend(); ++it)
                ::umount2(it->constData(), MNT_DETACH);
        }
    } mounts;
    const QByteArray clean = scratch.path + "/clean";
    const QByteArray source = scratch.path + "/source";
    const auto mount = [&](const QByteArray &from, const QByteArray &at, const char *type) {
        // A bind is asked for with a null type, which qstrcmp finds different from "tmpfs".
        const bool bind = qstrcmp(type, "tmpfs") != 0;
        if (::mount(from.constData(), at.constData(), type, bind ? MS_BIND : 0, nullptr) != 0)
            return false;
        mounts.points << at;
        return true;
    };
    // Only the first mount may skip the test. Once it has worked, a failure of the others is a
    // failure of the test.
    if (!mount("purgely-test", clean + "/tmpfs", "tmpfs"))
        QSKIP(qPrintable(QStringLiteral("cannot mount: %1").arg(qt_error_string(errno))));
    QVERIFY(makeTree(clean + "/tmpfs", {"t", "u/", "u/v"}));
    // Binds of the same disk keep its device number: only the mount tells.
    QVERIFY(mount(source, clean + "/bind", nullptr));
    QVERIFY(mount(source, clean + "/d/deep", nullptr));
    // A single file can be a mount point as well; clean/file now shows source/s.
    QVERIFY(mount(source + "/s", clean + "/file", nullptr));

    OpenFolder folder;
    std::string why;
    QVERIFY2(openFolder(clean, &folder, &why), why.c_str());
    // The folder d loses d/b but stays, as the mount point d/deep is still in it. The snapshots
    // look through the mounts, so a file lost behind one would show.
    listThenRemove(scratch.path, folder, kWhenEmpty, KeepList(), false, {"a", "d/b"}, false);
    if (QTest::currentTestFailed())
        return;
    // Named one by one, as the finder names them: still nothing across a mount.
    const QList<QByteArray> before = lines(snapshot(scratch.path));
    KeepList keep;
    Walk walk(Walk::Mode::Remove, ::geteuid(), Selection(), keep);
    int listed = 0;
    walk.onListed = [&](const Listed &) { ++listed; };
    // The first name is a mount point itself, the other two lie behind one. Staying out of them is
    // no failure, so the count of failures must be 0 as well.
    walk.removeNamed(folder, clean.toStdString(), {"file", "bind/s", "tmpfs/t"});
    QCOMPARE(listed, 0);
    QCOMPARE(walk.failures(), 0LL);
    QCOMPARE(lines(snapshot(scratch.path)), before);
}

void TestSweep::closedFoldersOfTheUser()
{
    // Root reads and enters folders of any mode.
    if (isRoot())
        PURGELY_RERUN_IN_CHILD(asUnprivilegedUser());
    Scratch scratch;
    QVERIFY(makeScratch(scratch.path));
    QVERIFY(makeTree(scratch.path,
                     {"clean/locked/", "clean/locked/a", "clean/locked/sub/", "clean/locked/sub/b",
                      "clean/writeOnly/", "clean/writeOnly/c", "clean/open"}));
    const QByteArray clean = scratch.path + "/clean";
    // From the inside out, since nothing below locked can be reached once its mode is 0. The
    // folder sub can be read but not changed, and writeOnly can be changed but not read.
    const auto closeThem = [&] {
        return ::chmod((clean + "/locked/sub").constData(), 0500) == 0 &&
               ::chmod((clean + "/locked").constData(), 0) == 0 &&
               ::chmod((clean + "/writeOnly").constData(), 0300) == 0;
    };
    QVERIFY(closeThem());
    OpenFolder folder;
    std::string why;
    QVERIFY2(openFolder(clean, &folder, &why), why.c_str());

    // An ordinary walk names what it cannot read and leaves it as it is.
    const Walked run = walk(folder, clean, Walk::Mode::Remove, kWhenEmpty, KeepList(), false);
    QCOMPARE(run.listed, QList<QByteArray>{clean + "/open"});
    // One for locked and one for writeOnly. The folder sub is not counted, because the walk never
    // gets as far as seeing it.
    QCOMPARE(run.failures, 2LL);
    QCOMPARE(run.problems.size(), 2);
    QVERIFY(run.problems.filter(QFile::decodeName(clean + "/locked")).size() == 1);
    QVERIFY(run.problems.filter(QFile::decodeName(clean + "/writeOnly")).size() == 1);
    // Opened only to look inside: a file below a folder of mode 0 cannot be found by its path,
    // even by the owner.
    QVERIFY(::chmod((clean + "/locked").constData(), 0700) == 0);
    QVERIFY(::chmod((clean + "/writeOnly").constData(), 0700) == 0);
    for (const char *path : {"/locked/a", "/locked/sub/b", "/writeOnly/c"})
        QVERIFY2(exists(clean + path), path);
    QVERIFY(closeThem());

    // The trash's walk opens them first, and its listing closes them again.
    const Selection opening = with([](Selection &s) {
        s.folders = Selection::Folders::WhenEmpty;
        s.makeOpen = true;
    });
    // The snapshots record modes, so a listing that left a folder open would fail here. The
    // entries inside the closed folders are in no snapshot; for them the listed paths are the
    // proof.
    listThenRemove(scratch.path, folder, opening, KeepList(), false,
                   {"locked/a", "locked/sub/b", "locked/sub", "locked", "writeOnly/c", "writeOnly"},
                   false);
}

void TestSweep::emptyTrash_data()
{
    QTest::addColumn<Paths>("tree");
    QTest::addColumn<Paths>("keep"); // $R the trash
    QTest::addColumn<Paths>("removed");
    QTest::addColumn<bool>("failing");

    // The folders files, info and expunged stay themselves, empty; only what is in them goes.
    QTest::newRow("entries go with their descriptions")
        << Paths{"files/",           "files/a",          "files/d/",  "files/d/x",   "info/",
                 "info/a.trashinfo", "info/d.trashinfo", "expunged/", "expunged/e/", "expunged/e/y"}
        << Paths() << Paths{"files/a",          "files/d/x",    "files/d",   "info/a.trashinfo",
                            "info/d.trashinfo", "expunged/e/y", "expunged/e"}
        << false;
    // The folder d loses nothing, as its one file is another's, so d and its description stay.
    // Only a, which really went, takes its description along.
    QTest::newRow("an entry that stays keeps its description")
        << Paths{"files/", "files/a",          "!files/o",         "files/d/",        "!files/d/o",
                 "info/",  "info/a.trashinfo", "info/o.trashinfo", "info/d.trashinfo"}
        << Paths() << Paths{"files/a", "info/a.trashinfo"} << false;
    QTest::newRow("a kept entry keeps its description")
        << Paths{"files/", "files/k", "info/", "info/k.trashinfo"} << Paths{"$R/files/k"} << Paths()
        << false;
    // The entry stray has no .trashinfo ending and goes too: it describes nothing in files.
    QTest::newRow("descriptions of nothing go")
        << Paths{"files/", "info/", "info/gone.trashinfo", "info/stray"} << Paths()
        << Paths{"info/gone.trashinfo", "info/stray"} << false;
    QTest::newRow("without files, every description is of nothing")
        << Paths{"info/", "info/a.trashinfo"} << Paths() << Paths{"info/a.trashinfo"} << false;
    // Differs from the row before, where files is missing: here it is there but is a link. Even
    // gone.trashinfo stays, and the walk must report a failure.
    QTest::newRow("files a link: nothing goes")
        << Paths{"real/", "real/a",           "files -> real",
                 "info/", "info/a.trashinfo", "info/gone.trashinfo"}
        << Paths() << Paths() << true;
    QTest::newRow("files another user's: nothing goes")
        << Paths{"!files/", "info/", "info/gone.trashinfo"} << Paths() << Paths() << true;
}

void TestSweep::emptyTrash()
{
    QFETCH(QList<QByteArray>, tree);
    QFETCH(QList<QByteArray>, keep);
    QFETCH(QList<QByteArray>, removed);
    QFETCH(bool, failing);
    if (needsOtherUser(tree) && !isRoot())
        QSKIP("only root gives entries to another user");
    Scratch scratch;
    QVERIFY(makeScratch(scratch.path));
    QVERIFY(build(scratch.path + "/clean", tree, scratch.path));
    OpenFolder trash;
    std::string why;
    QVERIFY2(openFolder(scratch.path + "/clean", &trash, &why), why.c_str());
    QByteArray lines;
    // Only $R is expanded here, so the keep lines of this table may use no other placeholder.
    for (QByteArray line : std::as_const(keep))
        lines += line.replace("$R", QByteArray::fromStdString(trash.physical)) + '\n';
    KeepList keepList;
    QVERIFY(writeFile(scratch.path + "/keep", lines));
    QVERIFY(keepList.read((scratch.path + "/keep").toStdString()));
    const Selection selection = with([](Selection &s) {
        s.folders = Selection::Folders::WhenEmpty;
        s.makeOpen = true;
    });
    listThenRemove(scratch.path, trash, selection, keepList, true, removed, failing);
}

void TestSweep::closedTrashFilesKeepTheRecords()
{
    // Root reads and enters folders of any mode.
    if (isRoot())
        PURGELY_RERUN_IN_CHILD(asUnprivilegedUser());
    const Selection selection = with([](Selection &s) {
        s.folders = Selection::Folders::WhenEmpty;
        s.makeOpen = true;
    });
    // With mode 0000 the folder can be neither entered nor listed, with 0300 only entered. In both
    // cases what it holds cannot be told from outside, so a description must not be taken for one
    // of nothing.
    for (const mode_t mode : {0000, 0300}) {
        Scratch scratch;
        QVERIFY(makeScratch(scratch.path));
        QVERIFY(makeTree(scratch.path, {"clean/files/", "clean/files/a", "clean/info/",
                                        "clean/info/a.trashinfo", "clean/info/gone.trashinfo"}));
        QVERIFY(::chmod((scratch.path + "/clean/files").constData(), mode) == 0);
        OpenFolder trash;
        std::string why;
        QVERIFY2(openFolder(scratch.path + "/clean", &trash, &why), why.c_str());
        // Nothing may be removed, although makeOpen is set, and both runs must report a failure.
        // The description gone.trashinfo has no entry and still stays.
        listThenRemove(scratch.path, trash, selection, KeepList(), true, {}, true);
        if (QTest::currentTestFailed()) {
            // The modes are no rows of a table, so QTest would not say which of them failed.
            qWarning("with files/ of mode %o", mode);
            return;
        }
    }
}

void TestSweep::swapIn_data()
{
    QTest::addColumn<SwapFault>("fault");
    QTest::addColumn<int>("outcome"); // a SwapOutcome
    QTest::addColumn<Paths>("changes");
    QTest::addColumn<bool>("needsRoot");

    const auto outcome = [](SwapOutcome how) { return static_cast<int>(how); };
    // The copy was 0600; in the database's place it has the database's mode, 0640, and its own
    // bytes.
    QTest::newRow("the copy takes the place; the logs and both -shm go")
        << SwapFault() << outcome(SwapOutcome::Done)
        << Paths{"p/cookies.sqlite=640 new",
                 "p/cookies.sqlite-wal",
                 "p/cookies.sqlite-journal",
                 "p/cookies.sqlite-shm",
                 kCopy,
                 kCopy + "-shm"}
        << false;
    // The copy has been given the mode 0640 by the time the change is noticed, and keeps it. All
    // else is as laid, and the database keeps the added byte.
    QTest::newRow("the database changed since the stamp")
        << at(SwapFault::AfterStamp,
              [](const QByteArray &s) { return appendTo(s + "/p/cookies.sqlite", "+"); })
        << outcome(SwapOutcome::Changed) << (Paths{"p/cookies.sqlite=640 old+"} + kCopyGivenTheMode)
        << false;
    QTest::newRow("its log changed once the copy was ready")
        << at(step(SwapStep::CopyReady),
              [](const QByteArray &s) { return appendTo(s + "/p/cookies.sqlite-wal", "+"); })
        << outcome(SwapOutcome::Changed)
        << (Paths{"p/cookies.sqlite-wal=600 wal+"} + kCopyGivenTheMode) << false;
    // The value after the first "=" is "-> ../outside", the way list() writes a link. The file
    // outside stays "600 victim": neither its mode nor its bytes were changed through the link.
    QTest::newRow("the copy a link: neither it nor its target changes")
        << at(SwapFault::BeforeStamp,
              [](const QByteArray &s) {
                  return ::unlink((s + '/' + kCopy).constData()) == 0 &&
                         ::symlink("../outside", (s + '/' + kCopy).constData()) == 0;
              })
        << outcome(SwapOutcome::CopyRefused) << Paths{kCopy + "=-> ../outside"} << false;
    QTest::newRow("the copy a folder")
        << at(SwapFault::BeforeStamp,
              [](const QByteArray &s) {
                  return ::unlink((s + '/' + kCopy).constData()) == 0 &&
                         ::mkdir((s + '/' + kCopy).constData(), 0700) == 0;
              })
        << outcome(SwapOutcome::CopyRefused) << Paths{kCopy, kCopy + "/=700"} << false;
    // The value is the mode, a space and no bytes. A swap that opened the pipe and waited for a
    // writer would never return.
    QTest::newRow("the copy a pipe")
        << at(SwapFault::BeforeStamp,
              [](const QByteArray &s) {
                  return ::unlink((s + '/' + kCopy).constData()) == 0 &&
                         ::mkfifo((s + '/' + kCopy).constData(), 0600) == 0;
              })
        << outcome(SwapOutcome::CopyRefused) << Paths{kCopy + "=600 "} << false;
    // No changes are expected because a listing holds no owners; the outcome shows that the copy
    // was refused, and its mode stayed 0600.
    QTest::newRow("the copy another user's")
        << at(SwapFault::BeforeStamp,
              [](const QByteArray &s) {
                  return ::chown((s + '/' + kCopy).constData(), kOther, kOther) == 0;
              })
        << outcome(SwapOutcome::CopyRefused) << Paths() << true;
    // The second name stays too, with its old mode: a mode given to the copy would have shown on
    // both names, since they are one file.
    QTest::newRow("the copy with a second name")
        << at(SwapFault::BeforeStamp,
              [](const QByteArray &s) {
                  return ::link((s + '/' + kCopy).constData(), (s + "/p/second").constData()) == 0;
              })
        << outcome(SwapOutcome::CopyRefused) << Paths{"p/second=600 new"} << false;
    // The name that the journal would move to is taken. The -wal file must be back under its own
    // name, as it is not among the changes, and the file in the way keeps its bytes.
    QTest::newRow("a log cannot go aside: no file replaced, the log moved comes back")
        << at(SwapFault::BeforeStamp,
              [](const QByteArray &s) {
                  return writeFile(s + '/' + kCopy + ".old-journal", "taken") &&
                         ::chmod((s + '/' + kCopy + ".old-journal").constData(), 0600) == 0;
              })
        << outcome(SwapOutcome::LogStays)
        << (Paths{kCopy + ".old-journal=600 taken"} + kCopyGivenTheMode) << false;
    // Strikes after both logs have been moved and before the copy is placed. The database and its
    // logs are not among the changes, so they must all be as laid.
    QTest::newRow("the copy's name taken by another file: it stays, the logs come back")
        << at(step(SwapStep::LogsAside),
              [](const QByteArray &s) { return replaceFile(s, kCopy, "other"); })
        << outcome(SwapOutcome::NotPlaced) << Paths{kCopy + "=600 other"} << false;
    // Two of the files due for removal are replaced after the copy is in place. These stay, while
    // the copy's -shm and the journal moved aside still go.
    QTest::newRow("what is left goes only while it is what was read")
        << at(step(SwapStep::Placed),
              [](const QByteArray &s) {
                  return replaceFile(s, "p/cookies.sqlite-shm", "browser's") &&
                         replaceFile(s, kCopy + ".old-wal", "browser's");
              })
        << outcome(SwapOutcome::Done)
        << Paths{"p/cookies.sqlite=640 new",
                 "p/cookies.sqlite-wal",
                 "p/cookies.sqlite-journal",
                 "p/cookies.sqlite-shm=600 browser's",
                 kCopy + ".old-wal=600 browser's",
                 kCopy,
                 kCopy + "-shm"}
        << false;
    // The copy keeps its mode of 0600 here, so the folder is refused before anything in it has
    // been touched.
    QTest::newRow("others may write in the folder")
        << at(SwapFault::AfterStamp,
              [](const QByteArray &s) { return ::chmod((s + "/p").constData(), 0770) == 0; })
        << outcome(SwapOutcome::Shared) << Paths{"p/=770"} << false;
    QTest::newRow("the folder another user's")
        << at(SwapFault::AfterStamp,
              [](const QByteArray &s) {
                  return ::chown((s + "/p").constData(), kOther, kOther) == 0;
              })
        << outcome(SwapOutcome::NotYours) << Paths() << true;
}

void TestSweep::swapIn()
{
    QFETCH(SwapFault, fault);
    QFETCH(int, outcome);
    QFETCH(Paths, changes);
    QFETCH(bool, needsRoot);
    if (needsRoot && !isRoot())
        QSKIP("only root gives files to another user");
    Scratch scratch;
    QVERIFY(makeProfile(scratch.path));
    // Adds 1 for a fault laid and 100 for one that could not be. Exactly 1 at the end thus means
    // laid once and with success.
    int laid = 0;
    const auto layAt = [&](int when) {
        if (fault.when == when)
            laid += fault.act(scratch.path) ? 1 : 100;
    };

    // Before the folder is opened and the stamp taken, so the swap cannot see this fault as a
    // change.
    layAt(SwapFault::BeforeStamp);
    OpenFolder folder;
    std::string why;
    QVERIFY2(openFolder(scratch.path + "/p", &folder, &why), why.c_str());
    std::string stamp;
    QVERIFY(databaseStamp(folder.fd.get(), "cookies.sqlite", &stamp));
    layAt(SwapFault::AfterStamp);
    setSwapPause([&](SwapStep reached) { layAt(step(reached)); });
    const Swapped swapped = purgely::sweep::swapIn(folder, "cookies.sqlite",
                                                   kCopyName.toStdString(), stamp, ::geteuid());
    // The callback refers to variables of this function, so it is taken out before a failed
    // comparison below can return.
    setSwapPause({});
    QCOMPARE(laid, fault.when == SwapFault::Never ? 0 : 1);
    QCOMPARE(static_cast<int>(swapped.outcome), outcome);
    // Files are back in the folder's owner's hands for the scratch's removal.
    ::chown((scratch.path + "/p").constData(), ::geteuid(), ::getegid());
    // Compares the whole scratch folder, so a file left behind, such as a log moved aside, fails
    // the row just as a missing one does.
    QCOMPARE(listing(scratch.path), laidWith(changes));
}

void TestSweep::swapInTakesOnlyACopysName()
{
    Scratch scratch;
    OpenFolder folder;
    std::string stamp;
    const std::string failed = openProfile(scratch.path, &folder, &stamp);
    QVERIFY2(failed.empty(), failed.c_str());
    // The database's own log, a regular file of the user's, is no copy.
    const Swapped swapped =
        purgely::sweep::swapIn(folder, "cookies.sqlite", "cookies.sqlite-wal", stamp, ::geteuid());
    QCOMPARE(swapped.outcome, SwapOutcome::CopyRefused);
    // The log is unchanged down to its mode: it was refused before the step that gives a copy the
    // database's mode.
    QCOMPARE(listing(scratch.path), laidWith({}));
}

void TestSweep::swapInRefusesALockedDatabase_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<short>("type");

    QTest::newRow("a read lock on the database") << QByteArray("cookies.sqlite") << short(F_RDLCK);
    // The second file is locked while the database itself is free, so looking at the database
    // alone would not be enough.
    QTest::newRow("a write lock on its -shm") << QByteArray("cookies.sqlite-shm") << short(F_WRLCK);
}

void TestSweep::swapInRefusesALockedDatabase()
{
    QFETCH(QByteArray, file);
    QFETCH(short, type);
    Scratch scratch;
    OpenFolder folder;
    std::string stamp;
    const std::string failed = openProfile(scratch.path, &folder, &stamp);
    QVERIFY2(failed.empty(), failed.c_str());
    // Lives to the end of the function, so the lock is held through the swap and the listing.
    const LockHolder browser(scratch.path + "/p/" + file, type);
    QVERIFY(browser.held());
    const Swapped swapped = purgely::sweep::swapIn(folder, "cookies.sqlite",
                                                   kCopyName.toStdString(), stamp, ::geteuid());
    QCOMPARE(swapped.outcome, SwapOutcome::InUse);
    QCOMPARE(swapped.holder, static_cast<long>(browser.pid()));
    // As with a database that changed, the copy already has the mode 0640 when the lock is found;
    // nothing else differs.
    QCOMPARE(listing(scratch.path), laidWith(kCopyGivenTheMode));
}

void TestSweep::removeCopy_data()
{
    QTest::addColumn<Paths>("tree"); // in scratch/p; $S the scratch folder
    QTest::addColumn<QByteArray>("copy");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<bool>("swappedMeanwhile"); // the file read is replaced before it goes
    // How many files stayed that should have gone, or -1 when the call refused to begin.
    QTest::addColumn<int>("stayed");
    QTest::addColumn<Paths>("left"); // below scratch

    const QByteArray c = kCopyName;
    // A log moved aside may hold what could not go back: it is no copy's.
    QTest::newRow("the copy goes with SQLite's files beside it")
        << Paths{c, c + "-wal", c + "-journal", c + "-shm", "cookies.sqlite", c + ".old-wal"} << c
        << 0700 << false << 0 << Paths{"outside", "p/", "p/cookies.sqlite", kCopy + ".old-wal"};
    // The link stays and counts as 1, but the -wal file beside it still goes: it is missing from
    // what is left.
    QTest::newRow("a link by its name stays, and what it leads to")
        << Paths{c + " -> $S/outside", c + "-wal"} << c << 0700 << false << 1
        << Paths{"outside", "p/", kCopy};
    QTest::newRow("a folder by its name stays with what it holds")
        << Paths{c + "/", c + "/inner"} << c << 0700 << false << 1
        << Paths{"outside", "p/", kCopy + '/', kCopy + "/inner"};
    QTest::newRow("another user's file stays")
        << Paths{'!' + c} << c << 0700 << false << 1 << Paths{"outside", "p/", kCopy};
    // The name is the same and the file behind it is not, so the removal must go by the file it
    // read and not by the name.
    QTest::newRow("a file that took its name meanwhile stays")
        << Paths{c} << c << 0700 << true << 1 << Paths{"outside", "p/", kCopy};
    // The result is -1 and not 1, and the database's log stays as well, though its name is the
    // given one with "-wal" added.
    QTest::newRow("a name that is no copy's: nothing goes")
        << Paths{"cookies.sqlite", "cookies.sqlite-wal"} << QByteArray("cookies.sqlite") << 0700
        << false << -1 << Paths{"outside", "p/", "p/cookies.sqlite", "p/cookies.sqlite-wal"};
    QTest::newRow("others may write in the folder: nothing goes")
        << Paths{c} << c << 0770 << false << -1 << Paths{"outside", "p/", kCopy};
}

void TestSweep::removeCopy()
{
    QFETCH(Paths, tree);
    QFETCH(QByteArray, copy);
    QFETCH(int, folderMode);
    QFETCH(bool, swappedMeanwhile);
    QFETCH(int, stayed);
    QFETCH(Paths, left);
    if (needsOtherUser(tree) && !isRoot())
        QSKIP("only root gives entries to another user");
    Scratch scratch;
    QVERIFY(writeFile(scratch.path + "/outside", "victim"));
    QVERIFY(::mkdir((scratch.path + "/p").constData(), 0700) == 0);
    QVERIFY(build(scratch.path + "/p", tree, scratch.path));
    // Set after the tree is built, so that the row's mode is exact whatever the umask.
    QVERIFY(::chmod((scratch.path + "/p").constData(), mode_t(folderMode)) == 0);
    OpenFolder folder;
    std::string why;
    QVERIFY2(openFolder(scratch.path + "/p", &folder, &why), why.c_str());
    int swapped = 0;
    if (swappedMeanwhile) {
        setSwapPause([&](SwapStep reached) {
            // Replaces the file only the first time this step is reached; the count goes on and
            // shows below that the step was reached at all.
            if (reached == SwapStep::CopyRead && swapped++ == 0)
                QVERIFY(replaceFile(scratch.path, "p/" + copy, "the user's"));
        });
    }
    // Read through the folder's own descriptor, so these keys lack the "p/" that those of the
    // later listing have.
    const Listing before = [&] {
        Listing all;
        list(folder.fd.get(), {}, &all);
        return all;
    }();
    QCOMPARE(purgely::sweep::removeCopy(folder, copy.toStdString(), ::geteuid()), stayed);
    setSwapPause({});
    QCOMPARE(swapped > 0, swappedMeanwhile);
    Listing after;
    const Fd root(::open(scratch.path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    list(root.get(), {}, &after);
    // A QMap gives its keys in order, so the row's paths are sorted to match.
    std::sort(left.begin(), left.end());
    QCOMPARE(after.keys(), left);
    // What stays is as it was, byte for byte.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // Entries that went are passed over, as the comparison of the keys has covered them. In
        // the row with a replaced file the bytes differ on purpose.
        if (after.contains("p/" + it.key()) && !swappedMeanwhile)
            QCOMPARE(after.value("p/" + it.key()), it.value());
    }
}

PURGELY_CORE_TEST_MAIN(TestSweep)
#include "tst_sweep.moc"
