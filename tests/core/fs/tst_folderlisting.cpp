#include "core/fs/folderlisting.h"
#include "core/fs/folderlisting_unix_p.h"
#include "support/filetree.h"
#include "support/rerun.h"
#include "support/testmain.h"

#include <QDir>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace purgely;
using namespace purgely::test;

namespace {

QByteArray pathOf(const QTemporaryDir &dir)
{
    return QFile::encodeName(dir.path());
}

QList<QByteArray> sortedFiles(const FolderListing &listing)
{
    QList<QByteArray> files = listing.files;
    std::sort(files.begin(), files.end());
    return files;
}

// Puts a folder's last change an hour back, so that a change made now is
// sure to give it a new stamp.
bool ageFolder(const QByteArray &path)
{
    timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, path.constData(), times, 0) == 0;
}

// Sets a folder's modification time to the given one; its change time
// becomes the present, as after any change.
bool setModified(const QByteArray &path, qint64 modifiedNs)
{
    timespec times[2];
    times[0].tv_sec = modifiedNs / 1'000'000'000;
    times[0].tv_nsec = modifiedNs % 1'000'000'000;
    times[1] = times[0];
    return ::utimensat(AT_FDCWD, path.constData(), times, 0) == 0;
}

// True once the file system's clock, which may tick far more coarsely than
// the system's, has moved past a time: a change made now then gets a newer
// change time. The scratch folder's own times are set to learn it.
bool fileClockPassed(const QByteArray &scratch, qint64 ns)
{
    FolderStamp stamp;
    return ::utimensat(AT_FDCWD, scratch.constData(), nullptr, 0) == 0 &&
           nativefs::folderStamp(scratch, &stamp, nullptr) && stamp.changedNs > ns;
}

FolderId idOf(const QByteArray &folder)
{
    FolderStamp stamp;
    if (!nativefs::folderStamp(folder, &stamp, nullptr))
        return {};
    return {stamp.device, stamp.inode};
}

// The clock a cache is given: settled reads unless a test says otherwise.
qint64 g_now = std::numeric_limits<qint64>::max() / 2;
qint64 testClock()
{
    return g_now;
}

} // namespace

class TestFolderListing : public QObject
{
    Q_OBJECT

private slots:
    void init() { g_now = std::numeric_limits<qint64>::max() / 2; }
    void sortsEntries();
    void classifiesEntriesOfUnknownType_data();
    void classifiesEntriesOfUnknownType();
    void failures_data();
    void failures();
    void unreadableFolderShowsNothing();
    void mountedFileSystemIsNoSubfolder_data();
    void mountedFileSystemIsNoSubfolder();
    void cacheReadsAnUnchangedFolderOnce();
    void cacheRereadsAFolderWhoseTimeWasSetBack();
    void cacheRereadsAFolderReadSoonAfterItChanged_data();
    void cacheRereadsAFolderReadSoonAfterItChanged();
    void cacheForgetsAFolderThatWent();
    void removesExactlyTheNamedFile();
    void removeChecksTheFolder_data();
    void removeChecksTheFolder();
};

void TestFolderListing::sortsEntries()
{
    QTemporaryDir dir;
    const QByteArray root = pathOf(dir);
    QVERIFY(makeTree(root, {"Beta/", "alpha/", "Gamma/", ".hidden/", ".hidden/x.tmp", "file.tmp",
                            "Second.TMP", ".dot.tmp"}));
    QVERIFY(makeLink(root + "/alpha", root + "/linkToAlpha"));
    QVERIFY(makeLink(".", root + "/loop"));
    QVERIFY(makeLink(root + "/file.tmp", root + "/linkToFile"));
    QVERIFY(::mkfifo((root + "/pipe").constData(), 0644) == 0);

    FolderListing listing;
    Failure failure;
    QVERIFY2(nativefs::readFolder(root, &listing, &failure), qPrintable(failure.reason()));
    QCOMPARE(listing.path, root);
    // Links are neither subfolders nor files; dot-names are hidden; the
    // subfolders' order does not depend on case.
    QCOMPARE(listing.subfolders, (QList<QByteArray>{"alpha", "Beta", "Gamma"}));
    QCOMPARE(sortedFiles(listing), (QList<QByteArray>{"Second.TMP", "file.tmp"}));
}

void TestFolderListing::classifiesEntriesOfUnknownType_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("kind");
    // Some file systems record no type for any entry: every entry then needs
    // a status read of its own, and that read must not follow a link.
    QTest::newRow("folder") << QByteArray("sub") << int(nativefs::EntryKind::Subfolder);
    QTest::newRow("file") << QByteArray("a.tmp") << int(nativefs::EntryKind::File);
    QTest::newRow("link to its own folder")
        << QByteArray("loop") << int(nativefs::EntryKind::Other);
    QTest::newRow("link to a file") << QByteArray("toFile") << int(nativefs::EntryKind::Other);
    QTest::newRow("gone") << QByteArray("gone") << int(nativefs::EntryKind::Other);
}

void TestFolderListing::classifiesEntriesOfUnknownType()
{
    QFETCH(QByteArray, name);
    QFETCH(int, kind);
    QTemporaryDir dir;
    const QByteArray root = pathOf(dir);
    QVERIFY(makeTree(root, {"sub/", "a.tmp"}));
    QVERIFY(makeLink(".", root + "/loop"));
    QVERIFY(makeLink("a.tmp", root + "/toFile"));
    const int folder = ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(folder >= 0);
    nativefs::FolderPlace place;
    QVERIFY(nativefs::placeOf(folder, &place));
    const nativefs::EntryKind found =
        nativefs::classifyEntry(folder, name.constData(), DT_UNKNOWN, place);
    ::close(folder);
    QCOMPARE(int(found), kind);
}

void TestFolderListing::failures_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing") << QByteArray("gone") << "No such file or directory";
    QTest::newRow("a file") << QByteArray("file.tmp") << "Not a directory";
}

void TestFolderListing::failures()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(makeTree(pathOf(dir), {"file.tmp"}));
    const QByteArray path = pathOf(dir) + '/' + entry;

    FolderListing listing;
    Failure failure;
    QVERIFY(!nativefs::readFolder(path, &listing, &failure));
    QCOMPARE(failure.reason(), reason);
    FolderStamp stamp;
    QVERIFY(!nativefs::folderStamp(path, &stamp, &failure));
    QCOMPARE(failure.reason(), reason);
}

void TestFolderListing::unreadableFolderShowsNothing()
{
    // Root reads every folder; the case needs an ordinary user.
    if (isRoot())
        PURGELY_RERUN_IN_CHILD(asUnprivilegedUser());
    QTemporaryDir dir;
    const QByteArray root = pathOf(dir);
    QVERIFY(makeTree(root, {"locked/", "locked/inside/", "locked/x.tmp"}));
    const QByteArray locked = root + "/locked";
    QVERIFY(::chmod(locked.constData(), 0) == 0);

    FolderListing listing;
    Failure failure;
    const bool read = nativefs::readFolder(locked, &listing, &failure);
    QVERIFY(::chmod(locked.constData(), 0755) == 0); // so that it can be cleaned up
    QVERIFY2(read, qPrintable(failure.reason()));
    QVERIFY(listing.subfolders.isEmpty());
    QVERIFY(listing.files.isEmpty());
}

void TestFolderListing::mountedFileSystemIsNoSubfolder_data()
{
    QTest::addColumn<bool>("bind");
    QTest::newRow("another file system") << false;
    // A bind mount of the same disk keeps its device number: only the mount
    // tells it apart.
    QTest::newRow("bind mount of the same disk") << true;
}

void TestFolderListing::mountedFileSystemIsNoSubfolder()
{
    QFETCH(bool, bind);
    // Mounting needs a mount namespace of the test's own.
    PURGELY_RERUN_IN_CHILD(inOwnNamespaces());
    QTemporaryDir dir;
    const QByteArray root = pathOf(dir);
    QVERIFY(makeTree(root, {"mnt/", "plain/", "plain/x.tmp"}));
    const QByteArray mountPoint = root + "/mnt";
    const int mounted = bind ? ::mount((root + "/plain").constData(), mountPoint.constData(),
                                       nullptr, MS_BIND, nullptr)
                             : ::mount("purgely-test", mountPoint.constData(), "tmpfs", 0, nullptr);
    if (mounted != 0)
        QSKIP(qPrintable(QStringLiteral("cannot mount: %1").arg(qt_error_string(errno))));
    if (!bind)
        QVERIFY(makeTree(mountPoint, {"x.tmp"}));

    FolderListing listing;
    Failure failure;
    QVERIFY2(nativefs::readFolder(root, &listing, &failure), qPrintable(failure.reason()));
    QCOMPARE(listing.subfolders, QList<QByteArray>{"plain"});
    if (!bind) {
        QCOMPARE(nativefs::fileSystemRoot(mountPoint + "/"), mountPoint + "/");
        QCOMPARE(nativefs::fileSystemRoot(mountPoint), mountPoint);
    }
    QVERIFY(::umount(mountPoint.constData()) == 0);
}

void TestFolderListing::cacheReadsAnUnchangedFolderOnce()
{
    QTemporaryDir dir;
    const QByteArray root = pathOf(dir);
    QVERIFY(makeTree(root, {"a.tmp"}));
    QVERIFY(ageFolder(root));

    FolderCache cache(8, testClock);
    const auto first = cache.listing(root);
    QVERIFY(first);
    QCOMPARE(cache.listing(root), first);
    QCOMPARE(cache.reads(), 1);

    QVERIFY(makeTree(root, {"b.tmp"}));
    const auto changed = cache.listing(root);
    QCOMPARE(cache.reads(), 2);
    QCOMPARE(sortedFiles(*changed), (QList<QByteArray>{"a.tmp", "b.tmp"}));
    QCOMPARE(cache.listing(root), changed);
    QCOMPARE(cache.reads(), 2);
}

void TestFolderListing::cacheRereadsAFolderWhoseTimeWasSetBack()
{
    QTemporaryDir dir;
    const QByteArray root = pathOf(dir);
    QVERIFY(makeTree(root, {"a.tmp"}));
    QVERIFY(ageFolder(root));
    FolderStamp before;
    QVERIFY(nativefs::folderStamp(root, &before, nullptr));
    FolderCache cache(8, testClock);
    QVERIFY(cache.listing(root));
    QTemporaryDir scratch;
    QTRY_VERIFY(fileClockPassed(pathOf(scratch), before.changedNs));

    // tar and rsync -t put a folder's time back after filling it; only the
    // change time tells that it changed.
    QVERIFY(makeTree(root, {"b.tmp"}));
    QVERIFY(setModified(root, before.modifiedNs));
    const auto again = cache.listing(root);
    QCOMPARE(cache.reads(), 2);
    QCOMPARE(sortedFiles(*again), (QList<QByteArray>{"a.tmp", "b.tmp"}));
}

void TestFolderListing::cacheRereadsAFolderReadSoonAfterItChanged_data()
{
    QTest::addColumn<bool>("modifiedLongAgo");
    QTest::newRow("both times recent") << false;
    // A change of its mode or a time set back: only the change time is new.
    QTest::newRow("only the change time recent") << true;
}

void TestFolderListing::cacheRereadsAFolderReadSoonAfterItChanged()
{
    QFETCH(bool, modifiedLongAgo);
    QTemporaryDir dir;
    const QByteArray root = pathOf(dir);
    if (modifiedLongAgo)
        QVERIFY(ageFolder(root));
    FolderStamp stamp;
    QVERIFY(nativefs::folderStamp(root, &stamp, nullptr));
    QCOMPARE(stamp.modifiedNs + 1'000'000'000 < stamp.changedNs, modifiedLongAgo);
    // A change in the same tick of the file system's clock as the read would
    // leave the stamp as it was; a read that soon is not trusted.
    g_now = stamp.changedNs + 1'000'000;

    FolderCache cache(8, testClock);
    QVERIFY(cache.listing(root));
    QVERIFY(cache.listing(root));
    QCOMPARE(cache.reads(), 2);
}

void TestFolderListing::cacheForgetsAFolderThatWent()
{
    QTemporaryDir dir;
    const QByteArray folder = pathOf(dir) + "/sub";
    QVERIFY(makeTree(pathOf(dir), {"sub/"}));
    FolderCache cache(8, testClock);
    QVERIFY(cache.listing(folder));
    QVERIFY(::rmdir(folder.constData()) == 0);
    Failure failure;
    QVERIFY(!cache.listing(folder, &failure));
    QCOMPARE(failure.reason(), QStringLiteral("No such file or directory"));
}

void TestFolderListing::removesExactlyTheNamedFile()
{
    QTemporaryDir dir;
    const QByteArray root = pathOf(dir);
    // Latin-1 é, UTF-8 é, and the replacement character that a round trip
    // through text makes of the first.
    const QByteArray latin1 = "caf\xE9.tmp";
    const QByteArray utf8 = "caf\xC3\xA9.tmp";
    const QByteArray replaced = "caf\xEF\xBF\xBD.tmp";
    QVERIFY(makeTree(root, {latin1, utf8, replaced}));

    Failure failure;
    QCOMPARE(nativefs::removeFoundFile(root + '/' + latin1, idOf(root), 0, &failure),
             nativefs::Removal::Removed);
    QVERIFY(!exists(root + '/' + latin1));
    QVERIFY(exists(root + '/' + utf8));
    QVERIFY(exists(root + '/' + replaced));
}

void TestFolderListing::removeChecksTheFolder_data()
{
    QTest::addColumn<QByteArray>("change");
    QTest::addColumn<int>("removal");
    QTest::addColumn<QString>("reason");

    QTest::newRow("gone") << QByteArray("file gone") << int(nativefs::Removal::Gone)
                          << "No such file or directory";
    QTest::newRow("now a folder") << QByteArray("file now a folder")
                                  << int(nativefs::Removal::Failed) << "Is a directory";
    // Another file moved to the name since the search: its inode tells.
    QTest::newRow("file replaced")
        << QByteArray("file replaced") << int(nativefs::Removal::FileChanged) << "";
    QTest::newRow("folder gone") << QByteArray("folder gone") << int(nativefs::Removal::Gone)
                                 << "No such file or directory";
    // The folders above the file, not only its name, may have been swapped.
    QTest::newRow("folder now a link elsewhere")
        << QByteArray("folder now a link") << int(nativefs::Removal::FolderChanged) << "";
    QTest::newRow("folder now another folder")
        << QByteArray("folder now another") << int(nativefs::Removal::FolderChanged) << "";
    // The same folder, reached through a link now: still a change.
    QTest::newRow("a folder above moved, a link in its place")
        << QByteArray("grandparent now a link") << int(nativefs::Removal::FolderChanged) << "";
}

void TestFolderListing::removeChecksTheFolder()
{
    QFETCH(QByteArray, change);
    QFETCH(int, removal);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QByteArray root = pathOf(dir);
    const QByteArray outside = pathOf(elsewhere);
    QVERIFY(makeTree(root, {"top/", "top/sub/", "top/sub/x.tmp"}));
    QVERIFY(makeTree(outside, {"sub/", "sub/x.tmp", "x.tmp"}));
    const QByteArray folder = root + "/top/sub";
    const QByteArray file = folder + "/x.tmp";
    const FolderId found = idOf(folder);
    struct stat foundFile = {};
    QVERIFY(::stat(file.constData(), &foundFile) == 0);

    if (change == "file replaced")
        QVERIFY(::rename((outside + "/x.tmp").constData(), file.constData()) == 0);
    if (change == "file gone" || change == "file now a folder")
        QVERIFY(::unlink(file.constData()) == 0);
    if (change == "file now a folder")
        QVERIFY(::mkdir(file.constData(), 0755) == 0);
    if (change == "folder gone")
        QVERIFY(QDir(QFile::decodeName(folder)).removeRecursively());
    if (change == "folder now a link" || change == "folder now another") {
        QVERIFY(::rename(folder.constData(), (folder + ".old").constData()) == 0);
        if (change == "folder now a link")
            QVERIFY(makeLink(outside, folder));
        else
            QVERIFY(makeTree(root, {"top/sub/", "top/sub/x.tmp"}));
    }
    if (change == "grandparent now a link") {
        QVERIFY(::rename((root + "/top").constData(), (root + "/top.old").constData()) == 0);
        QVERIFY(makeLink(root + "/top.old", root + "/top"));
    }

    Failure failure;
    QCOMPARE(int(nativefs::removeFoundFile(file, found, quint64(foundFile.st_ino), &failure)),
             removal);
    if (!reason.isEmpty())
        QCOMPARE(failure.reason(), reason);
    // Nothing elsewhere went, whatever stands at the path now.
    if (change == "file replaced")
        QVERIFY(exists(file));
    else
        QVERIFY(exists(outside + "/x.tmp"));
    QVERIFY(exists(outside + "/sub/x.tmp"));
    if (change == "folder now another")
        QVERIFY(exists(file));
    if (change.startsWith("folder now") || change.startsWith("grandparent"))
        QVERIFY(exists(change.startsWith("folder") ? folder + ".old/x.tmp"
                                                   : root + "/top.old/sub/x.tmp"));
}

PURGELY_CORE_TEST_MAIN(TestFolderListing)
#include "tst_folderlisting.moc"
