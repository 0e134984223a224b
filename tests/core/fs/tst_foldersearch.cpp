#include "core/fs/foldersearch.h"
#include "support/filetree.h"
#include "support/rerun.h"
#include "support/testmain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace purgely;
using namespace purgely::test;

// The finder's search on its own, on trees that are awkward or change under
// it, with one thread and with helpers reading ahead.

namespace {

QByteArray pathOf(const QTemporaryDir &dir)
{
    return QFile::encodeName(dir.path());
}

// The steps as "E path", "R path", "F path", "S path", paths below the root
// written from it ("." for the root itself).
QStringList trace(const QList<SearchStep> &steps, const QByteArray &root)
{
    static const char kinds[] = {'E', 'R', 'F', 'S'};
    QStringList lines;
    for (const SearchStep &step : steps) {
        QByteArray path = step.path;
        path = path == root ? QByteArray(".")
                            : (path.startsWith(root + '/') ? path.mid(root.size() + 1) : path);
        lines.append(QString(QLatin1Char(kinds[int(step.kind)])) + QLatin1Char(' ') +
                     QString::fromLatin1(path.toPercentEncoding("/.~-_")));
    }
    return lines;
}

QList<QByteArray> foundIn(const QList<SearchStep> &steps)
{
    QList<QByteArray> found;
    for (const SearchStep &step : steps) {
        if (step.kind == SearchStep::Kind::Found)
            found.append(step.path);
    }
    return found;
}

FolderSearch::Criteria criteria(const QByteArray &start, int threads,
                                const QString &patterns = QStringLiteral("*.tmp"))
{
    return {start, WildcardList(patterns), threads};
}

// A chain of `depth` folders "d" below root, each also holding a folder "a"
// with one match; the deepest holds bottom.tmp. Made by descriptors.
bool makeBranchedChain(const QByteArray &root, int depth)
{
    int folder = ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; folder >= 0 && level < depth; ++level) {
        int file = -1;
        const bool made =
            ::mkdirat(folder, "a", 0755) == 0 && ::mkdirat(folder, "d", 0755) == 0 &&
            (file = ::openat(folder, "a/a.tmp", O_WRONLY | O_CREAT | O_CLOEXEC, 0644)) >= 0;
        ::close(file);
        const int next = made ? ::openat(folder, "d", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        ::close(folder);
        folder = next;
    }
    if (folder < 0)
        return false;
    const int file = ::openat(folder, "bottom.tmp", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ::close(folder);
    ::close(file);
    return file >= 0;
}

// A tree of `fanOut` subfolders to each folder, `depth` levels deep, each
// folder with a match and a file that does not match; with the steps a walk
// of it reports below `folder` ("." the root), the last subfolder first.
void addFullTree(QList<QByteArray> *tree, QStringList *steps, const QByteArray &folder, int depth,
                 int fanOut)
{
    const QByteArray prefix = folder == "." ? QByteArray() : folder + '/';
    if (depth > 0) {
        for (int i = fanOut - 1; i >= 0; --i) {
            const QByteArray sub = prefix + "s" + QByteArray::number(i);
            tree->append(sub + '/');
            *steps << QString::fromLatin1("E " + sub);
            addFullTree(tree, steps, sub, depth - 1, fanOut);
            *steps << QString::fromLatin1("R " + folder);
        }
    }
    tree->append(prefix + "m.tmp");
    tree->append(prefix + "n.txt");
    *steps << QString::fromLatin1("F " + prefix + "m.tmp");
}

// Stops every search right after it enters that folder, and tells when one has.
std::shared_ptr<std::atomic<bool>> stopIn(const QByteArray &folder)
{
    auto reached = std::make_shared<std::atomic<bool>>(false);
    FolderSearch::setStopAt([folder, reached](const QByteArray &entered) {
        if (entered != folder)
            return false;
        *reached = true;
        return true;
    });
    return reached;
}

// Lowers the limit on open files for as long as it lives.
class OpenFileLimit
{
public:
    explicit OpenFileLimit(rlim_t limit)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_old);
        rlimit lowered = m_old;
        lowered.rlim_cur = std::min(limit, m_old.rlim_cur);
        m_set = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~OpenFileLimit() { ::setrlimit(RLIMIT_NOFILE, &m_old); }
    OpenFileLimit(const OpenFileLimit &) = delete;
    OpenFileLimit &operator=(const OpenFileLimit &) = delete;
    bool isSet() const { return m_set; }

private:
    rlimit m_old{};
    bool m_set = false;
};

} // namespace

class TestFolderSearch : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void walk_data();
    void walk();
    void startFolderGone();
    void unreadableFolderIsEnteredEmpty();
    void deeperThanTheOpenFileLimit_data();
    void deeperThanTheOpenFileLimit();
    void folderLetGoIsReplaced();
    void changesDuringTheWalk_data();
    void changesDuringTheWalk();
    void anotherFileSystemIsNotEntered();
    void cancelStopsAtOnce();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_root;
};

void TestFolderSearch::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_root = pathOf(*m_dir);
}

void TestFolderSearch::cleanup()
{
    FolderSearch::setStopAt({});
    FolderSearch::resumeStopped();
}

void TestFolderSearch::walk_data()
{
    QTest::addColumn<QList<QByteArray>>("tree");
    QTest::addColumn<QStringList>("links"); // "target>link", below the root
    QTest::addColumn<QStringList>("steps");

    // Post-order, the last subfolder first: the start folder's files last.
    QTest::newRow("post-order") << QList<QByteArray>{"B/",      "B/D/",      "C/",      "a.tmp",
                                                     "B/b.tmp", "B/D/d.tmp", "C/c.tmp", "C/c.txt"}
                                << QStringList()
                                << QStringList{"E .",       "E C",   "F C/c.tmp",   "R .",
                                               "E B",       "E B/D", "F B/D/d.tmp", "R B",
                                               "F B/b.tmp", "R .",   "F a.tmp"};
    QTest::newRow("no subfolders") << QList<QByteArray>{"a.tmp", "B.TMP", "c.txt", ".d.tmp"}
                                   << QStringList() << QStringList{"E .", "F a.tmp", "F B.TMP"};
    // Hidden folders and files are passed over.
    QTest::newRow("hidden") << QList<QByteArray>{".cache/", ".cache/x.tmp", ".y.tmp", "v/"}
                            << QStringList() << QStringList{"E .", "E v", "R ."};
    // A link to a folder is no subfolder, a link to a file no file.
    QTest::newRow("links") << QList<QByteArray>{"real/", "real/r.tmp", "f.tmp"}
                           << QStringList{".>real/loop", "real>elsewhere", "f.tmp>link.tmp",
                                          "nothing>dangling.tmp"}
                           << QStringList{"E .", "E real", "F real/r.tmp", "R .", "F f.tmp"};
    // Names that are not UTF-8 are reported byte for byte.
    QTest::newRow("not UTF-8") << QList<QByteArray>{"\xe9t\xe9/", "\xe9t\xe9/caf\xe9.tmp"}
                               << QStringList()
                               << QStringList{"E .", "E %E9t%E9", "F %E9t%E9/caf%E9.tmp", "R ."};
    // Many siblings, more than are read ahead: each once, the last first.
    QList<QByteArray> wide;
    QStringList wideSteps{"E ."};
    for (int i = 19; i >= 0; --i) {
        const QByteArray name = "s" + QByteArray::number(i).rightJustified(2, '0');
        wide << name + "/" << name + "/f.tmp";
        wideSteps << "E " + name << "F " + name + "/f.tmp"
                  << "R .";
    }
    QTest::newRow("wide") << wide << QStringList() << wideSteps;
    // 780 folders: threads that run out of work are handed parts of it at
    // every level, and their steps come back in the walk's order.
    QList<QByteArray> full;
    QStringList fullSteps{"E ."};
    addFullTree(&full, &fullSteps, ".", 4, 5);
    QTest::newRow("handed out") << full << QStringList() << fullSteps;
}

void TestFolderSearch::walk()
{
    QFETCH(QList<QByteArray>, tree);
    QFETCH(QStringList, links);
    QFETCH(QStringList, steps);
    QVERIFY(makeTree(m_root, tree));
    for (const QString &link : links) {
        const QStringList ends = link.split(QLatin1Char('>'));
        const QByteArray target =
            ends[0] == QStringLiteral(".") ? m_root : m_root + '/' + ends[0].toUtf8();
        QVERIFY(makeLink(target, m_root + '/' + ends[1].toUtf8()));
    }
    // The helpers reading ahead change nothing in what is reported.
    for (const int threads : {1, 2, 4}) {
        SearchEnd end = SearchEnd::Running;
        const QList<SearchStep> found = FolderSearch::run(criteria(m_root, threads), &end);
        QCOMPARE(trace(found, m_root), steps);
        QCOMPARE(end, SearchEnd::Complete);
    }
    // The same on a thread of its own.
    FolderSearch search(criteria(m_root, 2));
    search.start();
    search.wait();
    QCOMPARE(search.end(), SearchEnd::Complete);
    QCOMPARE(trace(search.take(), m_root), steps);
    // By bytes: a removal through QDir would not find names that are not UTF-8.
    for (const QString &link : links)
        ::unlink((m_root + '/' + link.split(QLatin1Char('>'))[1].toUtf8()).constData());
    for (auto entry = tree.crbegin(); entry != tree.crend(); ++entry)
        QVERIFY(::remove((m_root + '/' + *entry).constData()) == 0);
}

void TestFolderSearch::startFolderGone()
{
    SearchEnd end = SearchEnd::Running;
    const QList<SearchStep> steps = FolderSearch::run(criteria(m_root + "/gone", 2), &end);
    QCOMPARE(end, SearchEnd::StartGone);
    QCOMPARE(steps.size(), 1);
    QCOMPARE(steps[0].kind, SearchStep::Kind::Skipped);
    QCOMPARE(steps[0].path, m_root + "/gone");
    QCOMPARE(steps[0].failure.reason(), QStringLiteral("No such file or directory"));
}

void TestFolderSearch::unreadableFolderIsEnteredEmpty()
{
    // Root reads every folder; the case needs an ordinary user.
    if (isRoot())
        PURGELY_RERUN_IN_CHILD(asUnprivilegedUser());
    QVERIFY(makeTree(m_root, {"locked/", "locked/x.tmp", "locked/in/", "open/", "open/y.tmp"}));
    QVERIFY(::chmod((m_root + "/locked").constData(), 0) == 0);
    SearchEnd end = SearchEnd::Running;
    const QList<SearchStep> steps = FolderSearch::run(criteria(m_root, 2), &end);
    QVERIFY(::chmod((m_root + "/locked").constData(), 0755) == 0);
    QCOMPARE(trace(steps, m_root),
             (QStringList{"E .", "E open", "F open/y.tmp", "R .", "E locked", "R ."}));
    QCOMPARE(end, SearchEnd::Complete);
}

void TestFolderSearch::deeperThanTheOpenFileLimit_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<QByteArray>("above"); // folders between the start and the chain
    QTest::newRow("one thread") << 1 << QByteArray();
    QTest::newRow("two threads") << 2 << QByteArray();
    // The start folder has nothing left to search once in its only
    // subfolder; it is still what the folders let go are opened again from.
    QTest::newRow("below an only subfolder") << 1 << QByteArray("only");
    QTest::newRow("below an only subfolder, two threads") << 2 << QByteArray("only");
}

void TestFolderSearch::deeperThanTheOpenFileLimit()
{
    QFETCH(int, threads);
    QFETCH(QByteArray, above);
    // 600 levels, each with a side folder still to search on the way back:
    // every folder on the way would be held open if none were let go.
    constexpr int kDepth = 600;
    if (!above.isEmpty())
        QVERIFY(makeTree(m_root, {above + '/'}));
    QVERIFY(makeBranchedChain(above.isEmpty() ? m_root : m_root + '/' + above, kDepth));
    SearchEnd end = SearchEnd::Running;
    QList<SearchStep> steps;
    {
        const OpenFileLimit limit(256);
        QVERIFY(limit.isSet());
        steps = FolderSearch::run(criteria(m_root, threads), &end);
    }
    QCOMPARE(end, SearchEnd::Complete);
    for (const SearchStep &step : steps)
        QVERIFY2(step.kind != SearchStep::Kind::Skipped,
                 qPrintable(step.path.right(40) + ": " + step.failure.reason()));
    const QList<QByteArray> found = foundIn(steps);
    QCOMPARE(found.size(), kDepth + 1);
    QVERIFY(found.first().endsWith("/d/bottom.tmp"));
    for (const SearchStep &step : steps)
        QVERIFY2(step.kind != SearchStep::Kind::Skipped, step.failure.reason().toUtf8());
    QVERIFY(QDir(QFile::decodeName(m_root)).removeRecursively());
}

void TestFolderSearch::folderLetGoIsReplaced()
{
    // Deep enough that the first levels are let go on the way down; at the
    // bottom the second level is swapped for another folder of its name.
    QVERIFY(makeBranchedChain(m_root, 100));
    QByteArray bottom = m_root;
    for (int i = 0; i < 100; ++i)
        bottom += "/d";
    const auto stopped = stopIn(bottom);
    FolderSearch search(criteria(m_root, 1));
    search.start();
    QTRY_VERIFY(*stopped);
    const QByteArray second = m_root + "/d/d";
    QVERIFY(::rename(second.constData(), (m_root + "/d/moved").constData()) == 0);
    QVERIFY(makeTree(m_root, {"d/d/", "d/d/a/", "d/d/a/planted.tmp"}));
    FolderSearch::resumeStopped();
    search.wait();
    const QList<SearchStep> steps = search.take();
    QCOMPARE(search.end(), SearchEnd::Complete);
    // Neither what stands there now nor what was below the folder moved away
    // is searched from there on; the user hears why, for each folder the walk
    // had still to search in. Above it the walk goes on.
    int skipped = 0;
    for (const SearchStep &step : steps) {
        QVERIFY(!step.path.endsWith("planted.tmp"));
        QVERIFY(step.path != second + "/a/a.tmp");
        if (step.kind == SearchStep::Kind::Skipped) {
            ++skipped;
            QVERIFY(step.path == second || step.path.startsWith(second + '/'));
            QCOMPARE(step.failure.reason(),
                     QStringLiteral("the folder was moved or replaced while it was searched"));
        }
    }
    QVERIFY(skipped > 0);
    const QList<QByteArray> found = foundIn(steps);
    QCOMPARE(found.mid(found.size() - 2),
             (QList<QByteArray>{m_root + "/d/a/a.tmp", m_root + "/a/a.tmp"}));
    QVERIFY(QDir(QFile::decodeName(m_root)).removeRecursively());
}

void TestFolderSearch::changesDuringTheWalk_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<int>("skipped");
    // Ten folders s0..s9, searched s9 first; the change is made in s9's turn.
    QStringList all{"r.tmp"};
    for (int i = 0; i < 10; ++i)
        all.append(QStringLiteral("s%1/f.tmp").arg(i));
    QTest::newRow("siblings removed")
        << "siblings removed" << QStringList{"s9/f.tmp", "s8/f.tmp", "s7/f.tmp", "r.tmp"} << 7;
    QTest::newRow("siblings made") << "siblings made" << all << 0;
    // Already searched, moved ahead of the walk: not searched again.
    QTest::newRow("searched folder moved ahead") << "searched folder moved ahead" << all << 0;
}

void TestFolderSearch::changesDuringTheWalk()
{
    QFETCH(QString, change);
    QFETCH(QStringList, found);
    QFETCH(int, skipped);
    QList<QByteArray> tree{"r.tmp"};
    for (int i = 0; i < 10; ++i)
        tree << "s" + QByteArray::number(i) + "/"
             << "s" + QByteArray::number(i) + "/f.tmp";
    QVERIFY(makeTree(m_root, tree));
    const QByteArray stopAt =
        m_root + (change == QStringLiteral("searched folder moved ahead") ? "/s5" : "/s9");
    const auto stopped = stopIn(stopAt);
    // One thread: helpers may read a folder before the turn that changes it.
    FolderSearch search(criteria(m_root, 1));
    search.start();
    QTRY_VERIFY(*stopped);
    if (change == QStringLiteral("siblings removed")) {
        for (int i = 0; i < 7; ++i)
            QVERIFY(
                QDir(QFile::decodeName(m_root + "/s" + QByteArray::number(i))).removeRecursively());
    } else if (change == QStringLiteral("siblings made")) {
        QVERIFY(makeTree(m_root, {"a/", "s55/", "s99/", "s99/new.tmp", "a/new.tmp"}));
    } else {
        QVERIFY(::rename((m_root + "/s9").constData(), (m_root + "/s0/moved").constData()) == 0);
    }
    FolderSearch::resumeStopped();
    search.wait();
    const QList<SearchStep> steps = search.take();
    QStringList files;
    int skips = 0;
    for (const QString &line : trace(steps, m_root)) {
        if (line.startsWith(QLatin1Char('F')))
            files.append(line.mid(2));
        skips += line.startsWith(QLatin1Char('S'));
    }
    if (change != QStringLiteral("siblings removed"))
        std::sort(files.begin(), files.end());
    QCOMPARE(files, found);
    QCOMPARE(skips, skipped);
}

void TestFolderSearch::anotherFileSystemIsNotEntered()
{
    PURGELY_RERUN_IN_CHILD(inOwnNamespaces());
    QVERIFY(makeTree(m_root, {"mnt/", "plain/", "plain/p.tmp"}));
    const QByteArray mountPoint = m_root + "/mnt";
    if (::mount("purgely-test", mountPoint.constData(), "tmpfs", 0, nullptr) != 0)
        QSKIP(qPrintable(QStringLiteral("cannot mount: %1").arg(qt_error_string(errno))));
    QVERIFY(makeTree(mountPoint, {"m.tmp"}));
    SearchEnd end = SearchEnd::Running;
    const QList<SearchStep> steps = FolderSearch::run(criteria(m_root, 2), &end);
    QVERIFY(::umount(mountPoint.constData()) == 0);
    QCOMPARE(trace(steps, m_root), (QStringList{"E .", "E plain", "F plain/p.tmp", "R ."}));
}

void TestFolderSearch::cancelStopsAtOnce()
{
    QVERIFY(makeTree(m_root, {"a/", "a/a.tmp", "b/", "b/b.tmp", "c.tmp"}));
    const auto stopped = stopIn(m_root + "/b");
    FolderSearch search(criteria(m_root, 2));
    search.start();
    QTRY_VERIFY(*stopped);
    // What was reported and not taken goes with the cancel.
    search.cancel();
    search.wait();
    QCOMPARE(search.end(), SearchEnd::Cancelled);
    QVERIFY(search.take().isEmpty());
}

PURGELY_CORE_TEST_MAIN(TestFolderSearch)
#include "tst_foldersearch.moc"
