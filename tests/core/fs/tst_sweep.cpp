/*
 * Lays out trees of files in a scratch folder, lets a walk list and then remove what a selection
 * picks, and compares the result with the expected entries. A row's tree is written as short
 * strings, which parse() and build() turn into entries on disk. The main path is makeScratch(),
 * build(), openFolder() and then listThenRemove(), which calls walk() once in each mode and takes
 * snapshots around both. Some cases depend on who runs them: entries of another user need root,
 * closed folders need an ordinary user, and mounts need namespaces of their own.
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
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <functional>

using namespace purgely::sweep;
using namespace purgely::test;

// Qt Test stores the columns of a row as variants, so a type of our own has to be declared before
// addColumn and QFETCH can carry it. The macro specializes a Qt template and must stand outside
// the namespaces.
Q_DECLARE_METATYPE(purgely::sweep::Selection)

namespace {

using Paths = QList<QByteArray>;

// Whose entries are "another user's" in these tests.
constexpr uid_t kOther = 65534;

// Opens the folder at a relative path below a descriptor one component at a
// time, so that no path handed to the system grows past PATH_MAX.
Fd openRelative(int top, const QByteArray &relative)
{
    // Opening "." gives a second descriptor for the same folder, so the Fd does not take over the
    // one the caller passed. An empty relative path ends here and yields the top folder. Once a
    // component cannot be opened the rest are passed over and an invalid Fd is returned.
    Fd at(::openat(top, ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (const QByteArray &part : relative.split('/')) {
        if (at && !part.isEmpty())
            at = Fd(::openat(at.get(), part.constData(),
                             O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return at;
}

// Runs an *at() call on the entry at a relative path below a descriptor.
int atEntry(int top, const QByteArray &path, const std::function<int(int, const char *)> &call)
{
    // For "d/e/c" the call gets a descriptor of d/e and the name "c". Without a slash the index is
    // -1, so the parent is the top folder and the name is the whole path.
    const int slash = path.lastIndexOf('/');
    const Fd parent = openRelative(top, slash < 0 ? QByteArray() : path.left(slash));
    return parent ? call(parent.get(), path.mid(slash + 1).constData()) : -1;
}

// An entry of a tree as the rows write it: "name" an empty file, "name/" a
// folder, "name -> target" a link ($S in the target stands for the scratch
// folder), "name|" a fifo, "name=" a socket; a leading "!" gives it to
// another user, a trailing "~N" sets its times N seconds from now.
struct TreeEntry
{
    // Relative to the root given to build(), with the marks already taken off.
    QByteArray path;
    QByteArray target;
    char kind = 'f'; // 'f' file, 'd' folder, 'l' link, '|' fifo, '=' socket
    bool other = false;
    bool timed = false;
    // Seconds from the moment build() starts, negative for the past; used only when timed is set.
    qint64 offset = 0;
};

// Takes the marks off from the outside inwards, since each hides the next: "!", then the link
// target, then the time, then the ending that tells the kind. "d/~-10000" first loses its time,
// leaving "d/", and so becomes the folder "d" dated 10000 seconds back.
TreeEntry parse(QByteArray entry)
{
    TreeEntry laid;
    laid.other = entry.startsWith('!');
    if (laid.other)
        entry.remove(0, 1);
    const int arrow = entry.indexOf(" -> ");
    if (arrow >= 0) {
        laid.target = entry.mid(arrow + 4);
        entry.truncate(arrow);
        laid.kind = 'l';
    }
    // By now the target is cut off, so a tilde in it is not taken for a time. A tilde as the first
    // character is part of the name.
    const int tilde = entry.lastIndexOf('~');
    if (tilde > 0) {
        laid.timed = true;
        laid.offset = entry.mid(tilde + 1).toLongLong();
        entry.truncate(tilde);
    }
    if (entry.endsWith('/') || entry.endsWith('|') || entry.endsWith('=')) {
        // A fifo and a socket use their own mark as the kind; only the slash of a folder becomes a
        // letter.
        laid.kind = entry.endsWith('/') ? 'd' : entry.back();
        entry.chop(1);
    }
    laid.path = entry;
    return laid;
}

// Gives the expected removals for rows where the whole tree goes, without repeating the list
// stripped of its marks.
QList<QByteArray> pathsOf(const QList<QByteArray> &tree)
{
    QList<QByteArray> paths;
    for (const QByteArray &entry : tree)
        paths << parse(entry).path;
    return paths;
}

// Makes the entries in the order given, so a folder has to come before what it holds: mkdirat
// makes one level at a time. Stops with false at the first entry that fails, leaving those made
// before it in place.
bool build(const QByteArray &root, const QList<QByteArray> &tree, const QByteArray &scratch)
{
    const Fd top(::open(root.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    // Read once, so that all offsets in a tree count from the same second.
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
                // mknodat makes the socket as a bare entry in the folder, with no process
                // listening on it. Neither kind needs root, unlike device nodes.
                return ::mknodat(parent, name, (laid.kind == '|' ? S_IFIFO : S_IFSOCK) | 0644, 0);
            default:
                // O_EXCL makes a name listed twice fail instead of passing as one file.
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
        // Both calls act on a link itself, or they would change its target, which may lie in
        // scratch/victim. The two times set are those of access and modification. The time of
        // change cannot be set and stays at the present, which the rows on age count on.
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

// Goes down recursively and records type and mode, owner and inode. The inode tells an entry left
// alone from a new one made under the same name. Links are recorded but not entered. A folder that
// cannot be opened has its own line, but nothing below it appears.
void describe(int folder, const QByteArray &prefix, Tree *tree)
{
    for (const QByteArray &name : namesIn(folder)) {
        struct stat status = {};
        if (::fstatat(folder, name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        tree->insert(prefix + name, "mode " + QByteArray::number(status.st_mode, 8) + " owner " +
                                        QByteArray::number(status.st_uid) + " inode " +
                                        QByteArray::number(quint64(status.st_ino)));
        if (!S_ISDIR(status.st_mode))
            continue;
        const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        const Fd sub(::openat(folder, name.constData(), flags));
        if (sub)
            describe(sub.get(), prefix + name + '/', tree);
    }
}

// The keys are relative to the root, which has no entry itself. A root that cannot be opened gives
// an empty tree.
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
    // The map hands out its keys in order, so two equal trees give equal lists.
    QList<QByteArray> all;
    for (auto it = tree.cbegin(); it != tree.cend(); ++it)
        all << it.key() + "  " + it.value();
    return all;
}

bool writeFile(const QByteArray &path, const QByteArray &content)
{
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Opens a folder as the helper does: a starting point, and the folder below it.
bool openFolder(const QByteArray &path, OpenFolder *folder, std::string *why)
{
    // The empty name asks for the starting folder itself. The starting point is gone when this
    // returns, so the caller works with the second folder alone. On failure the sentence in why
    // tells the reason.
    OpenFolder start;
    return openStart(path.toStdString(), StartKind::Own, ::geteuid(), nullptr, &start, why) ==
               Opened::Yes &&
           openBelow(start, "", ::geteuid(), folder, why) == Opened::Yes;
}

struct Walked
{
    QList<QByteArray> listed; // removed, or in a listing, to be removed
    QStringList problems;
    long long count = 0;
    long long freed = 0;
    long long failures = 0;
};

// Runs one walk and collects what it reports. With trash set, emptyTrash() drives the walker
// instead of a plain run, but the callbacks and counters are read the same way.
Walked walk(const OpenFolder &folder, const QByteArray &given, Walk::Mode mode,
            const Selection &selection, const KeepList &keep, bool trash)
{
    Walked walked;
    Walk walker(mode, ::geteuid(), selection, keep);
    // Entries reported as kept are left out, so the list holds only what goes. The path is copied
    // with its length and not decoded, so names that are not UTF-8 still compare byte for byte.
    walker.onListed = [&](const Listed &entry) {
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
    // Sorted so that the comparisons do not depend on the order in which a walk meets the entries.
    std::sort(walked.listed.begin(), walked.listed.end());
    walked.count = walker.count();
    walked.freed = walker.freed();
    walked.failures = walker.failures();
    return walked;
}

// Sorted by bytes like the paths in Walked, so a row may name its expected entries in any order.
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
    // This is a link to the cleaned folder. The walk is told this path but must report entries
    // under the physical one, as the comparison with below() shows.
    const QByteArray given = scratch + "/given";
    const Tree before = snapshot(scratch);
    const Walked listing = walk(folder, given, Walk::Mode::List, selection, keep, trash);
    QCOMPARE(lines(snapshot(scratch)), lines(before));
    const Walked run = walk(folder, given, Walk::Mode::Remove, selection, keep, trash);
    QCOMPARE(run.listed, listing.listed);
    QCOMPARE(run.count, listing.count);
    QCOMPARE(run.freed, listing.freed);
    // The listing must foresee a failure too, not only the run that removes.
    QCOMPARE(listing.failures > 0, failing);
    QCOMPARE(run.failures > 0, failing);
    QVERIFY2(failing || run.problems.isEmpty(), qPrintable(run.problems.join('\n')));
    QCOMPARE(run.listed, below(QByteArray::fromStdString(folder.physical), removed));
    // What a closed folder holds is in neither snapshot.
    Tree after = before;
    // Snapshots start at the scratch folder, hence the prefix. Taking the expected entries out of
    // the first snapshot also checks that scratch/victim and the modes of all that stays are as
    // they were.
    for (const QByteArray &path : removed)
        after.remove("clean/" + path);
    QCOMPARE(lines(snapshot(scratch)), lines(after));
    // Reached only if every comparison above held, because a failed one returns from this function
    // alone. A caller that goes on to use the result has to ask QTest::currentTestFailed() first.
    if (ran)
        *ran = run;
}

// Makes scratch/clean, the cleaned folder; scratch/given, the path the
// user knows it by; and scratch/victim, what no walk of it may touch.
bool makeScratch(const QByteArray &scratch)
{
    // The order matters: victim/ and victim/sub/ come before what they hold. The link is written
    // with $S because build() puts in the absolute path.
    return build(scratch,
                 {"clean/", "given -> $S/clean", "victim/", "victim/file", "victim/sub/",
                  "victim/sub/inner"},
                 scratch);
}

bool needsOtherUser(const QList<QByteArray> &tree)
{
    return std::any_of(tree.begin(), tree.end(), [](const QByteArray &e) { return e[0] == '!'; });
}

// A selection changed from the default by `change`.
Selection with(const std::function<void(Selection &)> &change)
{
    Selection selection;
    change(selection);
    return selection;
}

// Under this choice a folder goes once nothing is left in it, whatever its name.
const Selection kWhenEmpty = with([](Selection &s) { s.folders = Selection::Folders::WhenEmpty; });

} // namespace

class TestSweep : public QObject
{
    Q_OBJECT

private slots:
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
};

// The rows are made before there is a scratch folder, so paths that depend on it are written with
// marks, and walkSelects() puts the real ones in.
void TestSweep::walkSelects_data()
{
    QTest::addColumn<Paths>("tree");
    QTest::addColumn<Selection>("selection");
    QTest::addColumn<Paths>("keep"); // $R the folder, $G its given path, $S scratch
    QTest::addColumn<Paths>("removed");

    const Paths nested = {"a", "d/", "d/b", "d/e/", "d/e/c"};
    QTest::newRow("files go, folders stay")
        << nested << Selection() << Paths() << Paths{"a", "d/b", "d/e/c"};
    QTest::newRow("emptied folders go")
        << nested << kWhenEmpty << Paths() << Paths{"a", "d/b", "d/e/c", "d/e", "d"};
    // Following any of these would do visible harm: two lead to files in victim, two to its
    // folders, and "up" leads back to the cleaned folder itself, which would make a loop.
    // "dangling" has no target at all and must still go.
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
    // The walk runs as root here, which could remove all of these, so it is the owner and not a
    // lack of permission that keeps them. d/ is the user's own but still holds d/theirs, while oe/
    // is empty and stays for its owner alone.
    QTest::newRow("other users' entries stay, with their folders")
        << Paths{"mine", "!theirs", "d/", "!d/theirs", "!od/", "!od/theirs", "!oe/", "e/", "e/mine"}
        << kWhenEmpty << Paths() << Paths{"mine", "e/mine", "e"};
    const Paths special = {"fifo|", "socket=", "file", "link -> file"};
    QTest::newRow("special files go with the rest")
        << special << Selection() << Paths() << pathsOf(special);
    QTest::newRow("regular files only")
        << special << with([](Selection &s) { s.regularOnly = true; }) << Paths() << Paths{"file"};
    // The pattern has to match the whole name, so "c.Tmp.txt" stays. A folder whose name matches
    // does not select what it holds: e.tmp/y stays.
    QTest::newRow("names ignore ASCII case")
        << Paths{"a.tmp", "B.TMP", "c.Tmp.txt", "d/", "d/x.tmp", "e.tmp/", "e.tmp/y"}
        << with([](Selection &s) { s.names = {"*.tmp"}; }) << Paths()
        << Paths{"a.tmp", "B.TMP", "d/x.tmp"};
    const Paths caches = {"a.cache/", "a.cache/b.cache", "other/",          "other/c.cache",
                          "empty/",   "e.cache/",        "e.cache/keep.txt"};
    // Both conditions have to hold. other/ is emptied but its name does not match, and e.cache/
    // matches but still holds keep.txt.
    QTest::newRow("folders go when selected and emptied") << caches << with([](Selection &s) {
        s.names = {"*.cache"};
        s.folders = Selection::Folders::WhenSelected;
    }) << Paths() << Paths{"a.cache/b.cache", "a.cache", "other/c.cache"};
    // Now other/ and empty/ go as well. e.cache/ stays as before, since keep.txt is not selected.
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
    // The value given is an offset; walkSelects() adds the clock to it. Moving now ahead makes up
    // for the time of change, which cannot be set back.
    const auto olderThanAnHour = [](long long now) {
        return with([now](Selection &s) {
            s.olderThan = 3600;
            s.now = now;
            s.folders = Selection::Folders::WhenSelected;
        });
    };
    // With now two hours ahead, each entry was changed 7200 seconds ago, past the limit of 3600.
    // "old" was modified 17200 seconds ago and goes; "young" only 60 and stays. n/ stays too,
    // although n/old goes: removing that file dates n/ to the present, 7200 seconds back, so its
    // time must count as it was before.
    QTest::newRow("old when both modified and changed long ago")
        << aged << olderThanAnHour(7200) << Paths() << Paths{"old", "d/old", "d", "n/old"};
    // With now half an hour ahead the last change is 1800 seconds old, under the limit, so even
    // entries modified 11800 seconds ago stay.
    QTest::newRow("not old while changed recently")
        << aged << olderThanAnHour(1800) << Paths() << Paths();
    // The name is skipped at any depth and for files as well as folders. d/ stays because the file
    // d/cache is left in it.
    QTest::newRow("skipped names stay with all below them")
        << Paths{"cache/", "cache/a", "d/", "d/cache", "d/x", "x"} << with([](Selection &s) {
               s.skipNames = {"cache"};
               s.folders = Selection::Folders::WhenEmpty;
           })
        << Paths() << Paths{"d/x", "x"};
    // e/ is empty and directly in the folder, yet it stays along with d/: at this depth only the
    // file goes.
    QTest::newRow("only what is directly in it")
        << Paths{"a", "d/", "d/b", "e/"} << with([](Selection &s) {
               s.maxDepth = 1;
               s.folders = Selection::Folders::WhenEmpty;
           })
        << Paths() << Paths{"a"};
    const Paths odd = {"new\nline", "bad\xff", "d\n/", "d\n/x\xfe\n", "\\ \t/"};
    QTest::newRow("names with line breaks and invalid UTF-8")
        << odd << kWhenEmpty << Paths() << pathsOf(odd);
    Paths deep;
    // Each turn adds 201 bytes. Where PATH_MAX is 4096, 20 turns reach 4020 and the 21st 4221, so
    // the deepest entries cannot be named by one path in a system call. The parts stay short
    // enough to be opened one at a time.
    QByteArray at;
    while (at.size() <= PATH_MAX) {
        at += QByteArray(200, 'x') + '/';
        deep << at << at + "f";
    }
    QTest::newRow("deeper than PATH_MAX") << deep << kWhenEmpty << Paths() << pathsOf(deep);
    QTest::newRow("excluded paths stay") << Paths{"ex/", "ex/a", "b"} << with([](Selection &s) {
        s.excluded = {"$R/ex"};
        s.folders = Selection::Folders::WhenEmpty;
    }) << Paths() << Paths{"b"};

    const Paths kept = {"k/", "k/a", "k/s/", "k/s/b", "x"};
    QTest::newRow("a kept folder stays with all below")
        << kept << kWhenEmpty << Paths{"$R/k"} << Paths{"x"};
    QTest::newRow("a trailing slash on a kept path means nothing")
        << kept << kWhenEmpty << Paths{"$R/k/"} << Paths{"x"};
    // The list names k/s through the link, while the walk reports physical paths; the entry has to
    // be kept under either. k/ then stays because k/s is still in it.
    QTest::newRow("kept by the path the user gives")
        << kept << kWhenEmpty << Paths{"$G/k/s"} << Paths{"k/a", "x"};
    // All the other names begin with "c/x", so a bare prefix test would keep them. A kept path
    // covers another only if that one is equal or goes on with a slash.
    QTest::newRow("a kept path keeps no longer name")
        << Paths{"c/", "c/x", "c/x-y", "c/xy", "c/x.d/", "c/x.d/z"} << kWhenEmpty << Paths{"$R/c/x"}
        << Paths{"c/x-y", "c/xy", "c/x.d/z", "c/x.d"};
    // The cleaned folder lies below the kept one, so everything in it is kept, though the list
    // names nothing inside it.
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

    // $R needs folder.physical, so this can be used only after openFolder() has succeeded.
    const auto expand = [&](QByteArray path) {
        return path.replace("$R", QByteArray::fromStdString(folder.physical))
            .replace("$G", scratch.path + "/given")
            .replace("$S", scratch.path);
    };
    QByteArray lines;
    for (const QByteArray &line : std::as_const(keep))
        lines += expand(line) + '\n';
    KeepList keepList;
    // The list lies beside the cleaned folder and is written before the first snapshot, so it
    // counts as one more entry that must not change.
    QVERIFY(writeFile(scratch.path + "/keep", lines));
    QVERIFY(keepList.read((scratch.path + "/keep").toStdString()));
    for (std::string &path : selection.excluded)
        path = expand(QByteArray::fromStdString(path)).toStdString();
    // Until here now is only the offset from the row. The clock is added after the tree is built,
    // so the entries were changed no later than this moment. Rows without an age limit are left
    // alone.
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
    // The path asked for is relative too, so the text matches exactly and still is not kept: a
    // line counts only if it starts at the root.
    QTest::newRow("a relative line keeps nothing")
        << QByteArray("/a\nc/x\n") << QByteArray("c/x") << false;
    // The space is not trimmed, which leaves a line that does not begin with a slash.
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
    // A list that ends in a line break splits into one more, empty piece: "/c/x\n" gives "/c/x"
    // and "". The empty line is added as well and must keep nothing.
    for (const QByteArray &text : list.split('\n')) {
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
    QVERIFY(::chmod((scratch.path + "/closed").constData(), 0) == 0);
    KeepList keep;
    // A list that is not there keeps nothing; one that is there must be read.
    QVERIFY(keep.read((scratch.path + "/missing").toStdString()));
    QVERIFY(!keep.read((scratch.path + "/closed").toStdString()));
    // The reason for the refusal is handed over in errno, so it has to be looked at before another
    // call can change it.
    QCOMPARE(errno, EACCES);
    QVERIFY(!keep.read((scratch.path + "/folder").toStdString()));
    QCOMPARE(errno, EISDIR);
    // A pipe is no list, and opening it never waits for a writer.
    QVERIFY(::mkfifo((scratch.path + "/pipe").constData(), 0600) == 0);
    QVERIFY(!keep.read((scratch.path + "/pipe").toStdString()));
}

void TestSweep::freedCountsReleasedBlocks_data()
{
    // The second link is a path below the scratch folder, empty for none. The last column tells
    // whether removing the names in the cleaned folder gives the blocks back.
    QTest::addColumn<bool>("sparse");
    QTest::addColumn<QByteArray>("secondLink");
    QTest::addColumn<bool>("frees");

    QTest::newRow("a sparse file: its blocks, not its size") << true << QByteArray() << true;
    // The blocks are released only when the last name goes, so the walk must add them once and not
    // for each name.
    QTest::newRow("two links inside: counted once") << false << QByteArray("clean/d/h") << true;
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
        // The block around this closes the file before its size and blocks are read below.
        QFile data(QFile::decodeName(file));
        QVERIFY(data.open(QIODevice::WriteOnly));
        if (sparse)
            QVERIFY(data.resize(16 << 20) && data.seek(8 << 20));
        // The sparse file is 16 MiB long with 4096 bytes written at 8 MiB, so most of it is a
        // hole. The other is 65536 bytes without a gap.
        QVERIFY(data.write(QByteArray(sparse ? 4096 : 65536, 'x')) > 0);
    }
    if (!secondLink.isEmpty())
        QVERIFY(::link(file.constData(), (scratch.path + '/' + secondLink).constData()) == 0);
    struct stat status = {};
    QVERIFY(::stat(file.constData(), &status) == 0);
    // st_blocks counts units of 512 bytes, whatever block size the file system uses.
    const long long blocks = static_cast<long long>(status.st_blocks) * 512;
    if (sparse && blocks >= status.st_size)
        QSKIP("this file system keeps no sparse files");

    OpenFolder folder;
    std::string why;
    QVERIFY2(openFolder(scratch.path + "/clean", &folder, &why), why.c_str());
    QList<QByteArray> removed{"f"};
    // Only a link inside the cleaned folder is removed. The prefix of six characters is cut off,
    // so "clean/d/h" is expected as "d/h".
    if (secondLink.startsWith("clean/"))
        removed << secondLink.mid(6);
    Walked run;
    listThenRemove(scratch.path, folder, Selection(), KeepList(), false, removed, false, &run);
    if (QTest::currentTestFailed())
        return;
    // Names are counted, not files: two links inside make 2 here, although their blocks are
    // counted once below.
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
    // Takes the mounts down on every way out of the test, a failed check or a skip included. It is
    // declared after scratch and so destroyed before it, which keeps the mounts out of whatever
    // Scratch does at its end. The last mount goes first, and MNT_DETACH works even while one is
    // in use.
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
        // Binds are made with a null type, which qstrcmp accepts and strcmp would not.
        const bool bind = qstrcmp(type, "tmpfs") != 0;
        if (::mount(from.constData(), at.constData(), type, bind ? MS_BIND : 0, nullptr) != 0)
            return false;
        // Noted only once the mount is there, so the destructor does not unmount a plain folder.
        mounts.points << at;
        return true;
    };
    if (!mount("purgely-test", clean + "/tmpfs", "tmpfs"))
        QSKIP(qPrintable(QStringLiteral("cannot mount: %1").arg(qt_error_string(errno))));
    // Made after mounting, so these entries are in the tmpfs and not in the folder it covers. The
    // snapshots go down into mounts, so a loss here or in source/ would show.
    QVERIFY(makeTree(clean + "/tmpfs", {"t", "u/", "u/v"}));
    // Binds of the same disk keep its device number: only the mount tells.
    QVERIFY(mount(source, clean + "/bind", nullptr));
    QVERIFY(mount(source, clean + "/d/deep", nullptr));
    // A single file can be a mount point as well, so the check cannot be made for folders alone.
    QVERIFY(mount(source + "/s", clean + "/file", nullptr));

    OpenFolder folder;
    std::string why;
    QVERIFY2(openFolder(clean, &folder, &why), why.c_str());
    // d/ loses d/b but stays, because the mount point d/deep is still in it.
    listThenRemove(scratch.path, folder, kWhenEmpty, KeepList(), false, {"a", "d/b"}, false);
    if (QTest::currentTestFailed())
        return;
    // Named one by one, as the finder names them: still nothing across a mount.
    const QList<QByteArray> before = lines(snapshot(scratch.path));
    KeepList keep;
    Walk walk(Walk::Mode::Remove, ::geteuid(), Selection(), keep);
    int listed = 0;
    // Counts entries reported as kept too: what lies across a mount is not to be reported at all.
    walk.onListed = [&](const Listed &) { ++listed; };
    walk.removeNamed(folder, clean.toStdString(), {"file", "bind/s", "tmpfs/t"});
    QCOMPARE(listed, 0);
    // Passing over a mount is not a failure, unlike a folder that cannot be read.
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
    // From the inside out, since nothing below locked/ can be reached once its mode is 0. Each
    // mode closes in its own way: 0500 can be listed but not emptied, 0 neither listed nor
    // entered, and 0300 entered but not listed.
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
    // One for locked/ and one for writeOnly/. locked/sub lies behind the first and is not reached,
    // so it adds none.
    QCOMPARE(run.failures, 2LL);
    QCOMPARE(run.problems.size(), 2);
    QVERIFY(run.problems.filter(QFile::decodeName(clean + "/locked")).size() == 1);
    QVERIFY(run.problems.filter(QFile::decodeName(clean + "/writeOnly")).size() == 1);
    // Opened again only so that the files inside can be looked at; closeThem() then restores the
    // modes for the second half.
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
    // Modes are part of the snapshots, so a listing that left locked/ or writeOnly/ open would
    // fail the comparison.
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

    // An entry files/NAME belongs with info/NAME.trashinfo. The folders files/, info/ and
    // expunged/ stay even when emptied, although the selection lets empty folders go.
    QTest::newRow("entries go with their descriptions")
        << Paths{"files/",           "files/a",          "files/d/",  "files/d/x",   "info/",
                 "info/a.trashinfo", "info/d.trashinfo", "expunged/", "expunged/e/", "expunged/e/y"}
        << Paths() << Paths{"files/a",          "files/d/x",    "files/d",   "info/a.trashinfo",
                            "info/d.trashinfo", "expunged/e/y", "expunged/e"}
        << false;
    // files/d belongs to the user but cannot be emptied because of d/o, so it stays, and its
    // description has to stay with it.
    QTest::newRow("an entry that stays keeps its description")
        << Paths{"files/", "files/a",          "!files/o",         "files/d/",        "!files/d/o",
                 "info/",  "info/a.trashinfo", "info/o.trashinfo", "info/d.trashinfo"}
        << Paths() << Paths{"files/a", "info/a.trashinfo"} << false;
    QTest::newRow("a kept entry keeps its description")
        << Paths{"files/", "files/k", "info/", "info/k.trashinfo"} << Paths{"$R/files/k"} << Paths()
        << false;
    // Nothing in files/ answers to either name. "stray" goes although it lacks the .trashinfo
    // ending.
    QTest::newRow("descriptions of nothing go")
        << Paths{"files/", "info/", "info/gone.trashinfo", "info/stray"} << Paths()
        << Paths{"info/gone.trashinfo", "info/stray"} << false;
    QTest::newRow("without files, every description is of nothing")
        << Paths{"info/", "info/a.trashinfo"} << Paths() << Paths{"info/a.trashinfo"} << false;
    // With files/ not a real folder there is no telling which descriptions still have an entry, so
    // even gone.trashinfo stays, and the walk counts a failure. real/a shows that the link was not
    // followed.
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
    // The marks are replaced in a copy of the line, with the physical path, so the trash has to be
    // opened first.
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
    // With mode 0000 files/ can be neither listed nor entered; with 0300 a known name in it could
    // still be looked up, but the names cannot be listed.
    for (const mode_t mode : {0000, 0300}) {
        Scratch scratch;
        QVERIFY(makeScratch(scratch.path));
        QVERIFY(makeTree(scratch.path, {"clean/files/", "clean/files/a", "clean/info/",
                                        "clean/info/a.trashinfo", "clean/info/gone.trashinfo"}));
        QVERIFY(::chmod((scratch.path + "/clean/files").constData(), mode) == 0);
        OpenFolder trash;
        std::string why;
        QVERIFY2(openFolder(scratch.path + "/clean", &trash, &why), why.c_str());
        // Although makeOpen is set, files/ itself is not opened up. Nothing is expected to go, not
        // even gone.trashinfo, and both the listing and the run must report a failure.
        listThenRemove(scratch.path, trash, selection, KeepList(), true, {}, true);
        // A failed comparison leaves only listThenRemove(), so the loop has to stop itself. These
        // turns are not rows of a table, so the mode is printed to tell which one failed.
        if (QTest::currentTestFailed()) {
            qWarning("with files/ of mode %o", mode);
            return;
        }
    }
}

PURGELY_CORE_TEST_MAIN(TestSweep)
#include "tst_sweep.moc"
