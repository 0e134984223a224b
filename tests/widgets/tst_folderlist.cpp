/*
 * Checks how a FolderList moves between folders, which entry it highlights and which signals it
 * raises, on a small real folder tree. init() builds that tree anew before a test function runs,
 * so a folder added by one test does not reach the next. The tests drive the list by path,
 * highlight index, drive or simulated mouse and keys, then read back its folder, its subfolder
 * paths and its model rows. Where a test counts what a later call raises, its signal spy is
 * attached after the first move.
 */
#include "core/fs/nativepath.h"
#include "support/filetree.h"
#include "support/testmain.h"
#include "widgets/folderlist.h"

#include <QApplication>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>

using namespace purgely;
using namespace purgely::test;

namespace {

QByteArray pathOf(const QTemporaryDir &dir)
{
    return QFile::encodeName(dir.path());
}

// Keeps the list's own order, so comparing the result checks the sorting as well as the names.
QList<QByteArray> subfolders(const FolderList &list)
{
    QList<QByteArray> all;
    for (int k = 0; k < list.subfolderCount(); ++k)
        all.append(list.subfolder(k));
    return all;
}

} // namespace

class TestFolderList : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void startsOnTheCurrentFolder();
    void listsSubfoldersAsFullPaths();
    void rootStaysTheRoot();
    void showsAFolderAsItIsNow();
    void changeIsRaisedOncePerNewFolder();
    void failureLeavesTheListAsItWas();
    void highlightedEntry();
    void clickHighlightsAndDoubleClickOrEnterOpens_data();
    void clickHighlightsAndDoubleClickOrEnterOpens();
    void showsADrive();
    void chainAndSubfoldersOnScreen();

private:
    // Held by pointer so that init() can replace it; the assignment destroys the previous
    // QTemporaryDir, which removes its folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_root;
};

// Qt Test calls this before each test function and each of its data rows. The hidden folder and
// the plain file are there to be left out: the tests expect just A, b and c under the root.
void TestFolderList::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_root = pathOf(*m_dir);
    QVERIFY(makeTree(m_root, {"b/", "A/", "A/deep/", "c/", ".hidden/", "x.tmp"}));
}

void TestFolderList::startsOnTheCurrentFolder()
{
    FolderCache cache;
    FolderList list(cache);
    // The current folder is the temporary one set by isolateProcess(), not the folder the test was
    // started from.
    QCOMPARE(list.currentFolder(), QFile::encodeName(QDir::currentPath()));
}

void TestFolderList::listsSubfoldersAsFullPaths()
{
    FolderCache cache;
    FolderList list(cache);
    QVERIFY(list.setCurrentFolder(m_root + '/')); // a trailing separator names the same folder
    QCOMPARE(list.currentFolder(), m_root);
    QCOMPARE(subfolders(list), (QList<QByteArray>{m_root + "/A", m_root + "/b", m_root + "/c"}));
    // Three subfolders have the indexes 0 to 2; an index on either side of that range gives an
    // empty path.
    QCOMPARE(list.subfolder(3), QByteArray());
    QCOMPARE(list.subfolder(-1), QByteArray());
}

void TestFolderList::rootStaysTheRoot()
{
    FolderCache cache;
    FolderList list(cache);
    QVERIFY(list.setCurrentFolder("/"));
    QCOMPARE(list.currentFolder(), QByteArray("/"));
    QVERIFY(list.subfolderCount() > 0);
    const QByteArray first = list.subfolder(0);
    // Joining a separator and a name to "/" without care would give two slashes, as in "//usr";
    // exactly one is right for a folder directly below the root.
    QVERIFY2(first.startsWith('/') && !first.startsWith("//") && first.count('/') == 1, first);
    QCOMPARE(list.highlightedEntry(), QByteArray("/"));
    QVERIFY(list.setCurrentFolder(first));
    QCOMPARE(parentPath(list.currentFolder()), QByteArray("/"));
}

void TestFolderList::showsAFolderAsItIsNow()
{
    FolderCache cache;
    FolderList list(cache);
    QVERIFY(list.setCurrentFolder(m_root));
    // Both spies start after the first move, so they count what the second call raises.
    QSignalSpy moved(&list, &FolderList::currentFolderChanged);
    QSignalSpy reread(&list, &FolderList::listingChanged);
    QVERIFY(makeTree(m_root, {"new/"}));
    // Setting the same folder again looks at it again.
    QVERIFY(list.setCurrentFolder(m_root));
    QCOMPARE(subfolders(list),
             (QList<QByteArray>{m_root + "/A", m_root + "/b", m_root + "/c", m_root + "/new"}));
    QCOMPARE(moved.size(), 0); // the same folder: no move
    QCOMPARE(reread.size(), 1);
}

void TestFolderList::changeIsRaisedOncePerNewFolder()
{
    FolderCache cache;
    FolderList list(cache);
    QSignalSpy changes(&list, &FolderList::currentFolderChanged);
    QByteArray seenInSignal;
    // The spy shows that the signal came, but not the list's state at that moment; this slot runs
    // during the signal and records it.
    connect(&list, &FolderList::currentFolderChanged, this,
            [&] { seenInSignal = list.currentFolder(); });

    QVERIFY(list.setCurrentFolder(m_root));
    QCOMPARE(changes.size(), 1);
    QCOMPARE(seenInSignal, m_root); // already current when the signal is raised
    QVERIFY(list.setCurrentFolder(m_root));
    QCOMPARE(changes.size(), 1); // the same folder again is no change
    QVERIFY(list.setCurrentFolder(m_root + "/A"));
    QCOMPARE(changes.size(), 2);
}

void TestFolderList::failureLeavesTheListAsItWas()
{
    FolderCache cache;
    FolderList list(cache);
    QVERIFY(list.setCurrentFolder(m_root));
    QSignalSpy changes(&list, &FolderList::currentFolderChanged);
    Failure failure;
    // The failed move must change nothing: the path, the three subfolders and the signal count are
    // all checked afterwards.
    QVERIFY(!list.setCurrentFolder(m_root + "/gone", &failure));
    QCOMPARE(failure.reason(), QStringLiteral("No such file or directory"));
    QCOMPARE(list.currentFolder(), m_root);
    QCOMPARE(list.subfolderCount(), 3);
    QCOMPARE(changes.size(), 0);
}

// Indexes count from the current folder at -1: subfolders go up from 0 and the chain of parents
// goes down from -2. In A that makes 0 A/deep, -1 A itself and -2 the root of the test tree.
void TestFolderList::highlightedEntry()
{
    FolderCache cache;
    FolderList list(cache);
    QVERIFY(list.setCurrentFolder(m_root + "/A"));
    QCOMPARE(list.highlightedIndex(), -1);
    QCOMPARE(list.highlightedEntry(), m_root + "/A"); // nothing else highlighted
    list.setHighlightedIndex(0);
    QCOMPARE(list.highlightedEntry(), m_root + "/A/deep");
    list.setHighlightedIndex(-2);
    QCOMPARE(list.highlightedEntry(), m_root);
    // A has one subfolder, so 0 is the highest valid index; a higher one is ignored and the
    // highlight stays at -2.
    list.setHighlightedIndex(1); // there is no such subfolder
    QCOMPARE(list.highlightedIndex(), -2);
    QVERIFY(list.setCurrentFolder(m_root));
    QCOMPARE(list.highlightedIndex(), -1); // a new folder starts on itself
}

void TestFolderList::clickHighlightsAndDoubleClickOrEnterOpens_data()
{
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("double-click") << false;
    QTest::newRow("Enter") << true;
}

void TestFolderList::clickHighlightsAndDoubleClickOrEnterOpens()
{
    QFETCH(bool, byEnter);
    QWidget window;
    FolderCache cache;
    // The list is a child of the window because Qt passes a key press that a widget ignores on to
    // its parent, where the filter below can count it.
    auto *list = new FolderList(cache, &window);
    list->resize(200, 300);
    QVERIFY(list->setCurrentFolder(m_root));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy opened(list, &FolderList::entryOpened);
    int enterSeenByWindow = 0;
    // Enter that the list handles goes no further, so it cannot press a
    // window's default button as well.
    struct EnterWatch : QObject
    {
        int *seen;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress)
                ++*seen;
            // Returning false lets the event carry on, so the filter counts without changing what
            // happens.
            return false;
        }
    } watch;
    watch.seen = &enterSeenByWindow;
    window.installEventFilter(&watch);

    // The rows: the chain from the top of the file system down to the
    // folder, then its subfolders; "b" is the second subfolder.
    const int chainRows = int(list->model()->rowCount()) - list->subfolderCount();
    // Counting from chainRows skips the chain, whose length depends on where the temporary folder
    // lies. With 3 chain rows and 3 subfolders the model has 6 rows, A is row 3 and b is row 4.
    const QRect bRow = list->visualRect(list->model()->index(chainRows + 1, 0));
    QVERIFY(bRow.isValid());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, bRow.center());
    QCOMPARE(list->highlightedIndex(), 1);
    QCOMPARE(list->highlightedEntry(), m_root + "/b");
    QCOMPARE(list->currentFolder(), m_root); // a click only highlights
    QCOMPARE(opened.size(), 0);

    // Enter acts on the entry that the click above has highlighted, so both data rows open b.
    if (byEnter)
        QTest::keyClick(list, Qt::Key_Return);
    else
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, bRow.center());
    QCOMPARE(opened.size(), 1);
    QCOMPARE(enterSeenByWindow, 0);
}

void TestFolderList::showsADrive()
{
    FolderCache cache;
    FolderList list(cache);
    QVERIFY(list.setCurrentFolder(m_root + "/A"));
    // The root of the volume that holds the temporary folder, which need not be "/" when that
    // folder is on a separate mount.
    const QString drive = QStorageInfo(m_dir->path()).rootPath();
    QVERIFY(list.showDrive(drive)); // the folder lies on that drive: it stays
    QCOMPARE(list.currentFolder(), m_root + "/A");
    Failure failure;
    QVERIFY(!list.showDrive(QStringLiteral("/no-such-purgely-drive"), &failure));
    QCOMPARE(failure.reason(), QStringLiteral("No such file or directory"));
    QCOMPARE(list.currentFolder(), m_root + "/A");
}

void TestFolderList::chainAndSubfoldersOnScreen()
{
    FolderCache cache;
    FolderList list(cache);
    QVERIFY(list.setCurrentFolder(m_root + "/A"));
    list.show(); // rows are made only once the list can be seen
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QStringList rows;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        rows.append(list.model()->index(row, 0).data().toString().trimmed());
    // The chain starts at the top of the file system holding the folder.
    const QString top = QStorageInfo(m_dir->path()).rootPath();
    QCOMPARE(rows.first(), top);
    // Just the last three rows are compared, since the rows between the top and the temporary
    // folder differ from one machine to another.
    QCOMPARE(rows.mid(rows.size() - 3), (QStringList{QFileInfo(m_dir->path()).fileName(),
                                                     QStringLiteral("A"), QStringLiteral("deep")}));
    // The view's current row is the folder itself, not its subfolder, which agrees with a
    // highlighted index of -1 after a move.
    QCOMPARE(list.currentIndex().data().toString().trimmed(), QStringLiteral("A"));
}

PURGELY_TEST_MAIN(TestFolderList)
#include "tst_folderlist.moc"
