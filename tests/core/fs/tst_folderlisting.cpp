#include "core/fs/folderlisting.h"
#include "support/filetree.h"
#include "support/rerun.h"
#include "support/testmain.h"

#include <QStorageInfo>
#include <QTemporaryDir>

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
    void failures_data();
    void failures();
    void unreadableFolderShowsNothing();
    void mountedFileSystemIsNoSubfolder();
    void cacheReadsAnUnchangedFolderOnce();
    void cacheRereadsAFolderReadSoonAfterItChanged();
    void cacheForgetsAFolderThatWent();
    void removesExactlyTheNamedFile();
    void removeFailures_data();
    void removeFailures();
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
    QString error;
    QVERIFY2(nativefs::readFolder(root, &listing, &error), qPrintable(error));
    QCOMPARE(listing.path, root);
    // Links are neither subfolders nor files; dot-names are hidden; the
    // subfolders' order does not depend on case.
    QCOMPARE(listing.subfolders, (QList<QByteArray>{"alpha", "Beta", "Gamma"}));
    QCOMPARE(sortedFiles(listing), (QList<QByteArray>{"Second.TMP", "file.tmp"}));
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
    QString error;
    QVERIFY(!nativefs::readFolder(path, &listing, &error));
    QCOMPARE(error, reason);
    FolderStamp stamp;
    QVERIFY(!nativefs::folderStamp(path, &stamp, &error));
    QCOMPARE(error, reason);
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
    QString error;
    const bool read = nativefs::readFolder(locked, &listing, &error);
    QVERIFY(::chmod(locked.constData(), 0755) == 0); // so that it can be cleaned up
    QVERIFY2(read, qPrintable(error));
    QVERIFY(listing.subfolders.isEmpty());
    QVERIFY(listing.files.isEmpty());
}

void TestFolderListing::mountedFileSystemIsNoSubfolder()
{
    // Mounting needs a mount namespace of the test's own.
    PURGELY_RERUN_IN_CHILD(inOwnNamespaces());
    QTemporaryDir dir;
    const QByteArray root = pathOf(dir);
    QVERIFY(makeTree(root, {"mnt/", "plain/"}));
    const QByteArray mountPoint = root + "/mnt";
    if (::mount("purgely-test", mountPoint.constData(), "tmpfs", 0, nullptr) != 0)
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: %1").arg(qt_error_string(errno))));
    QVERIFY(makeTree(mountPoint, {"x.tmp"}));

    FolderListing listing;
    QString error;
    QVERIFY2(nativefs::readFolder(root, &listing, &error), qPrintable(error));
    QCOMPARE(listing.subfolders, QList<QByteArray>{"plain"});
    QCOMPARE(nativefs::fileSystemRoot(mountPoint + "/"), mountPoint + "/");
    QCOMPARE(nativefs::fileSystemRoot(mountPoint), mountPoint);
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

void TestFolderListing::cacheRereadsAFolderReadSoonAfterItChanged()
{
    QTemporaryDir dir;
    const QByteArray root = pathOf(dir);
    FolderStamp stamp;
    QVERIFY(nativefs::folderStamp(root, &stamp, nullptr));
    // A change in the same tick of the file system's clock as the read would
    // leave the stamp as it was; a read that soon is not trusted.
    g_now = std::max(stamp.modifiedNs, stamp.changedNs) + 1'000'000;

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
    QString error;
    QVERIFY(!cache.listing(folder, &error));
    QCOMPARE(error, QStringLiteral("No such file or directory"));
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

    QString error;
    QVERIFY2(nativefs::removeFile(root + '/' + latin1, &error), qPrintable(error));
    QVERIFY(!exists(root + '/' + latin1));
    QVERIFY(exists(root + '/' + utf8));
    QVERIFY(exists(root + '/' + replaced));
}

void TestFolderListing::removeFailures_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<QString>("reason");

    QTest::newRow("gone") << QByteArray("gone.tmp") << "No such file or directory";
    QTest::newRow("now a folder") << QByteArray("folder.tmp") << "Is a directory";
}

void TestFolderListing::removeFailures()
{
    QFETCH(QByteArray, entry);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(makeTree(pathOf(dir), {"folder.tmp/"}));
    QString error;
    QVERIFY(!nativefs::removeFile(pathOf(dir) + '/' + entry, &error));
    QCOMPARE(error, reason);
    QVERIFY(exists(pathOf(dir) + "/folder.tmp"));
}

PURGELY_CORE_TEST_MAIN(TestFolderListing)
#include "tst_folderlisting.moc"
