#include "core/keeplist.h"
#include "support/rerun.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

using namespace purgely;

namespace {

QByteArray contentOf(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestKeepList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void livesBesideTheSettings();
    void roundTripKeepsExactBytes_data();
    void roundTripKeepsExactBytes();
    void changesLeaveOtherLinesAlone_data();
    void changesLeaveOtherLinesAlone();
    void refusesWhatCannotStandOnALine_data();
    void refusesWhatCannotStandOnALine();
    void unreadableListIsNeverWrittenOver_data();
    void unreadableListIsNeverWrittenOver();
    void changesNeverRewriteUnderAReader();
    void changesSeeEditsByHand();
    void concurrentChangesAreAllKept();
    void failedWriteLeavesTheListWhole_data();
    void failedWriteLeavesTheListWhole();

private:
    QTemporaryDir m_folder;
    QString m_file;
};

void TestKeepList::init()
{
    m_file = m_folder.filePath(QStringLiteral("sub/Purgely.keep"));
    QFile::remove(m_file);
}

void TestKeepList::livesBesideTheSettings()
{
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    QCOMPARE(KeepList::defaultFileName(), config + QStringLiteral("/Kestrolan/Purgely.keep"));
}

void TestKeepList::roundTripKeepsExactBytes_data()
{
    QTest::addColumn<QByteArray>("path");

    QTest::newRow("plain") << QByteArray("/home/u/.cache/chromium/Default/Cache/Cache_Data/f_0001");
    QTest::newRow("not UTF-8") << QByteArray("/home/u/caf\xe9/\xff\xfe.bin");
    QTest::newRow("blanks at both ends") << QByteArray("/home/u/ spaced name ");
    QTest::newRow("carriage return and tab") << QByteArray("/home/u/a\rb\tc");
    QTest::newRow("backslash and glob characters") << QByteArray("/home/u/[x]*?\\y");
}

void TestKeepList::roundTripKeepsExactBytes()
{
    QFETCH(QByteArray, path);

    KeepList list(m_file);
    QCOMPARE(list.keep(path).reason(), QString());
    QCOMPARE(contentOf(m_file), path + '\n');
    QCOMPARE(list.paths(), QList<QByteArray>{path});
    QVERIFY(list.contains(path));
    // Keeping it again adds no second line.
    QCOMPARE(list.keep(path).reason(), QString());
    QCOMPARE(contentOf(m_file), path + '\n');

    QCOMPARE(list.release(path).reason(), QString());
    QCOMPARE(contentOf(m_file), QByteArray());
    QVERIFY(!list.contains(path));
}

void TestKeepList::changesLeaveOtherLinesAlone_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("keeping");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("after");

    const QByteArray byHand("# kept by hand\n\n/home/u/Documents/\n  /not/a/path\n");
    QTest::newRow("keep appends") << byHand << true << QByteArray("/home/u/x")
                                  << byHand + "/home/u/x\n";
    QTest::newRow("keep after a last line without its break")
        << QByteArray("/home/u/a") << true << QByteArray("/home/u/b")
        << QByteArray("/home/u/a\n/home/u/b\n");
    // The scripts read "/home/u/Documents/" as the folder itself.
    QTest::newRow("a folder written with a trailing slash is already kept")
        << byHand << true << QByteArray("/home/u/Documents") << byHand;
    QTest::newRow("release takes every line of the path, slash or not")
        << QByteArray("/a/b\n# note\n/a/b//\n/a/bc\n/a/b/c\n") << false << QByteArray("/a/b")
        << QByteArray("# note\n/a/bc\n/a/b/c\n");
    QTest::newRow("release of the last line without its break")
        << QByteArray("/a\n/b") << false << QByteArray("/b") << QByteArray("/a\n");
    QTest::newRow("release of a path not listed writes nothing")
        << byHand << false << QByteArray("/home/u/other") << byHand;
    // A kept site's line is kept and released whole, and is no path.
    QTest::newRow("keep a site") << byHand << true << QByteArray("site:example.com")
                                 << byHand + "site:example.com\n";
    QTest::newRow("a site kept already")
        << QByteArray("site:example.com\n") << true << QByteArray("site:example.com")
        << QByteArray("site:example.com\n");
    QTest::newRow("release a site, not its subdomain")
        << QByteArray("site:example.com\nsite:www.example.com\n/a\n") << false
        << QByteArray("site:example.com") << QByteArray("site:www.example.com\n/a\n");
}

void TestKeepList::changesLeaveOtherLinesAlone()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, keeping);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, after);

    QVERIFY(QDir().mkpath(QFileInfo(m_file).absolutePath()));
    writeFile(m_file, before);
    KeepList list(m_file);
    QCOMPARE((keeping ? list.keep(path) : list.release(path)).reason(), QString());
    QCOMPARE(contentOf(m_file), after);
    // Site lines are no paths.
    for (const QByteArray &entry : list.paths())
        QVERIFY2(entry.startsWith('/'), entry.constData());
    QCOMPARE(list.contains(path), keeping);
}

void TestKeepList::refusesWhatCannotStandOnALine_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("saying");

    QTest::newRow("line break") << QByteArray("/home/u/two\nlines") << "line break";
    QTest::newRow("line break at the end") << QByteArray("/home/u/x\n") << "line break";
    QTest::newRow("relative") << QByteArray("home/u/x") << "not an absolute path";
    QTest::newRow("the root") << QByteArray("/") << "not an absolute path";
    QTest::newRow("empty") << QByteArray() << "not an absolute path";
    QTest::newRow("site with a scheme") << QByteArray("site:https://example.com") << "as a site";
    QTest::newRow("site in upper case") << QByteArray("site:Example.com") << "as a site";
    QTest::newRow("site without its name") << QByteArray("site:") << "as a site";
}

void TestKeepList::refusesWhatCannotStandOnALine()
{
    QFETCH(QByteArray, path);
    QFETCH(QString, saying);

    KeepList list(m_file);
    const QString failure = list.keep(path).reason();
    QVERIFY2(failure.contains(saying), qPrintable(failure));
    QCOMPARE(KeepList::whyNotKeepable(path).reason(), failure);
    QVERIFY(!QFile::exists(m_file));
}

void TestKeepList::unreadableListIsNeverWrittenOver_data()
{
    QTest::addColumn<QString>("kind");
    // A folder where the file should be cannot be read, even by root.
    QTest::newRow("a folder") << "folder";
    // Opening a pipe would wait for a writer, and the window with it.
    QTest::newRow("a pipe") << "pipe";
    // A device that never ends would fill the memory.
    QTest::newRow("a link to a device") << "device";
}

void TestKeepList::unreadableListIsNeverWrittenOver()
{
    QFETCH(QString, kind);
    QVERIFY(QDir().mkpath(QFileInfo(m_file).absolutePath()));
    const QByteArray name = QFile::encodeName(m_file);
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(m_file));
    else if (kind == QLatin1String("pipe"))
        QVERIFY(::mkfifo(name.constData(), 0600) == 0);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), m_file));
    KeepList list(m_file);
    const QString failure = list.keep("/home/u/x").reason();
    QVERIFY2(failure.contains(QStringLiteral("cannot be read")), qPrintable(failure));
    QVERIFY(list.paths().isEmpty());
    // Left as it was.
    if (kind == QLatin1String("folder"))
        QVERIFY(QFileInfo(m_file).isDir() && QDir().rmdir(m_file));
    else if (kind == QLatin1String("pipe"))
        QVERIFY(QFileInfo(m_file).isFile() == false && QFile::remove(m_file));
    else
        QVERIFY(QFileInfo(m_file).isSymLink() && QFile::remove(m_file));
}

// A script that reads the list meanwhile never reads lines rewritten under
// it. Keeping a path appends its line: the old bytes stay where they are
// (the same file, byte-equal up to the new line), so a long list costs no
// rewrite. Taking one off puts a new file in its place: a reader reads the
// old list or the new one.
void TestKeepList::changesNeverRewriteUnderAReader()
{
    QVERIFY(QDir().mkpath(QFileInfo(m_file).absolutePath()));
    writeFile(m_file, "/home/u/first\n");
    const auto inode = [this] {
        struct stat info = {};
        return ::stat(QFile::encodeName(m_file).constData(), &info) == 0 ? info.st_ino : 0;
    };
    const auto before = inode();
    KeepList list(m_file);
    QVERIFY(!list.keep("/home/u/second").failed());
    QCOMPARE(inode(), before);
    QCOMPARE(contentOf(m_file), QByteArray("/home/u/first\n/home/u/second\n"));

    QVERIFY(!list.release("/home/u/first").failed());
    QVERIFY(inode() != before);
    QCOMPARE(contentOf(m_file), QByteArray("/home/u/second\n"));
}

// The list is known from what this object last read or wrote only while the
// file is unchanged: an edit by hand, also one that keeps the file's size,
// is read before the next change.
void TestKeepList::changesSeeEditsByHand()
{
    QVERIFY(QDir().mkpath(QFileInfo(m_file).absolutePath()));
    writeFile(m_file, "# mine\n");
    KeepList list(m_file);
    QVERIFY(!list.keep("/a").failed());
    QCOMPARE(contentOf(m_file), QByteArray("# mine\n/a\n"));
    writeFile(m_file, "# mine\n/b\n");

    QVERIFY(!list.keep("/b").failed());
    QCOMPARE(contentOf(m_file), QByteArray("# mine\n/b\n"));
    QVERIFY(!list.release("/b").failed());
    QVERIFY(!list.keep("/a").failed());
    QCOMPARE(contentOf(m_file), QByteArray("# mine\n/a\n"));
}

// Two copies of the program unticking at once, and a line the user added in
// the meantime: every change reaches the list.
void TestKeepList::concurrentChangesAreAllKept()
{
    constexpr int kEach = 150;
    QVERIFY(QDir().mkpath(QFileInfo(m_file).absolutePath()));
    writeFile(m_file, "# by hand\n");
    const auto keepMany = [this](char copy) {
        KeepList list(m_file);
        for (int i = 0; i < kEach; ++i)
            list.keep("/home/u/" + QByteArray(1, copy) + QByteArray::number(i));
    };
    std::thread first(keepMany, 'a');
    std::thread second(keepMany, 'b');
    first.join();
    second.join();
    KeepList list(m_file);
    QCOMPARE(list.paths().size(), 2 * kEach);
    QVERIFY(contentOf(m_file).startsWith("# by hand\n"));
    QVERIFY(!QFileInfo::exists(m_file + QStringLiteral(".lock")));
}

void TestKeepList::failedWriteLeavesTheListWhole_data()
{
    QTest::addColumn<bool>("fullDisk");
    // The new list would pass a file-size limit: writes beyond it fail.
    QTest::newRow("file-size limit") << false;
    // The folder lies on a file system with no room left.
    QTest::newRow("full disk") << true;
}

void TestKeepList::failedWriteLeavesTheListWhole()
{
    QFETCH(bool, fullDisk);
    if (fullDisk)
        PURGELY_RERUN_IN_CHILD(purgely::test::inOwnNamespaces());
    const QString folder = m_folder.filePath(QStringLiteral("small"));
    QVERIFY(QDir().mkpath(folder));
    if (fullDisk &&
        ::mount("purgely-test", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP("no tmpfs can be mounted here");
    const QString fileName = folder + QStringLiteral("/Purgely.keep");
    // A whole block, so that a line added needs a new one; longer than the
    // lock file, so that the limit stops the list, not its lock.
    QByteArray before = "/home/u/.cache/kept/first\n";
    before.prepend(QByteArray(4096 - before.size() - 1, '#') + '\n');
    writeFile(fileName, before);
    if (fullDisk) {
        // Filled to the last block, but for one block the lock file takes.
        const QString spare = folder + QStringLiteral("/spare");
        writeFile(spare, QByteArray(4096, 's'));
        QFile filler(folder + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        QVERIFY(QFile::remove(spare));
    }
    rlimit limit = {};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &limit) == 0);
    const rlimit unlimited = limit;
    if (!fullDisk) {
        std::signal(SIGXFSZ, SIG_IGN);
        limit.rlim_cur = rlim_t(before.size() + 8);
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &limit) == 0);
    }

    KeepList list(fileName);
    const Failure failure = list.keep("/home/u/.cache/kept/second-and-longer");
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &unlimited) == 0);
    QVERIFY2(failure.reason().contains(QStringLiteral("could not be written")),
             qPrintable(failure.reason()));
    QCOMPARE(contentOf(fileName), before);
    // Nothing half-written is left beside it.
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    left.removeOne(QStringLiteral("filler"));
    QCOMPARE(left, QStringList{QStringLiteral("Purgely.keep")});
    if (fullDisk)
        QVERIFY(::umount(QFile::encodeName(folder).constData()) == 0);
}

PURGELY_CORE_TEST_MAIN(TestKeepList)
#include "tst_keeplist.moc"
