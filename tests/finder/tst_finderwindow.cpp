#include "finderdriver.h"

#include "core/settings/settingskeys.h"
#include "finder/skippedfolders.h"
#include "framework/layout.h"
#include "mainwin/mainwindow.h"
#include "support/filetree.h"
#include "support/rerun.h"
#include "support/testmain.h"
#include "widgets/picturebox.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace purgely;
using namespace purgely::test;

namespace {

const QString kFullMessage = QStringLiteral("You've filled the list box. Abandoning search...");

// "Saturday, July 05, 1997 3:07 pm": no comma after the year.
const QRegularExpression kFinderDate(QStringLiteral(
    "^(Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday), "
    "(January|February|March|April|May|June|July|August|September|October|November|December) "
    "(0[1-9]|[12][0-9]|3[01]), [0-9]{4} ([1-9]|1[0-2]):[0-5][0-9] (am|pm)$"));

QByteArray pathOf(const QTemporaryDir &dir)
{
    return QFile::encodeName(dir.path());
}

bool removeTree(const QByteArray &path)
{
    return QDir(QFile::decodeName(path)).removeRecursively();
}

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

class TestFinderWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void layoutAtLoad_data();
    void layoutAtLoad();
    void tabOrderDefaultButtonAndFocus();

    void walksPostOrderLastSubfolderFirst();
    void startFolderWithoutSubfolders();
    void searchesFromTheRoot();
    void countLabel_data();
    void countLabel();
    void cancelInsideATurnInADeepFolder();
    void fullListInTheMiddleOfAFolder();
    void linksAreNotFollowed();
    void unreadableFolderIsPassedThrough();
    void folderRemovedDuringATurn();
    void walkWhileTheTreeChanges_data();
    void walkWhileTheTreeChanges();
    void otherFileSystemIsNotSearched_data();
    void otherFileSystemIsNotSearched();
    void searchClickDuringASearchIsIgnored();
    void closingDuringASearch_data();
    void closingDuringASearch();

    void deletesExactlyTheFoundFile();
    void deleteChecksWhatItRemoves_data();
    void deleteChecksWhatItRemoves();
    void workingFolderThatWent();
    void deleteWithNothingSelected();

    void highlightedFolderIsOpenedFirst();
    void highlightedFolderThatWent();
    void enterInTheCriteriaBoxSearches();
    void resetReturnsToTheCriteria();
    void driveThatCannotBeOpenedFallsBack();
    void dateOfEverySearch_data();
    void dateOfEverySearch();
    void criteriaSavedOnUnload_data();
    void criteriaSavedOnUnload();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_root;
    QString m_startFolder;
};

void TestFinderWindow::initTestCase()
{
    m_startFolder = QDir::currentPath();
    // Day and month names in English, for the date pattern.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestFinderWindow::init()
{
    QVERIFY(QDir::setCurrent(m_startFolder)); // a test may have moved it
    TestApp().clearSettings();
    m_dir = std::make_unique<QTemporaryDir>();
    m_root = pathOf(*m_dir);
}

void TestFinderWindow::layoutAtLoad_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twipsPlace");

    // Both panels lie at the top left with the client width after load.
    QTest::newRow("Picture1") << "Picture1" << QRect(0, 0, 5655, 2895);
    QTest::newRow("Picture2") << "Picture2" << QRect(0, 0, 5655, 2895);
    QTest::newRow("lblCriteria") << "lblCriteria" << QRect(825, 510, 1170, 255);
    QTest::newRow("txtSearchSpec") << "txtSearchSpec" << QRect(2100, 540, 2715, 330);
    QTest::newRow("drvList") << "drvList" << QRect(2100, 885, 2670, 330);
    QTest::newRow("dirList") << "dirList" << QRect(2100, 1230, 2670, 1470);
    QTest::newRow("filList") << "filList" << QRect(285, 825, 1800, 1950);
    QTest::newRow("lblfound") << "lblfound" << QRect(120, 120, 1095, 255);
    QTest::newRow("lblCount") << "lblCount" << QRect(1200, 120, 1095, 255);
    QTest::newRow("lstFoundFiles") << "lstFoundFiles" << QRect(150, 465, 5350, 2370);
    QTest::newRow("cmdSearch") << "cmdSearch" << QRect(360, 3030, 1215, 330);
    QTest::newRow("cmdExit") << "cmdExit" << QRect(360, 3390, 1215, 330);
    QTest::newRow("Command1") << "Command1" << QRect(360, 3750, 1215, 315);
    QTest::newRow("Frame1") << "Frame1" << QRect(255, 4230, 4605, 1350);
    QTest::newRow("Image1") << "Image1" << QRect(195, 255, 480, 480);
    QTest::newRow("Label1") << "Label1" << QRect(840, 315, 3585, 900);
}

void TestFinderWindow::layoutAtLoad()
{
    QFETCH(QString, name);
    QFETCH(QRect, twipsPlace);
    FinderDriver finder;
    QCOMPARE(finder.window->windowTitle(), QStringLiteral("Find Temporary Files "));
    QCOMPARE(finder.window->size(), twipsRect(0, 0, 5655, 5790).size());
    auto *control = finder.window->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(),
             twipsRect(twipsPlace.x(), twipsPlace.y(), twipsPlace.width(), twipsPlace.height()));
    QCOMPARE(control->font().family(), QStringLiteral("Arial"));
    QCOMPARE(control->font().pointSizeF(), 8.25);
}

void TestFinderWindow::tabOrderDefaultButtonAndFocus()
{
    FinderDriver finder;
    QVERIFY(QTest::qWaitForWindowActive(finder.window));
    QCOMPARE(QApplication::focusWidget(), finder.searchButton);
    QVERIFY(finder.searchButton->isDefault());
    QVERIFY(!finder.deleteButton->isEnabled());
    QCOMPARE(finder.state(), QStringLiteral("Idle"));
    QCOMPARE(finder.count->text(), QStringLiteral("0"));
    QCOMPARE(finder.criteria->text(), QStringLiteral("*.old;*.tmp;*.bak;mscreate.dir;*.---"));
    auto *image = finder.window->findChild<PictureBox *>(QStringLiteral("Image1"));
    QVERIFY(image && !image->pixmap().isNull());
    QCOMPARE(image->pixmap().size(), QSize(32, 32));

    // Tab passes over Delete (disabled) and the hidden results panel.
    QStringList order;
    for (int i = 0; i < 6; ++i) {
        order.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(order, (QStringList{"cmdSearch", "cmdExit", "filList", "drvList", "dirList",
                                 "txtSearchSpec"}));
    // The criteria are selected whole whenever the box takes the focus,
    // also by a click, which on its own would select nothing.
    finder.searchButton->setFocus();
    finder.criteria->deselect();
    finder.criteria->setFocus(Qt::MouseFocusReason);
    QCOMPARE(finder.criteria->selectedText(), finder.criteria->text());
}

void TestFinderWindow::walksPostOrderLastSubfolderFirst()
{
    // A lists B and C; B has D.
    const QByteArray a = m_root + "/A";
    QVERIFY(makeTree(m_root, {"A/", "A/B/", "A/B/D/", "A/C/", "A/a.tmp", "A/B/b.tmp", "A/B/D/d.tmp",
                              "A/C/c.tmp"}));
    FinderDriver finder;
    QVERIFY(finder.startAt(a));
    // What had been found each time the folder list moved on.
    QList<int> foundAtVisit;
    finder.onVisit = [&](const QByteArray &) {
        finder.found->showNewEntries();
        foundAtVisit.append(finder.found->count());
    };

    finder.clickSearch();
    QCOMPARE(finder.visits, (QList<QByteArray>{a + "/C", a, a + "/B", a + "/B/D", a + "/B", a}));
    // C's file came first, then D's, then B's, and A's own last.
    QCOMPARE(foundAtVisit, (QList<int>{0, 1, 1, 1, 2, 3}));
    QCOMPARE(finder.foundPaths(),
             (QList<QByteArray>{a + "/a.tmp", a + "/B/b.tmp", a + "/B/D/d.tmp", a + "/C/c.tmp"}));
    QCOMPARE(finder.folders->currentFolder(), a);
    QCOMPARE(finder.count->text(), QStringLiteral(" 4"));
    QCOMPARE(finder.state(), QStringLiteral("Results"));
    QCOMPARE(QApplication::focusWidget(), finder.searchButton);
    QVERIFY(finder.app.messages.shown.isEmpty());
}

void TestFinderWindow::startFolderWithoutSubfolders()
{
    QVERIFY(makeTree(m_root, {"a.tmp", "B.OLD", "c.txt", ".d.tmp"}));
    FinderDriver finder;
    QVERIFY(finder.startAt(m_root));
    finder.clickSearch();
    QCOMPARE(finder.foundPaths(), (QList<QByteArray>{m_root + "/a.tmp", m_root + "/B.OLD"}));
    QVERIFY(finder.visits.isEmpty());
    QCOMPARE(finder.folders->currentFolder(), m_root);
}

void TestFinderWindow::searchesFromTheRoot()
{
    // The search starts at "/": done in a child whose root folder is the
    // test's own, which needs namespaces of its own.
    PURGELY_RERUN_IN_CHILD(inOwnNamespaces());
    QVERIFY(makeTree(m_root, {"x.tmp", "sub/", "sub/y.tmp"}));
    FinderDriver finder;
    finder.app.windows.window(QString::fromLatin1(MainWindow::Name));
    const int oldRoot = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(oldRoot >= 0);
    QVERIFY2(::chroot(m_root.constData()) == 0, qPrintable(qt_error_string(errno)));
    QVERIFY(::chdir("/") == 0);

    QVERIFY(finder.startAt("/"));
    finder.clickSearch();
    const QList<QByteArray> found = finder.foundPaths();

    QVERIFY(::fchdir(oldRoot) == 0 && ::chroot(".") == 0);
    ::close(oldRoot);
    // No doubled separator at the root, one below it.
    QCOMPARE(found, (QList<QByteArray>{"/sub/y.tmp", "/x.tmp"}));
}

void TestFinderWindow::countLabel_data()
{
    QTest::addColumn<int>("capacity");
    // A list that holds only so many stops the count there, file by file.
    QTest::newRow("after the first file") << 1;
    QTest::newRow("after the second") << 2;
    QTest::newRow("after the ninth") << 9;
    QTest::newRow("all ten") << 10;
}

void TestFinderWindow::countLabel()
{
    QFETCH(int, capacity);
    QList<QByteArray> tree{"one/", "two/"};
    for (int i = 0; i < 10; ++i)
        tree.append((i < 4 ? "one/f" : "two/f") + QByteArray::number(i) + ".tmp");
    QVERIFY(makeTree(m_root, tree));
    FinderDriver finder(capacity);
    QVERIFY(finder.startAt(m_root));
    finder.clickSearch();
    QCOMPARE(finder.count->text(), QStringLiteral(" %1").arg(capacity));
    QCOMPARE(finder.found->count(), capacity);
    if (capacity < 10)
        return;

    // Each deletion takes one off the count.
    for (int i = 0; i < 3; ++i) {
        finder.found->setSelectedIndex(0);
        QTest::mouseClick(finder.deleteButton, Qt::LeftButton);
    }
    QCOMPARE(finder.found->count(), 7);
    QCOMPARE(finder.count->text(), QStringLiteral(" 7"));

    finder.clickSearch(); // reads "&Reset"
    QCOMPARE(finder.count->text(), QStringLiteral("0"));
}

void TestFinderWindow::cancelInsideATurnInADeepFolder()
{
    const QByteArray deep = m_root + "/d1/d2/d3";
    QVERIFY(makeTree(m_root, {"d1/", "d1/d2/", "d1/d2/d3/", "d1/d2/d3/alpha/", "d1/d2/d3/beta/",
                              "d1/d2/d3/alpha/late.tmp", "d1/d2/d3/beta/early.tmp",
                              "d1/d2/d3/x.tmp", "d1/d2/y.tmp", "d1/z.tmp", "r.tmp"}));
    FinderDriver finder;
    QVERIFY(finder.startAt(m_root));
    // beta is searched before alpha; Cancel is clicked in alpha's turn.
    finder.atTurnIn(deep + "/alpha", [&] { QTest::mouseClick(finder.exitButton, Qt::LeftButton); });
    finder.clickSearch();

    QCOMPARE(finder.foundPaths(), QList<QByteArray>{deep + "/beta/early.tmp"});
    QCOMPARE(finder.count->text(), QStringLiteral(" 1"));
    QCOMPARE(finder.visits.last(), deep + "/alpha"); // left where the search stopped
    QCOMPARE(finder.folders->currentFolder(), deep + "/alpha");
    QCOMPARE(finder.state(), QStringLiteral("Results"));
    QVERIFY(finder.app.messages.shown.isEmpty());
}

void TestFinderWindow::fullListInTheMiddleOfAFolder()
{
    QVERIFY(makeTree(m_root, {"a/", "a/a1.tmp", "a/a2.tmp", "a/a3.tmp", "a/a4.tmp", "b/",
                              "b/b1.tmp", "b/b2.tmp", "c.tmp"}));
    FinderDriver finder(3);
    QVERIFY(finder.startAt(m_root));
    int visitsAtMessage = -1;
    finder.app.messages.whileShown = [&](const ShownMessage &) {
        visitsAtMessage = int(finder.visits.size());
    };
    finder.clickSearch();

    // b first, then a's first file fills the list.
    QCOMPARE(finder.foundPaths(),
             (QList<QByteArray>{m_root + "/a/a1.tmp", m_root + "/b/b1.tmp", m_root + "/b/b2.tmp"}));
    QCOMPARE(finder.app.messages.shown.size(), 1);
    QCOMPARE(finder.app.messages.shown[0].text, kFullMessage);
    QCOMPARE(finder.app.messages.shown[0].code, MsgCode::Plain);
    QCOMPARE(finder.app.messages.shown[0].title, QString());
    QCOMPARE(finder.visits.size(), visitsAtMessage); // nothing searched after it
    QCOMPARE(finder.folders->currentFolder(), m_root + "/a");
    QCOMPARE(finder.count->text(), QStringLiteral(" 3"));
    QCOMPARE(finder.state(), QStringLiteral("Results"));
}

void TestFinderWindow::linksAreNotFollowed()
{
    QTemporaryDir outside;
    QVERIFY(makeTree(pathOf(outside), {"out.tmp"}));
    QVERIFY(makeTree(m_root, {"real/", "real/r.tmp"}));
    QVERIFY(makeLink(m_root, m_root + "/real/loop"));
    QVERIFY(makeLink(pathOf(outside), m_root + "/elsewhere"));
    QVERIFY(makeLink(pathOf(outside) + "/out.tmp", m_root + "/link.tmp"));
    FinderDriver finder;
    QVERIFY(finder.startAt(m_root));
    finder.clickSearch();
    QCOMPARE(finder.foundPaths(), QList<QByteArray>{m_root + "/real/r.tmp"});
    QCOMPARE(finder.visits, (QList<QByteArray>{m_root + "/real", m_root}));
}

void TestFinderWindow::unreadableFolderIsPassedThrough()
{
    // Root reads every folder; the case needs an ordinary user.
    if (isRoot())
        PURGELY_RERUN_IN_CHILD(asUnprivilegedUser());
    QVERIFY(makeTree(m_root, {"locked/", "locked/x.tmp", "open/", "open/y.tmp"}));
    QVERIFY(::chmod((m_root + "/locked").constData(), 0) == 0);
    FinderDriver finder;
    QVERIFY(finder.startAt(m_root));
    finder.clickSearch();
    QVERIFY(::chmod((m_root + "/locked").constData(), 0755) == 0);
    QCOMPARE(finder.foundPaths(), QList<QByteArray>{m_root + "/open/y.tmp"});
    QVERIFY(finder.visits.contains(m_root + "/locked"));
    QVERIFY(finder.app.messages.shown.isEmpty());
    QCOMPARE(finder.state(), QStringLiteral("Results"));
}

void TestFinderWindow::folderRemovedDuringATurn()
{
    QVERIFY(makeTree(m_root, {"B/", "B/B1/", "B/b.tmp", "C/", "C/c.tmp"}));
    FinderDriver finder;
    QVERIFY(finder.startAt(m_root));
    // B is listed when the search enters it, and goes in B's own turn.
    finder.atTurnIn(m_root + "/B", [&] { QVERIFY(removeTree(m_root + "/B")); });
    finder.clickSearch();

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

void TestFinderWindow::walkWhileTheTreeChanges_data()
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

void TestFinderWindow::walkWhileTheTreeChanges()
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
    FinderDriver finder;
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
    finder.clickSearch();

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
        finder.clickSearch();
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

void TestFinderWindow::otherFileSystemIsNotSearched_data()
{
    QTest::addColumn<bool>("bind");
    QTest::newRow("another file system") << false;
    // The same disk again under another name: the device number is the same.
    QTest::newRow("bind mount of the same disk") << true;
}

void TestFinderWindow::otherFileSystemIsNotSearched()
{
    QFETCH(bool, bind);
    PURGELY_RERUN_IN_CHILD(inOwnNamespaces());
    QVERIFY(makeTree(m_root, {"mnt/", "plain/", "plain/p.tmp"}));
    const QByteArray mountPoint = m_root + "/mnt";
    const int mounted = bind ? ::mount((m_root + "/plain").constData(), mountPoint.constData(),
                                       nullptr, MS_BIND, nullptr)
                             : ::mount("purgely-test", mountPoint.constData(), "tmpfs", 0, nullptr);
    if (mounted != 0)
        QSKIP(qPrintable(QStringLiteral("cannot mount: %1").arg(qt_error_string(errno))));
    if (!bind)
        QVERIFY(makeTree(mountPoint, {"m.tmp", "sub/", "sub/s.tmp"}));
    FinderDriver finder;
    QVERIFY(finder.startAt(m_root));
    finder.clickSearch();
    const QList<QByteArray> found = finder.foundPaths();
    QVERIFY(::umount(mountPoint.constData()) == 0);
    QCOMPARE(found, QList<QByteArray>{m_root + "/plain/p.tmp"});
    QVERIFY(!finder.visits.contains(mountPoint));
}

void TestFinderWindow::searchClickDuringASearchIsIgnored()
{
    QVERIFY(makeTree(m_root, {"a/", "a/a.tmp", "b/", "b/b.tmp"}));
    FinderDriver finder;
    QVERIFY(finder.startAt(m_root));
    finder.atTurnIn(m_root + "/b", [&] {
        QCOMPARE(finder.state(), QStringLiteral("Searching"));
        finder.clickSearch();
    });
    finder.clickSearch();
    QCOMPARE(finder.visits, (QList<QByteArray>{m_root + "/b", m_root, m_root + "/a", m_root}));
    QCOMPARE(finder.foundPaths(), (QList<QByteArray>{m_root + "/a/a.tmp", m_root + "/b/b.tmp"}));
}

void TestFinderWindow::closingDuringASearch_data()
{
    QTest::addColumn<bool>("byMainWindow");
    // The close box cancels; the window goes once the search has returned.
    QTest::newRow("close box") << false;
    // The main window's close cascade unloads the finder inside the turn.
    QTest::newRow("main window closed") << true;
}

void TestFinderWindow::closingDuringASearch()
{
    QFETCH(bool, byMainWindow);
    QVERIFY(makeTree(m_root, {"a/", "a/a.tmp", "b/", "b/b.tmp"}));
    FinderDriver finder;
    auto *main = qobject_cast<MainWindow *>(
        finder.app.windows.window(QString::fromLatin1(MainWindow::Name)));
    QVERIFY(main);
    QVERIFY(finder.startAt(m_root));
    finder.criteria->setText(QStringLiteral("*.tmp;typed"));
    QPointer<FinderWindow> window = finder.window;
    finder.atTurnIn(m_root + "/b", [&] {
        if (byMainWindow)
            main->close();
        else
            window->close();
    });
    finder.clickSearch();

    QCOMPARE(finder.visits, QList<QByteArray>{m_root + "/b"}); // stopped in b's turn
    QVERIFY(!finder.isLoaded());
    QCOMPARE(finder.app.stored(QStringLiteral("SearchCriteria")), QStringLiteral("*.tmp;typed"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window); // destroyed, but only after the search left it
}

void TestFinderWindow::deletesExactlyTheFoundFile()
{
    // Latin-1 é is no UTF-8; its look-alikes are the UTF-8 é and the
    // replacement character that a round trip through text would make.
    const QByteArray latin1 = m_root + "/caf\xE9.tmp";
    const QByteArray utf8 = m_root + "/caf\xC3\xA9.tmp";
    const QByteArray replaced = m_root + "/caf\xEF\xBF\xBD.tmp";
    QVERIFY(makeTree(m_root, {"caf\xE9.tmp", "caf\xC3\xA9.tmp", "caf\xEF\xBF\xBD.tmp"}));
    FinderDriver finder;
    QVERIFY(finder.startAt(m_root));
    finder.clickSearch();
    QCOMPARE(finder.found->count(), 3);
    QStringList texts;
    for (int i = 0; i < 3; ++i)
        texts.append(finder.found->textAt(i));
    QVERIFY2(texts.contains(QFile::decodeName(m_root) + QStringLiteral("/caf\\xE9.tmp")),
             qPrintable(texts.join(QLatin1Char('|'))));
    QCOMPARE(QSet<QString>(texts.begin(), texts.end()).size(), 3); // told apart on screen

    finder.select(latin1);
    QTest::mouseClick(finder.deleteButton, Qt::LeftButton);
    QVERIFY(!exists(latin1));
    QVERIFY(exists(utf8));
    QVERIFY(exists(replaced));
    QCOMPARE(finder.foundPaths(), (QList<QByteArray>{utf8, replaced}));
    QVERIFY(finder.app.messages.shown.isEmpty());
}

void TestFinderWindow::deleteChecksWhatItRemoves_data()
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
}

void TestFinderWindow::deleteChecksWhatItRemoves()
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
    finder.clickSearch();
    QCOMPARE(finder.count->text(), QStringLiteral(" 2"));
    if (change == QStringLiteral("gone") || change == QStringLiteral("now a folder"))
        QVERIFY(::unlink(file.constData()) == 0);
    if (change == QStringLiteral("now a folder"))
        QVERIFY(::mkdir(file.constData(), 0755) == 0);
    if (change == QStringLiteral("folder swapped for a link")) {
        QVERIFY(::rename(folder.constData(), (folder + ".old").constData()) == 0);
        QVERIFY(makeLink(outside, folder));
    }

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
    const QList<QByteArray> left = entryStays ? QList<QByteArray>{m_root + "/b.tmp", file}
                                              : QList<QByteArray>{m_root + "/b.tmp"};
    QCOMPARE(finder.foundPaths(), left);
    // "Files Found" counts the entries that are left.
    QCOMPARE(finder.count->text(), QStringLiteral(" %1").arg(left.size()));
    QCOMPARE(finder.state(), QStringLiteral("Results"));
}

void TestFinderWindow::workingFolderThatWent()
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

void TestFinderWindow::deleteWithNothingSelected()
{
    QVERIFY(makeTree(m_root, {"a.tmp"}));
    FinderDriver finder;
    QVERIFY(finder.startAt(m_root));
    finder.clickSearch();
    QTest::mouseClick(finder.deleteButton, Qt::LeftButton);
    QVERIFY(exists(m_root + "/a.tmp"));
    QCOMPARE(finder.found->count(), 1);
    QVERIFY(finder.app.messages.shown.isEmpty());
}

void TestFinderWindow::highlightedFolderIsOpenedFirst()
{
    QVERIFY(makeTree(m_root, {"sub/", "sub/s.tmp", "r.tmp"}));
    FinderDriver finder;
    QVERIFY(finder.startAt(m_root));
    finder.folders->setHighlightedIndex(0);
    finder.clickSearch();
    // The click opened the folder and searched nothing.
    QCOMPARE(finder.folders->currentFolder(), m_root + "/sub");
    QCOMPARE(finder.found->count(), 0);
    QCOMPARE(finder.state(), QStringLiteral("Idle"));
    QVERIFY(finder.deleteButton->isEnabled());
    QCOMPARE(finder.files->count(), 1); // the file list followed the folder list

    finder.clickSearch();
    QCOMPARE(finder.foundPaths(), QList<QByteArray>{m_root + "/sub/s.tmp"});
    QCOMPARE(finder.state(), QStringLiteral("Results"));
}

void TestFinderWindow::highlightedFolderThatWent()
{
    QVERIFY(makeTree(m_root, {"sub/"}));
    FinderDriver finder;
    QVERIFY(finder.startAt(m_root));
    finder.folders->setHighlightedIndex(0);
    QVERIFY(::rmdir((m_root + "/sub").constData()) == 0);
    finder.clickSearch();
    QCOMPARE(finder.app.messages.shown.size(), 1);
    QCOMPARE(finder.app.messages.shown[0].text,
             QStringLiteral("The folder \"%1\" cannot be opened: No such file or directory.")
                 .arg(QFile::decodeName(m_root + "/sub")));
    QCOMPARE(finder.folders->currentFolder(), m_root);
    QCOMPARE(finder.state(), QStringLiteral("Idle"));
}

void TestFinderWindow::enterInTheCriteriaBoxSearches()
{
    QVERIFY(makeTree(m_root, {"a.tmp", "b.log"}));
    FinderDriver finder;
    QVERIFY(QTest::qWaitForWindowActive(finder.window));
    QVERIFY(finder.startAt(m_root));
    finder.criteria->setFocus();
    finder.criteria->selectAll();
    QTest::keyClicks(finder.criteria, QStringLiteral("*.log"));
    QCOMPARE(finder.files->count(), 1); // the file list follows every change
    QTest::keyClick(finder.criteria, Qt::Key_Return);
    QCOMPARE(finder.foundPaths(), QList<QByteArray>{m_root + "/b.log"});
    QCOMPARE(finder.state(), QStringLiteral("Results"));
    // Enter again now resets, the focus being on the button reading "&Reset".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(finder.state(), QStringLiteral("Idle"));
}

void TestFinderWindow::resetReturnsToTheCriteria()
{
    QVERIFY(makeTree(m_root, {"sub/", "sub/a.tmp"}));
    FinderDriver finder;
    QVERIFY(QTest::qWaitForWindowActive(finder.window));
    QVERIFY(finder.startAt(m_root + "/sub"));
    finder.clickSearch();
    QCOMPARE(finder.state(), QStringLiteral("Results"));
    QVERIFY(finder.deleteButton->isEnabled());

    finder.clickSearch();
    QCOMPARE(finder.found->count(), 0);
    QCOMPARE(finder.count->text(), QStringLiteral("0"));
    QCOMPARE(finder.state(), QStringLiteral("Idle"));
    QVERIFY(!finder.deleteButton->isEnabled());
    QCOMPARE(QApplication::focusWidget(), finder.criteria);
    // Back on the program's current folder, not the folder last searched.
    QCOMPARE(finder.folders->currentFolder(), QFile::encodeName(QDir::currentPath()));
    QCOMPARE(finder.drives->drive(), QStorageInfo(QDir::currentPath()).rootPath());
    QCOMPARE(finder.files->folder(), finder.folders->currentFolder());
}

void TestFinderWindow::driveThatCannotBeOpenedFallsBack()
{
    FinderDriver finder;
    QVERIFY(finder.startAt(m_root));
    const QString drive = finder.drives->drive();
    finder.drives->setDrives({{drive, {}}, {QStringLiteral("/no-such-purgely-drive"), {}}});
    finder.drives->setDrive(QStringLiteral("/no-such-purgely-drive"));
    QCOMPARE(finder.drives->drive(), drive);
    QCOMPARE(finder.folders->currentFolder(), m_root);
    QVERIFY(finder.app.messages.shown.isEmpty()); // silently
}

void TestFinderWindow::dateOfEverySearch_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("files found") << "found";
    QTest::newRow("nothing found") << "nothing";
    QTest::newRow("cancelled") << "cancelled";
    QTest::newRow("stopped by a full list") << "full";
}

void TestFinderWindow::dateOfEverySearch()
{
    QFETCH(QString, how);
    QVERIFY(makeTree(m_root, {"sub/", "sub/a.tmp", "sub/b.tmp"}));
    FinderDriver finder(how == QStringLiteral("full") ? 1 : FoundList::kCapacity);
    auto *main = qobject_cast<MainWindow *>(
        finder.app.windows.window(QString::fromLatin1(MainWindow::Name)));
    main->setCleanDate(QStringLiteral("before"));
    QVERIFY(finder.startAt(m_root));
    if (how == QStringLiteral("nothing"))
        finder.criteria->setText(QStringLiteral("*.none"));
    else if (how == QStringLiteral("cancelled"))
        finder.atTurnIn(m_root + "/sub",
                        [&] { QTest::mouseClick(finder.exitButton, Qt::LeftButton); });
    finder.clickSearch();

    QCOMPARE(finder.state(), QStringLiteral("Results"));
    const QString date = main->cleanDate();
    QVERIFY2(kFinderDate.match(date).hasMatch(), qPrintable(date));
    QCOMPARE(finder.app.stored(QStringLiteral("CleanDate")), date);
}

void TestFinderWindow::criteriaSavedOnUnload_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Exit button") << "exit" << true;
    QTest::newRow("close box") << "close" << true;
    QTest::newRow("main window's close cascade") << "main" << true;
    // The toolbar's Exit ends the program without unloading any window.
    QTest::newRow("Exit toolbar button") << "toolbar" << false;
}

void TestFinderWindow::criteriaSavedOnUnload()
{
    QFETCH(QString, how);
    QFETCH(bool, saved);
    const QString typed = QStringLiteral("*.log;*.tmp");
    {
        FinderDriver finder;
        finder.app.windows.show(QString::fromLatin1(MainWindow::Name));
        auto *main = finder.app.loaded<MainWindow>();
        finder.criteria->setText(typed);
        if (how == QStringLiteral("exit")) {
            QTest::mouseClick(finder.exitButton, Qt::LeftButton);
        } else if (how == QStringLiteral("close")) {
            finder.window->close();
        } else if (how == QStringLiteral("main")) {
            main->close();
        } else {
            auto *exitPicture = main->findChild<PictureBox *>(QStringLiteral("imgExit"));
            QVERIFY(QMetaObject::invokeMethod(exitPicture, "clicked"));
            QCOMPARE(finder.app.exit.calls, 1);
        }
        QCOMPARE(finder.isLoaded(), !saved);
        QCOMPARE(finder.app.stored(QStringLiteral("SearchCriteria")),
                 saved ? typed : QStringLiteral("<absent>"));
        if (saved) {
            finder.open(); // loaded afresh, with the criteria last saved
            QCOMPARE(finder.criteria->text(), typed);
            QCOMPARE(finder.state(), QStringLiteral("Idle"));
        }
    }
    if (saved) {
        FinderDriver laterRun; // a new store reads what the last run wrote
        QCOMPARE(laterRun.criteria->text(), typed);
    }
}

PURGELY_TEST_MAIN(TestFinderWindow)
#include "tst_finderwindow.moc"
