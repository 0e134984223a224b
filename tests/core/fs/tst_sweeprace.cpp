/*
 * Checks that opening folders and removing entries act on the very folder or file that was
 * examined, even when links, other owners or a swapped name come between. Each test builds a fresh
 * tree in a Scratch folder, runs one call or walk on it and then looks at what is left on disk.
 * Most rows put the result they expect in a data column. The tests of changes in mid-operation
 * install a callback which renames entries at a chosen step, and they require that the change
 * really happened before they judge the result. Tests that need entries of several users skip
 * themselves unless run as root.
 */
#include "core/fs/sweep.h"
#include "core/fs/sweepscratch.h"
#include "support/filetree.h"
#include "support/rerun.h"
#include "support/testmain.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace purgely::sweep;
using namespace purgely::test;

namespace {

// The user whose folders are opened, and another one. Neither is root, so
// that the trust given to root's entries shows apart from the user's own.
constexpr uid_t kUser = 4242;
// Kept different from kUser and from 0, because the rows tell three owners apart: the user,
// another one and root.
constexpr uid_t kOther = 65534;

// Each entry below a folder with its mode, owner and inode.
void describe(const QByteArray &path, QList<QByteArray> *lines)
{
    // O_NOFOLLOW makes the open fail on a link, so a snapshot does not wander out of the tree it
    // describes.
    const Fd folder(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    for (const QByteArray &name : namesIn(folder.get())) {
        struct stat status = {};
        // The status is that of a link itself, not of its target. An entry that can't be read is
        // left out, and so shows up as a difference when two snapshots are compared.
        if (::fstatat(folder.get(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        *lines << path + '/' + name + ' ' + QByteArray::number(status.st_mode, 8) + ' ' +
                      QByteArray::number(status.st_uid) + ' ' +
                      QByteArray::number(quint64(status.st_ino));
        // A link to a folder has the mode of a link here, so only real folders are descended into.
        if (S_ISDIR(status.st_mode))
            describe(path + '/' + name, lines);
    }
}

// Directory order is not fixed, so the lines are sorted to let two snapshots compare equal. The
// top folder itself and the content of files are not recorded, but a file replaced by another one
// changes its inode and with it the line.
QList<QByteArray> snapshot(const QByteArray &path)
{
    QList<QByteArray> lines;
    describe(path, &lines);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Sets user and group to the same number. lchown() changes a link itself, which the tests need in
// order to give link and target different owners.
bool own(const QByteArray &path, uid_t owner)
{
    return ::lchown(path.constData(), owner, owner) == 0;
}

// A failed lstat() gives 07777, which can't be mistaken for the 0500 a test expects, so a missing
// folder fails the comparison.
mode_t modeOf(const QByteArray &path)
{
    struct stat status = {};
    return ::lstat(path.constData(), &status) == 0 ? status.st_mode & 07777 : 07777;
}

// Any letter other than 'm' and 'o' means root, 'r' by convention of the rows.
uid_t ownerNamed(char who)
{
    return who == 'm' ? kUser : who == 'o' ? kOther : 0;
}

// Opens the path as a starting point and then goes to the empty relative path below it, which
// yields the same folder in the form the walks take. The starting point is closed on return, and
// callers go on using only *folder. If the first step fails, the second is not tried and *why
// holds the first reason.
bool openFolder(const QByteArray &path, uid_t uid, OpenFolder *folder, std::string *why)
{
    OpenFolder start;
    return openStart(path.toStdString(), StartKind::Own, uid, nullptr, &start, why) ==
               Opened::Yes &&
           openBelow(start, "", uid, folder, why) == Opened::Yes;
}

// The size is passed on because a string_view need not end in a zero byte. The bytes are copied,
// so the result may be kept after the view's text is gone.
QByteArray viewed(std::string_view path)
{
    return {path.data(), static_cast<qsizetype>(path.size())};
}

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once for each
// row, so nothing carries over between rows except what a test sets globally, such as the opening
// pause.
class TestSweepRace : public QObject
{
    Q_OBJECT

private slots:
    void startThroughLink_data();
    void startThroughLink();
    void startPoints_data();
    void startPoints();
    void openBelowOnlyRealFolders_data();
    void openBelowOnlyRealFolders();
    void removeFileOutcomes_data();
    void removeFileOutcomes();
    void removeNamedEntries_data();
    void removeNamedEntries();
    void changesDuringTheWalk_data();
    void changesDuringTheWalk();
    void changesWhileOpening_data();
    void changesWhileOpening();
};

void TestSweepRace::startThroughLink_data()
{
    QTest::addColumn<int>("holderMode");
    QTest::addColumn<char>("holderOwner"); // 'm' the user, 'o' another, 'r' root
    QTest::addColumn<char>("linkOwner");
    QTest::addColumn<bool>("followed");

    // The kernel's protected_symlinks test, whatever the system's setting.
    QTest::newRow("the user's link in the user's folder") << 0755 << 'm' << 'm' << true;
    QTest::newRow("root's link in root's folder") << 0755 << 'r' << 'r' << true;
    // With the folder closed to others' writing, the link's owner must still be the folder's owner
    // or the user: here kOther's link in kUser's folder is refused.
    QTest::newRow("another's link in the user's folder") << 0755 << 'm' << 'o' << false;
    QTest::newRow("the user's link in another's folder") << 0755 << 'o' << 'm' << false;
    // Mode 0757 has no sticky bit, so others could replace the link. Even the user's own link in
    // the user's own folder is then refused.
    QTest::newRow("in a folder others may write") << 0757 << 'm' << 'm' << false;
    QTest::newRow("in a folder the group may write") << 0775 << 'm' << 'm' << false;
    // In a folder with mode 01777 only a link owned by the user counts. The next row shows that a
    // link whose owner matches the folder's, root and root, is not enough there.
    QTest::newRow("the user's link in a shared sticky folder") << 01777 << 'r' << 'm' << true;
    QTest::newRow("root's link in a shared sticky folder") << 01777 << 'r' << 'r' << false;
    QTest::newRow("another's link in a shared sticky folder") << 01777 << 'r' << 'o' << false;
}

void TestSweepRace::startThroughLink()
{
    QFETCH(int, holderMode);
    QFETCH(char, holderOwner);
    QFETCH(char, linkOwner);
    QFETCH(bool, followed);
    if (!isRoot())
        QSKIP("only root gives entries to other users");
    Scratch scratch;
    const QByteArray holder = scratch.path + "/holder";
    QVERIFY(makeTree(scratch.path, {"target/", "target/inner/", "holder/"}));
    QVERIFY(makeLink(scratch.path + "/target", holder + "/absolute"));
    QVERIFY(makeLink("../target", holder + "/relative"));
    // Target and inner belong to the user in every row, so the link and its holder alone decide
    // the outcome.
    QVERIFY(own(scratch.path + "/target", kUser) && own(scratch.path + "/target/inner", kUser));
    QVERIFY(own(holder + "/absolute", ownerNamed(linkOwner)));
    QVERIFY(own(holder + "/relative", ownerNamed(linkOwner)));
    QVERIFY(own(holder, ownerNamed(holderOwner)));
    // chmod() sets the exact mode, as the umask does not apply to it. With a umask of 022,
    // creating the folder with 01777 would have left it at 01755.
    QVERIFY(::chmod(holder.constData(), mode_t(holderMode)) == 0);

    // The link is last in the first two paths and in the middle of the third, where a folder
    // behind it is opened. All three must come out the same.
    for (const char *way : {"/absolute", "/relative", "/absolute/inner"}) {
        OpenFolder out;
        // Fresh for each path, so a reason left by an earlier one can't satisfy the check for
        // "link" below.
        std::string why;
        const QByteArray path = holder + way;
        const Opened opened =
            openStart(path.toStdString(), StartKind::Own, kUser, nullptr, &out, &why);
        if (followed) {
            QVERIFY2(opened == Opened::Yes, path + ": " + why.c_str());
            // The physical path has the link replaced by its target: holder/absolute/inner is
            // expected as target/inner, and holder/relative as target.
            const QByteArray inner = path.endsWith("inner") ? "/inner" : "";
            QCOMPARE(QByteArray::fromStdString(out.physical),
                     scratch.physical() + "/target" + inner);
        } else {
            QVERIFY2(opened == Opened::Refused, path.constData());
            QVERIFY2(why.find("link") != std::string::npos, why.c_str());
        }
    }
}

void TestSweepRace::startPoints_data()
{
    QTest::addColumn<QByteArray>("path"); // $S the scratch folder, owned by the user
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("opened");
    QTest::addColumn<uint>("user");

    // The enums travel as int because a column's type must be known to Qt's meta-type system. The
    // user defaults to kUser and is the uid the path is opened for.
    const auto row = [](const char *name, const char *path, StartKind kind, Opened opened,
                        uid_t user = kUser) {
        QTest::newRow(name) << QByteArray(path) << int(kind) << int(opened) << uint(user);
    };
    row("a folder of the user's", "$S/home/sub", StartKind::Own, Opened::Yes);
    row("the root folder", "/", StartKind::Own, Opened::Refused);
    // With uid 0 the folder's owner and the user agree, so the refusal must come from the path
    // being the root folder and not from ownership.
    row("the root folder, even to its owner", "/", StartKind::Own, Opened::Refused, 0);
    row("not an absolute path", "home/sub", StartKind::Own, Opened::Refused);
    row("the home folder itself", "$S/home", StartKind::Own, Opened::Refused);
    // The path does not spell the home folder but ends up there, so comparing the text of the
    // paths would miss it.
    row("the home folder, by a way up", "$S/home/sub/..", StartKind::Own, Opened::Refused);
    row("the home folder as the home folder", "$S/home", StartKind::Home, Opened::Yes);
    // The scratch folder belongs to the user as well. It is refused because it contains the home
    // folder.
    row("a folder above the home folder", "$S", StartKind::Own, Opened::Refused);
    row("another user's folder", "$S/others", StartKind::Own, Opened::Refused);
    row("root's shared sticky folder", "$S/sticky", StartKind::Own, Opened::Yes);
    // Exact is stricter than Own: root's sticky folder and the user's link, both accepted as Own,
    // are refused.
    row("root's shared sticky folder, exactly", "$S/sticky", StartKind::Exact, Opened::Refused);
    row("a folder of the user's, exactly", "$S/home/sub", StartKind::Exact, Opened::Yes);
    row("the user's link", "$S/home/link", StartKind::Own, Opened::Yes);
    row("the user's link, exactly", "$S/home/link", StartKind::Exact, Opened::Refused);
    row("a profile with prefs.js", "$S/home/prefs", StartKind::Firefox, Opened::Yes);
    row("a profile with times.json", "$S/home/times", StartKind::Firefox, Opened::Yes);
    row("no profile without either", "$S/home/sub", StartKind::Firefox, Opened::Refused);
    // The link leads to a real prefs.js of the user's, yet only a file that lies in the folder
    // itself marks a profile.
    row("no profile by a linked prefs.js", "$S/home/linked", StartKind::Firefox, Opened::Refused);
    row("missing", "$S/home/none", StartKind::Own, Opened::Missing);
    // A path that ends at something other than a folder counts as Missing and not as Refused.
    row("a file", "$S/home/prefs/prefs.js", StartKind::Own, Opened::Missing);
}

void TestSweepRace::startPoints()
{
    QFETCH(QByteArray, path);
    QFETCH(int, kind);
    QFETCH(int, opened);
    QFETCH(uint, user);
    if (!isRoot())
        QSKIP("only root gives entries to other users");
    Scratch scratch;
    QVERIFY(makeTree(scratch.path,
                     {"home/", "home/sub/", "home/prefs/", "home/prefs/prefs.js", "home/times/",
                      "home/times/times.json", "home/linked/", "others/", "sticky/"}));
    QVERIFY(makeLink("sub", scratch.path + "/home/link"));
    QVERIFY(makeLink("../prefs/prefs.js", scratch.path + "/home/linked/prefs.js"));
    // The empty string stands for the scratch folder itself. The sticky folder is missing from the
    // list on purpose, since its rows need it to stay root's.
    for (const char *mine :
         {"", "/home", "/home/sub", "/home/prefs", "/home/prefs/prefs.js", "/home/times",
          "/home/times/times.json", "/home/linked", "/home/linked/prefs.js", "/home/link"})
        QVERIFY(own(scratch.path + mine, kUser));
    QVERIFY(own(scratch.path + "/others", kOther));
    QVERIFY(::chmod((scratch.path + "/sticky").constData(), 01777) == 0);

    // The home folder is opened first, because the other kinds of start are judged against it. A
    // start of kind Home has nothing to compare with and gets a null pointer below.
    OpenFolder home;
    std::string why;
    QVERIFY2(openStart((scratch.path + "/home").toStdString(), StartKind::Home, kUser, nullptr,
                       &home, &why) == Opened::Yes,
             why.c_str());
    const auto startKind = StartKind(kind);
    OpenFolder out;
    // replace() changes path in place. Paths without $S, such as "/" and "home/sub", go through as
    // they are.
    const Opened got = openStart(path.replace("$S", scratch.path).toStdString(), startKind, user,
                                 startKind == StartKind::Home ? nullptr : &home, &out, &why);
    QVERIFY2(int(got) == opened, why.c_str());
    if (got == Opened::Yes) {
        // The descriptor is the folder the physical path names.
        struct stat named = {};
        // lstat() does not follow a last link, so this also shows that out.physical names the
        // folder itself: for $S/home/link it has to name home/sub.
        QVERIFY(::lstat(out.physical.c_str(), &named) == 0);
        Status status;
        // An empty name reads the status of the open descriptor and not of an entry in it.
        QVERIFY(readStatus(out.fd.get(), "", &status));
        QCOMPARE(status.id.inode, quint64(named.st_ino));
    }
}

void TestSweepRace::openBelowOnlyRealFolders_data()
{
    QTest::addColumn<QByteArray>("relative");
    QTest::addColumn<int>("opened");

    QTest::newRow("the folder itself") << QByteArray() << int(Opened::Yes);
    QTest::newRow("two folders down") << QByteArray("d/e") << int(Opened::Yes);
    // Both links belong to the user and lead to the user's own folders. Below a start this does
    // not help them, unlike at a start of kind Own.
    QTest::newRow("a link first") << QByteArray("link/e") << int(Opened::Refused);
    QTest::newRow("a link last") << QByteArray("d/elink") << int(Opened::Refused);
    QTest::newRow("another user's folder") << QByteArray("theirs") << int(Opened::Refused);
    // Root's folders get no special trust below a start, while root's shared sticky folder is
    // accepted as a start.
    QTest::newRow("root's folder") << QByteArray("roots") << int(Opened::Refused);
    // The path would end in d, which can be opened directly. Any ".." or "." part is refused
    // wherever it leads.
    QTest::newRow("a way up") << QByteArray("d/../d") << int(Opened::Refused);
    QTest::newRow("a dot") << QByteArray("./d") << int(Opened::Refused);
    QTest::newRow("missing") << QByteArray("d/none") << int(Opened::Missing);
    QTest::newRow("a file") << QByteArray("d/f") << int(Opened::Missing);
}

void TestSweepRace::openBelowOnlyRealFolders()
{
    QFETCH(QByteArray, relative);
    QFETCH(int, opened);
    if (!isRoot())
        QSKIP("only root gives entries to other users");
    Scratch scratch;
    const QByteArray top = scratch.path + "/top";
    QVERIFY(makeTree(scratch.path,
                     {"top/", "top/d/", "top/d/e/", "top/d/f", "top/theirs/", "top/roots/"}));
    QVERIFY(makeLink("d", top + "/link"));
    QVERIFY(makeLink("e", top + "/d/elink"));
    // The roots folder is in neither call to own(), so it stays with root, who runs the test.
    for (const char *mine : {"", "/d", "/d/e", "/d/f", "/link", "/d/elink"})
        QVERIFY(own(top + mine, kUser));
    QVERIFY(own(top + "/theirs", kOther));

    OpenFolder start;
    OpenFolder out;
    std::string why;
    QVERIFY2(openStart(top.toStdString(), StartKind::Own, kUser, nullptr, &start, &why) ==
                 Opened::Yes,
             why.c_str());
    const Opened got = openBelow(start, relative.toStdString(), kUser, &out, &why);
    QVERIFY2(int(got) == opened, why.c_str());
    if (got == Opened::Yes) {
        // For "d/e" this is top/d/e, and for an empty relative path it is top without a trailing
        // slash.
        const QByteArray expected =
            scratch.physical() + "/top" + (relative.isEmpty() ? "" : "/") + relative;
        QCOMPARE(QByteArray::fromStdString(out.physical), expected);
        struct stat named = {};
        QVERIFY(::lstat(expected.constData(), &named) == 0);
        QCOMPARE(out.status.id.inode, quint64(named.st_ino));
    }
}

void TestSweepRace::removeFileOutcomes_data()
{
    QTest::addColumn<QByteArray>("name");
    // An empty change leaves the entry as it was when its status was read.
    QTest::addColumn<QByteArray>("change"); // made after the identity was read
    QTest::addColumn<bool>("withIdentity");
    QTest::addColumn<int>("removal");

    const auto row = [](const char *tag, const char *name, const char *change, bool identity,
                        Removal removal) {
        QTest::newRow(tag) << QByteArray(name) << QByteArray(change) << identity << int(removal);
    };
    row("the file as read", "f", "", true, Removal::Removed);
    row("a file, no identity given", "f", "", false, Removal::Removed);
    row("a link as read, as a link", "link", "", true, Removal::Removed);
    row("gone", "f", "gone", true, Removal::Gone);
    row("gone, no identity given", "f", "gone", false, Removal::Gone);
    // The name is still there and is still a file, so only the identity tells that it is not the
    // one read.
    row("another file now", "f", "another file", true, Removal::Changed);
    row("a folder now", "f", "a folder", true, Removal::Changed);
    row("a folder now, no identity given", "f", "a folder", false, Removal::Changed);
    // The identity matches here, so the refusal comes from the kind of entry alone: removeFile()
    // does not take folders.
    row("a folder as read", "d", "", true, Removal::Changed);
}

void TestSweepRace::removeFileOutcomes()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, change);
    QFETCH(bool, withIdentity);
    QFETCH(int, removal);
    Scratch scratch;
    QVERIFY(makeTree(scratch.path, {"f", "d/", "victim"}));
    QVERIFY(makeLink(scratch.path + "/victim", scratch.path + "/link"));
    const Fd folder(::open(scratch.path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    Status read;
    QVERIFY(readStatus(folder.get(), name.constData(), &read));
    const QByteArray path = scratch.path + '/' + name;
    // The new file is made while the old one still exists, so their inodes must differ. Deleting
    // first and creating afterwards could hand out the same inode again and make the replacement
    // look unchanged.
    if (change == "another file")
        QVERIFY(makeTree(scratch.path, {"new"}) &&
                ::rename((scratch.path + "/new").constData(), path.constData()) == 0);
    // For "a folder" both this step and the next one run: the file has to go before mkdir() can
    // take its name.
    if (change == "gone" || change == "a folder")
        QVERIFY(::unlink(path.constData()) == 0);
    if (change == "a folder")
        QVERIFY(::mkdir(path.constData(), 0755) == 0);

    const Removal got =
        removeFile(folder.get(), name.constData(), withIdentity ? &read.id : nullptr);
    QCOMPARE(int(got), removal);
    // Removed and Gone both leave nothing under the name, while Changed must leave the entry that
    // stands there now.
    QCOMPARE(exists(path), got == Removal::Changed);
    // In the row with the link this shows that the link went and not the file it leads to.
    QVERIFY(exists(scratch.path + "/victim"));
}

void TestSweepRace::removeNamedEntries_data()
{
    QTest::addColumn<QByteArray>("relative");
    QTest::addColumn<bool>("removed");

    QTest::newRow("a file") << QByteArray("f") << true;
    // One folder between the cleaned folder and the file is the limit; the row with d/e/h goes one
    // deeper and is left alone.
    QTest::newRow("a file one folder down") << QByteArray("d/g") << true;
    QTest::newRow("a link, as a link") << QByteArray("link") << true;
    QTest::newRow("a folder") << QByteArray("d") << false;
    QTest::newRow("two folders down") << QByteArray("d/e/h") << false;
    QTest::newRow("through a link") << QByteArray("folderLink/v") << false;
    QTest::newRow("up and out") << QByteArray("../victim/v") << false;
    // This leads to f, which the first row removes by its plain name. The way it is written is
    // enough to leave it.
    QTest::newRow("by a way up") << QByteArray("d/../f") << false;
    QTest::newRow("a fifo") << QByteArray("fifo") << false;
    QTest::newRow("kept") << QByteArray("kept") << false;
    QTest::newRow("in a kept folder") << QByteArray("keptFolder/x") << false;
    QTest::newRow("another user's") << QByteArray("theirs") << false;
    // The file itself still belongs to the user running the test, as only the folder is given
    // away. The folder's owner decides.
    QTest::newRow("in another user's folder") << QByteArray("theirFolder/mine") << false;
}

void TestSweepRace::removeNamedEntries()
{
    QFETCH(QByteArray, relative);
    QFETCH(bool, removed);
    Scratch scratch;
    const QByteArray clean = scratch.path + "/clean";
    QVERIFY(makeTree(scratch.path, {"victim/", "victim/v", "clean/", "clean/f", "clean/d/",
                                    "clean/d/g", "clean/d/e/", "clean/d/e/h", "clean/kept",
                                    "clean/keptFolder/", "clean/keptFolder/x", "clean/theirs",
                                    "clean/theirFolder/", "clean/theirFolder/mine"}));
    QVERIFY(makeLink(scratch.path + "/victim/v", clean + "/link"));
    QVERIFY(makeLink(scratch.path + "/victim", clean + "/folderLink"));
    QVERIFY(::mkfifo((clean + "/fifo").constData(), 0600) == 0);
    // Only the rows about another user's entries need root. The others run as any user, and for
    // them these entries stay the user's own.
    if (relative.startsWith("their")) {
        if (!isRoot())
            QSKIP("only root gives entries to other users");
        QVERIFY(own(clean + "/theirs", kOther) && own(clean + "/theirFolder", kOther));
    }
    OpenFolder folder;
    std::string why;
    QVERIFY2(openFolder(clean, ::geteuid(), &folder, &why), why.c_str());
    const QByteArray physical = QByteArray::fromStdString(folder.physical);
    QFile keepFile(QFile::decodeName(scratch.path + "/keep"));
    // The keep list holds one path per line, written as physical paths, the form in which the walk
    // reports entries.
    QVERIFY(keepFile.open(QIODevice::WriteOnly) &&
            keepFile.write(physical + "/kept\n" + physical + "/keptFolder\n") > 0);
    // QFile buffers what is written, so the file must be closed before KeepList reads it by its
    // path.
    keepFile.close();
    KeepList keep;
    QVERIFY(keep.read((scratch.path + "/keep").toStdString()));
    const QList<QByteArray> victim = snapshot(scratch.path + "/victim");

    // Indexed by the number of the mode, so List and Remove have to stay 0 and 1.
    QList<QByteArray> listed[2];
    // List goes first, since after Remove the entry would no longer be there to list.
    for (const Walk::Mode mode : {Walk::Mode::List, Walk::Mode::Remove}) {
        Walk walk(mode, ::geteuid(), Selection(), keep);
        // Kept entries may be reported too, marked as kept. They are left out so that the lists
        // hold only what is or would be removed.
        walk.onListed = [&](const Listed &entry) {
            if (!entry.kept)
                listed[int(mode)] << viewed(entry.path);
        };
        walk.removeNamed(folder, clean.toStdString(), {relative.toStdString()});
        // An entry that is passed over is not a failure, so the count stays 0 in the rows that
        // remove nothing as well.
        QCOMPARE(walk.failures(), 0LL);
    }
    // What a listing promises must be exactly what a removal takes.
    QCOMPARE(listed[int(Walk::Mode::List)], listed[int(Walk::Mode::Remove)]);
    QCOMPARE(listed[int(Walk::Mode::Remove)],
             removed ? QList<QByteArray>{physical + '/' + relative} : QList<QByteArray>());
    QCOMPARE(exists(clean + '/' + relative), !removed);
    QCOMPARE(snapshot(scratch.path + "/victim"), victim);
}

void TestSweepRace::changesWhileOpening_data()
{
    QTest::addColumn<bool>("below");         // openBelow() or openStart()
    QTest::addColumn<QByteArray>("swapped"); // below the scratch folder
    // The folder read is renamed away and another of the user's takes its
    // name before it is opened: the one opened is not the one checked.
    QTest::newRow("a starting point's folder") << false << QByteArray("top/d");
    QTest::newRow("a folder below a start") << true << QByteArray("top/d");
    QTest::newRow("the cleaned folder itself") << true << QByteArray("top/d/e");
}

void TestSweepRace::changesWhileOpening()
{
    QFETCH(bool, below);
    QFETCH(QByteArray, swapped);
    Scratch scratch;
    QVERIFY(makeTree(scratch.path, {"top/", "top/d/", "top/d/e/"}));
    // Without root no entry can be given away, so the test then runs with the user's own folders.
    // The swap needs only one owner.
    const uid_t uid = isRoot() ? kUser : ::geteuid();
    for (const char *mine : {"/top", "/top/d", "/top/d/e"})
        QVERIFY(!isRoot() || own(scratch.path + mine, kUser));
    // The pause is told physical paths, so the target has to be written the same way to match.
    const QByteArray target = scratch.physical() + '/' + swapped;
    bool changed = false;
    // The callback refers to local variables and stays installed until it is cleared. A failed
    // QVERIFY returns at once, so none may stand between here and the clearing below.
    setOpeningPause([&](const std::string &path) {
        if (changed || viewed(path) != target)
            return;
        // The old folder lives on as .old, so the new one can't get its inode. Both have the same
        // owner, which leaves identity as the sign of the swap.
        changed = ::rename(target.constData(), (target + ".old").constData()) == 0 &&
                  ::mkdir(target.constData(), 0700) == 0 && (!isRoot() || own(target, kUser));
    });
    OpenFolder start;
    OpenFolder out;
    std::string why;
    Opened got = Opened::Missing;
    if (below) {
        const Opened top = openStart((scratch.path + "/top").toStdString(), StartKind::Own, uid,
                                     nullptr, &start, &why);
        // If top could not be opened, its own result is passed on and fails the comparison below.
        got = top == Opened::Yes ? openBelow(start, "d/e", uid, &out, &why) : top;
    } else {
        got = openStart((scratch.path + "/top/d/e").toStdString(), StartKind::Own, uid, nullptr,
                        &start, &why);
    }
    setOpeningPause({});
    // Without this a row could pass or fail for a reason that has nothing to do with the swap.
    QVERIFY(changed);
    // A replaced top/d is empty, so going on into it would find no e and give Missing. Refused
    // shows that the swap was noticed at d itself.
    QCOMPARE(int(got), int(Opened::Refused));
    QCOMPARE(QByteArray::fromStdString(why), QByteArray("it changed while it was checked"));
}

void TestSweepRace::changesDuringTheWalk_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QByteArray>("entry"); // in top/clean, when the change is made
    // "mv A B", "ln TARGET LINK", "mkdir A", "touch A", paths in the scratch folder
    QTest::addColumn<QList<QByteArray>>("change");
    QTest::addColumn<QList<QByteArray>>("stay");
    QTest::addColumn<QList<QByteArray>>("gone");
    QTest::addColumn<QByteArray>("privateAt"); // where the private folder is afterwards

    const auto listed = int(Step::Listed);
    const auto statted = int(Step::Statted);
    const auto opened = int(Step::FolderOpen);
    using List = QList<QByteArray>;
    // The walk must leave d alone and still go on to remove f beside it.
    QTest::newRow("a folder swapped for a link to a victim")
        << statted << QByteArray("d")
        << List{"mv top/clean/d moved", "ln victim/clean/d top/clean/d"} << List{"moved/x"}
        << List{"top/clean/f"} << QByteArray("private");
    // The link leads to the very folder whose status was read, so its target has the right
    // identity. It still must not be entered.
    QTest::newRow("a folder moved out, a link to it in its place")
        << statted << QByteArray("d") << List{"mv top/clean/d moved", "ln moved top/clean/d"}
        << List{"moved/x"} << List() << QByteArray("private");
    QTest::newRow("a folder swapped for another folder")
        << statted << QByteArray("d") << List{"mv top/clean/d moved", "mv other top/clean/d"}
        << List{"moved/x", "top/clean/d/w"} << List() << QByteArray("private");
    // The file's status is read just before its removal: the name changes
    // between the folder's listing and that read.
    QTest::newRow("a file replaced by another")
        << listed << QByteArray("f") << List{"touch top/clean/new", "mv top/clean/new top/clean/f"}
        << List{"top/clean/f"} << List() << QByteArray("private");
    // The walk already holds d open, so x is removed from it under its new name. The emptied
    // folder is then no longer what the name d stands for, and both it and the new folder stay.
    QTest::newRow("an emptied folder replaced before its removal")
        << opened << QByteArray("d") << List{"mv top/clean/d moved", "mkdir top/clean/d"}
        << List{"moved", "top/clean/d"} << List{"moved/x"} << QByteArray("private");
    // Closed folders are made open before they are emptied. If that went through the link, the
    // private folder would lose its mode 0500.
    QTest::newRow("a closed folder swapped for a link to a private one")
        << statted << QByteArray("closed")
        << List{"mv top/clean/closed moved", "ln private top/clean/closed"} << List{"moved/y"}
        << List() << QByteArray("private");
    // The private folder now stands under the expected name as a real folder of the same mode and
    // owner, so only its identity sets it apart. It must keep both its mode and its file.
    QTest::newRow("a closed folder swapped for a private one")
        << statted << QByteArray("closed")
        << List{"mv top/clean/closed moved", "mv private top/clean/closed"} << List{"moved/y"}
        << List() << QByteArray("top/clean/closed");
    // From here on top/clean/d as a path leads into the victim. The open folders still lead to
    // moved/clean, which is emptied but not itself removed.
    QTest::newRow("a folder above swapped for a link to a victim")
        << opened << QByteArray("d") << List{"mv top moved", "ln victim top"} << List{"moved/clean"}
        << List{"moved/clean/d", "moved/clean/f", "moved/clean/closed"} << QByteArray("private");
}

void TestSweepRace::changesDuringTheWalk()
{
    QFETCH(int, step);
    QFETCH(QByteArray, entry);
    QFETCH(QList<QByteArray>, change);
    QFETCH(QList<QByteArray>, stay);
    QFETCH(QList<QByteArray>, gone);
    QFETCH(QByteArray, privateAt);
    Scratch scratch;
    const QByteArray &s = scratch.path;
    // The victim is laid out as the cleaned folder is: a walk that went by
    // path instead of its open folders would find the same names there.
    for (const char *under : {"top/", "victim/"}) {
        const QByteArray at = s + '/' + under;
        QVERIFY(makeTree(s, {under}));
        QVERIFY(makeTree(
            at, {"clean/", "clean/d/", "clean/d/x", "clean/f", "clean/closed/", "clean/closed/y"}));
        QVERIFY(::chmod((at + "clean/closed").constData(), 0500) == 0);
    }
    QVERIFY(makeTree(s, {"private/", "private/z", "other/", "other/w"}));
    QVERIFY(::chmod((s + "/private").constData(), 0500) == 0);
    // Taken after the modes are set, so that an opened closed folder in the victim would show up
    // too.
    const QList<QByteArray> victim = snapshot(s + "/victim");

    OpenFolder folder;
    std::string why;
    QVERIFY2(openFolder(s + "/top/clean", ::geteuid(), &folder, &why), why.c_str());
    Selection selection; // as the trash is emptied: closed folders opened
    selection.folders = Selection::Folders::WhenEmpty;
    selection.makeOpen = true;
    const KeepList keep;
    Walk walk(Walk::Mode::Remove, ::geteuid(), selection, keep);
    const std::string when = folder.physical + '/' + entry.toStdString();
    bool changed = false;
    walk.pause = [&](Step at, const std::string &path) {
        // Waits for the given step at the given entry, and makes the change at most once if it
        // succeeds.
        if (changed || int(at) != step || path != when)
            return;
        changed = true;
        for (const QByteArray &line : std::as_const(change)) {
            const QList<QByteArray> words = line.split(' ');
            const QByteArray first = s + '/' + words.value(1);
            // value() gives an empty word where a line has no second path, as with "mkdir A";
            // second is then not used.
            const QByteArray second = s + '/' + words.value(2);
            const bool done = words[0] == "mv"
                                  ? ::rename(first.constData(), second.constData()) == 0
                              : words[0] == "ln"    ? makeLink(first, second)
                              : words[0] == "mkdir" ? ::mkdir(first.constData(), 0755) == 0
                                                    : makeTree(s, {words.value(1)});
            if (!done)
                qWarning("could not %s", line.constData());
            // One failed line leaves this false even if later ones succeed, so a half-made change
            // is caught after the walk.
            changed = changed && done;
        }
    };
    walk.run(folder, folder.physical);
    QVERIFY2(changed, "the change was not made at its step");
    QCOMPARE(snapshot(s + "/victim"), victim);
    for (const QByteArray &path : std::as_const(stay))
        QVERIFY2(exists(s + '/' + path), path.constData());
    for (const QByteArray &path : std::as_const(gone))
        QVERIFY2(!exists(s + '/' + path), path.constData());
    // Checked together with z below: the private folder may be neither opened up nor emptied,
    // wherever the change has put it.
    QCOMPARE(modeOf(s + '/' + privateAt), mode_t(0500));
    QVERIFY(exists(s + '/' + privateAt + "/z"));
}

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it has to be
// included here, after the class.
PURGELY_CORE_TEST_MAIN(TestSweepRace)
#include "tst_sweeprace.moc"
