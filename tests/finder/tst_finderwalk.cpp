#include "finderdriver.h"

#include "finder/skippedfolders.h"
#include "support/filetree.h"
#include "support/rerun.h"
#include "support/testmain.h"

#include <QDir>
#include <QTemporaryDir>

#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace purgely;
using namespace purgely::test;

// The finder's search and Delete on trees that are hostile or change under
// them.

namespace {

// A chain of folders under root/top, each name 200 bytes long, longer in all
// than a path may be, with x.tmp at its bottom; made by descriptors, as no
// path reaches there. Returns the bottom folder's path.
QByteArray makeDeepChain(const QByteArray &root, const QByteArray &top)
{
    int folder = ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QByteArray path = root;
    for (int level = 0; folder >= 0 && level < 25; ++level) {
        const QByteArray name = level == 0 ? top : QByteArray(198, 'd') + QByteArray::number(level);
        const int next =
            ::mkdirat(folder, name.constData(), 0755) == 0
                ? ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                : -1;
        ::close(folder);
        folder = next;
        path += '/' + name;
    }
    if (folder < 0)
        return {};
    const int file = ::openat(folder, "x.tmp", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ::close(folder);
    if (file < 0)
        return {};
    ::close(file);
    return path;
}

// Removes a tree of any depth by descriptors, where paths cannot reach.
bool removeDeep(int parent, const char *name)
{
    const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return ::unlinkat(parent, name, 0) == 0;
    DIR *entries = ::fdopendir(folder);
    if (!entries) {
        ::close(folder);
        return false;
    }
    bool removed = true;
    while (const dirent *entry = ::readdir(entries)) {
        if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
            removed = removeDeep(::dirfd(entries), entry->d_name) && removed;
    }
    ::closedir(entries);
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0 && removed;
}

QList<QByteArray> underRoot(const QByteArray &root, const QList<QByteArray> &names)
{
    QList<QByteArray> paths;
    for (const QByteArray &name : names)
        paths.append(root + '/' + name);
    return paths;
}

} // namespace

class TestFinderWalk : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void linksAreNotFollowed();
    void unreadableFolderIsPassedThrough();
    void folderRemovedDuringATurn();
    void walkWhileTheTreeChanges_data();
    void walkWhileTheTreeChanges();
    void otherFileSystemIsNotSearched_data();
    void otherFileSystemIsNotSearched();
    void deleteChecksWhatItRemoves_data();
    void deleteChecksWhatItRemoves();
    void workingFolderThatWent();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_root;
    QString m_startFolder;
};

void TestFinderWalk::initTestCase()
{
    m_startFolder = QDir::currentPath();
}

void TestFinderWalk::init()
{
    QVERIFY(QDir::setCurrent(m_startFolder)); // a test may have moved it
    TestApp().clearSettings();
    m_dir = std::make_unique<QTemporaryDir>();
    m_root = pathOf(*m_dir);
}

void TestFinderWalk::linksAreNotFollowed()
{
    QTemporaryDir outside;
    QVERIFY(makeTree(pathOf(outside), {"out.tmp"}));
    QVERIFY(makeTree(m_root, {"real/", "real/r.tmp"}));
    QVERIFY(makeLink(m_root, m_root + "/real/loop"));
    QVERIFY(makeLink(pathOf(outside), m_root + "/elsewhere"));
    QVERIFY(makeLink(pathOf(outside) + "/out.tmp", m_root + "/link.tmp"));
    FinderDriver finder;
    QVERIFY(finder.startAt(m_root));
    QVERIFY(finder.clickSearch());
    QCOMPARE(finder.foundPaths(), QList<QByteArray>{m_root + "/real/r.tmp"});
}

void TestFinderWalk::unreadableFolderIsPassedThrough()
{
    // Root reads every folder; the case needs an ordinary user.
    if (isRoot())
        PURGELY_RERUN_IN_CHILD(asUnprivilegedUser());
    QVERIFY(makeTree(m_root, {"locked/", "locked/x.tmp", "open/", "open/y.tmp"}));
    QVERIFY(::chmod((m_root + "/locked").constData(), 0) == 0);
    FinderDriver finder;
    QVERIFY(finder.startAt(m_root));
    QVERIFY(finder.clickSearch());
    QVERIFY(::chmod((m_root + "/locked").constData(), 0755) == 0);
    QCOMPARE(finder.foundPaths(), QList<QByteArray>{m_root + "/open/y.tmp"});
    QVERIFY(finder.app.messages.shown.isEmpty());
    QCOMPARE(finder.state(), QStringLiteral("Results"));
}

void TestFinderWalk::folderRemovedDuringATurn()
{
    QVERIFY(makeTree(m_root, {"B/", "B/B1/", "B/b.tmp", "C/", "C/c.tmp"}));
    // One thread: with more, folders may be read before the turn that changes them.
    FinderDriver finder(FoundList::kCapacity, 1);
    QVERIFY(finder.startAt(m_root));
    // B is listed when the search enters it, and goes in B's own turn.
    finder.atTurnIn(m_root + "/B", [&] { QVERIFY(removeTree(m_root + "/B")); });
    QVERIFY(finder.clickSearch());

    // Told once the search is over, which went on past it.
    QCOMPARE(finder.app.messages.shown.size(), 1);
    QCOMPARE(finder.app.messages.shown[0].text,
             QStringLiteral("This folder could not be searched:\n"
                            "\"%1\": No such file or directory.")
                 .arg(QFile::decodeName(m_root + "/B/B1")));
    QCOMPARE(finder.foundPaths(), (QList<QByteArray>{m_root + "/B/b.tmp", m_root + "/C/c.tmp"}));
    QCOMPARE(finder.state(), QStringLiteral("Results"));
    QCOMPARE(finder.app.exit.calls, 0); // the program goes on
    QVERIFY(finder.isLoaded());
}

void TestFinderWalk::walkWhileTheTreeChanges_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QList<QByteArray>>("found"); // below the root; <deep> the deep chain
    QTest::addColumn<int>("skipped");

    QList<QByteArray> all{"r.tmp"};
    for (int i = 0; i < 10; ++i)
        all.append("s" + QByteArray::number(i) + "/f.tmp");
    std::sort(all.begin(), all.end());
    // Made after the window opened: the search reads the folder as it is.
    QTest::newRow("made after opening")
        << "made after opening" << QList<QByteArray>{"new.tmp", "r.tmp", "sub/deeper.bak"} << 0;
    // Seven of ten siblings removed in the first one's turn: the other
    // three are searched all the same, the seven told of once.
    QTest::newRow("siblings removed")
        << "siblings removed" << QList<QByteArray>{"r.tmp", "s7/f.tmp", "s8/f.tmp", "s9/f.tmp"}
        << 7;
    // Siblings made meanwhile move none of the others: each is searched once.
    QTest::newRow("siblings made") << "siblings made" << all << 0;
    // A folder already searched, moved ahead of the walk, is not searched again.
    QTest::newRow("searched folder moved ahead") << "searched folder moved ahead" << all << 0;
    // The parent changes at every turn of its children.
    QTest::newRow("changing parent") << "changing parent" << all << 0;
    // 10,000 patterns, 80,000 characters: none is cut off, the last one finds.
    QTest::newRow("long criteria") << "long criteria" << all << 0;
    // Deeper than a path can name, and searched first.
    QTest::newRow("deeper than a path")
        << "deeper than a path" << QList<QByteArray>{"top.tmp", "<deep>/x.tmp"} << 0;
}

void TestFinderWalk::walkWhileTheTreeChanges()
{
    QFETCH(QString, change);
    QFETCH(QList<QByteArray>, found);
    QFETCH(int, skipped);
    QByteArray deep;
    QString criteria;
    if (change == QStringLiteral("made after opening")) {
        QVERIFY(makeTree(m_root, {"r.tmp"}));
    } else if (change == QStringLiteral("deeper than a path")) {
        QVERIFY(makeTree(m_root, {"top.tmp"}));
        deep = makeDeepChain(m_root, "zz");
        QVERIFY(deep.size() > PATH_MAX);
    } else {
        QList<QByteArray> tree{"r.tmp"};
        for (int i = 0; i < 10; ++i)
            tree << "s" + QByteArray::number(i) + "/"
                 << "s" + QByteArray::number(i) + "/f.tmp";
        QVERIFY(makeTree(m_root, tree));
    }
    // One thread: with more, folders may be read before the turn that changes them.
    FinderDriver finder(FoundList::kCapacity, 1);
    QVERIFY(finder.startAt(m_root));
    const QByteArray first = m_root + "/s9";
    if (change == QStringLiteral("made after opening")) {
        QCOMPARE(finder.files->count(), 1);
        QVERIFY(makeTree(m_root, {"new.tmp", "sub/", "sub/deeper.bak"}));
    } else if (change == QStringLiteral("siblings removed")) {
        finder.atTurnIn(first, [&] {
            for (int i = 0; i < 7; ++i)
                QVERIFY(removeTree(m_root + "/s" + QByteArray::number(i)));
        });
    } else if (change == QStringLiteral("siblings made")) {
        finder.atTurnIn(first, [&] {
            QVERIFY(makeTree(m_root, {"a/", "s55/", "s99/", "s99/new.tmp", "a/new.tmp"}));
        });
    } else if (change == QStringLiteral("searched folder moved ahead")) {
        finder.atTurnIn(m_root + "/s5", [&] {
            QVERIFY(::rename(first.constData(), (m_root + "/s0/moved").constData()) == 0);
        });
    } else if (change == QStringLiteral("long criteria")) {
        QStringList patterns;
        for (int i = 0; i < 9999; ++i)
            patterns.append(QStringLiteral("*.x%1").arg(i, 4, 10, QLatin1Char('0')));
        patterns.append(QStringLiteral("*.tmp"));
        criteria = patterns.join(QLatin1Char(';'));
        QVERIFY(criteria.size() > 32767); // the length a text box keeps unless told
        finder.criteria->setText(criteria);
        QCOMPARE(finder.criteria->text(), criteria);
    } else if (change == QStringLiteral("changing parent")) {
        finder.onVisit = [&](const QByteArray &) {
            const QByteArray churn = m_root + "/churn.txt";
            QVERIFY(exists(churn) ? ::unlink(churn.constData()) == 0
                                  : makeTree(m_root, {"churn.txt"}));
        };
    }
    QVERIFY(finder.clickSearch());

    QList<QByteArray> expected;
    for (const QByteArray &name : underRoot(m_root, found))
        expected.append(QByteArray(name).replace(m_root + "/<deep>", deep));
    QCOMPARE(finder.foundPaths(), expected);
    QCOMPARE(finder.count->text(), QStringLiteral(" %1").arg(expected.size()));
    QCOMPARE(finder.state(), QStringLiteral("Results"));
    if (skipped == 0) {
        QVERIFY(finder.app.messages.shown.isEmpty());
    } else {
        QCOMPARE(finder.app.messages.shown.size(), 1);
        const QStringList lines = finder.app.messages.shown[0].text.split(QLatin1Char('\n'));
        // The first few by name and reason, then how many more.
        QCOMPARE(lines.size(), 1 + SkippedFolders::kNamed + 1);
        QCOMPARE(lines.first(), QStringLiteral("These folders could not be searched:"));
        QCOMPARE(lines.at(1), QStringLiteral("\"%1\": No such file or directory.")
                                  .arg(QFile::decodeName(m_root + "/s6")));
        QCOMPARE(lines.last(),
                 QStringLiteral("and %1 more.").arg(skipped - SkippedFolders::kNamed));
    }
    if (change == QStringLiteral("made after opening")) {
        QCOMPARE(finder.files->count(), 2); // the file list shows the folder as it is
        // Reset looks at the folder again as well.
        QVERIFY(makeTree(m_root, {"later.tmp"}));
        QVERIFY(QDir::setCurrent(QFile::decodeName(m_root)));
        QVERIFY(finder.clickSearch());
        QCOMPARE(finder.files->count(), 3);
    }
    if (!criteria.isEmpty()) {
        QTest::mouseClick(finder.exitButton, Qt::LeftButton);
        QCOMPARE(finder.app.stored(QStringLiteral("SearchCriteria")), criteria);
    }
    if (!deep.isEmpty()) {
        // Its file is deleted where it was found, however deep.
        finder.select(deep + "/x.tmp");
        QTest::mouseClick(finder.deleteButton, Qt::LeftButton);
        QVERIFY(finder.app.messages.shown.isEmpty());
        QCOMPARE(finder.foundPaths(), QList<QByteArray>{m_root + "/top.tmp"});
        QCOMPARE(finder.count->text(), QStringLiteral(" 1"));
        const int root = ::open(m_root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        QVERIFY(removeDeep(root, "zz"));
        ::close(root);
    }
}

void TestFinderWalk::otherFileSystemIsNotSearched_data()
{
    QTest::addColumn<bool>("bind");
    QTest::addColumn<bool>("duringSearch"); // else before the search starts
    QTest::newRow("another file system") << false << false;
    // A folder of the same disk under another name: the device number is
    // the same.
    QTest::newRow("bind mount of the same disk") << true << false;
    // Mounted after the start folder was read, in the turn of a folder the
    // walk takes before the mount point: the folder it listed is no longer
    // the one its name leads to.
    QTest::newRow("another file system, mounted during the search") << false << true;
    QTest::newRow("bind mount, made during the search") << true << true;
}

void TestFinderWalk::otherFileSystemIsNotSearched()
{
    QFETCH(bool, bind);
    QFETCH(bool, duringSearch);
    PURGELY_RERUN_IN_CHILD(inOwnNamespaces());
    QVERIFY(makeTree(m_root, {"mnt/", "plain/", "plain/p.tmp"}));
    // Outside the searched tree, so that only the mount could bring it in.
    const QTemporaryDir outside;
    QVERIFY(makeTree(pathOf(outside), {"o.tmp"}));
    const QByteArray mountPoint = m_root + "/mnt";
    int mounted = -1;
    int mountError = 0;
    const auto mountIt = [&] {
        mounted = bind ? ::mount(pathOf(outside).constData(), mountPoint.constData(), nullptr,
                                 MS_BIND, nullptr)
                       : ::mount("purgely-test", mountPoint.constData(), "tmpfs", 0, nullptr);
        mountError = errno;
        if (mounted == 0 && !bind)
            QVERIFY(makeTree(mountPoint, {"m.tmp", "sub/", "sub/s.tmp"}));
    };
    if (!duringSearch) {
        mountIt();
        if (mounted != 0)
            QSKIP(qPrintable(QStringLiteral("cannot mount: %1").arg(qt_error_string(mountError))));
    }
    FinderDriver finder(FoundList::kCapacity, duringSearch ? 1 : 0);
    QVERIFY(finder.startAt(m_root));
    // The walk takes the last subfolder first: "plain", then "mnt".
    if (duringSearch)
        finder.atTurnIn(m_root + "/plain", mountIt);
    QVERIFY(finder.clickSearch());
    if (duringSearch && mounted != 0)
        QSKIP(qPrintable(QStringLiteral("cannot mount: %1").arg(qt_error_string(mountError))));
    const QList<QByteArray> found = finder.foundPaths();
    QVERIFY(::umount(mountPoint.constData()) == 0);
    QCOMPARE(found, QList<QByteArray>{m_root + "/plain/p.tmp"});
    QVERIFY(!finder.visits.contains(mountPoint));
}

void TestFinderWalk::deleteChecksWhatItRemoves_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message"); // %1 the file's path
    QTest::addColumn<bool>("entryStays");

    QTest::newRow("unchanged") << "unchanged"
                               << "" << false;
    // Nothing left to delete: the user is told, and the entry goes.
    QTest::newRow("gone") << "gone"
                          << "The file \"%1\" cannot be deleted: No such file or directory."
                          << false;
    QTest::newRow("now a folder") << "now a folder"
                                  << "The file \"%1\" cannot be deleted: Is a directory." << true;
    // The folder above the file swapped for a link to another folder that
    // holds a file of the same name: that file stays.
    QTest::newRow("folder swapped for a link")
        << "folder swapped for a link"
        << "The file \"%1\" was not deleted: a folder on its path was moved or replaced since "
           "the search."
        << true;
    // The folder swapped for another that the found file was moved into: the
    // same file, but no longer in the folder it was found in.
    QTest::newRow("folder replaced, the file moved into the new one")
        << "folder replaced, file moved in"
        << "The file \"%1\" was not deleted: a folder on its path was moved or replaced since "
           "the search."
        << true;
    // Another file moved to the found one's name: it is not the file found.
    QTest::newRow("file replaced")
        << "file replaced"
        << "The file \"%1\" was not deleted: another file has taken its name since the search."
        << true;
}

void TestFinderWalk::deleteChecksWhatItRemoves()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    QFETCH(bool, entryStays);
    QTemporaryDir elsewhere;
    const QByteArray outside = pathOf(elsewhere);
    const QByteArray folder = m_root + "/sub";
    const QByteArray file = folder + "/x.tmp";
    QVERIFY(makeTree(m_root, {"sub/", "sub/x.tmp", "b.tmp"}));
    QVERIFY(makeTree(outside, {"x.tmp"}));
    FinderDriver finder;
    QVERIFY(finder.startAt(m_root));
    QVERIFY(finder.clickSearch());
    QCOMPARE(finder.count->text(), QStringLiteral(" 2"));
    if (change == QStringLiteral("gone") || change == QStringLiteral("now a folder"))
        QVERIFY(::unlink(file.constData()) == 0);
    if (change == QStringLiteral("now a folder"))
        QVERIFY(::mkdir(file.constData(), 0755) == 0);
    if (change == QStringLiteral("folder swapped for a link")) {
        QVERIFY(::rename(folder.constData(), (folder + ".old").constData()) == 0);
        QVERIFY(makeLink(outside, folder));
    }
    if (change == QStringLiteral("folder replaced, file moved in")) {
        QVERIFY(::rename(folder.constData(), (folder + ".old").constData()) == 0);
        QVERIFY(::mkdir(folder.constData(), 0755) == 0);
        QVERIFY(::rename((folder + ".old/x.tmp").constData(), file.constData()) == 0);
    }
    if (change == QStringLiteral("file replaced"))
        QVERIFY(makeTree(outside, {"new.tmp"}) &&
                ::rename((outside + "/new.tmp").constData(), file.constData()) == 0);

    finder.select(file);
    QTest::mouseClick(finder.deleteButton, Qt::LeftButton);
    if (message.isEmpty()) {
        QVERIFY(finder.app.messages.shown.isEmpty());
        QVERIFY(!exists(file));
    } else {
        QCOMPARE(finder.app.messages.shown.size(), 1);
        QCOMPARE(finder.app.messages.shown[0].text, message.arg(QFile::decodeName(file)));
        QCOMPARE(finder.app.messages.shown[0].code, MsgCode::Exclamation);
    }
    QVERIFY(exists(outside + "/x.tmp"));
    QVERIFY(exists(m_root + "/b.tmp"));
    if (change == QStringLiteral("folder swapped for a link"))
        QVERIFY(exists(folder + ".old/x.tmp"));
    if (change == QStringLiteral("file replaced") ||
        change == QStringLiteral("folder replaced, file moved in"))
        QVERIFY(exists(file));
    const QList<QByteArray> left = entryStays ? QList<QByteArray>{m_root + "/b.tmp", file}
                                              : QList<QByteArray>{m_root + "/b.tmp"};
    QCOMPARE(finder.foundPaths(), left);
    // "Files Found" counts the entries that are left.
    QCOMPARE(finder.count->text(), QStringLiteral(" %1").arg(left.size()));
    QCOMPARE(finder.state(), QStringLiteral("Results"));
}

void TestFinderWalk::workingFolderThatWent()
{
    const QByteArray working = m_root + "/work";
    QVERIFY(makeTree(m_root, {"work/"}));
    QVERIFY(QDir::setCurrent(QFile::decodeName(working)));
    QVERIFY(::rmdir(working.constData()) == 0);
    FinderDriver finder;
    QCOMPARE(finder.app.messages.shown.size(), 1);
    QCOMPARE(finder.app.messages.shown[0].text,
             QStringLiteral("The folder \"%1\" cannot be shown: No such file or directory.")
                 .arg(QFile::decodeName(working)));
    // The window can still be used, from the home folder.
    QCOMPARE(finder.folders->currentFolder(), QFile::encodeName(QDir::homePath()));
}

PURGELY_TEST_MAIN(TestFinderWalk)
#include "tst_finderwalk.moc"
