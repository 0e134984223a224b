/*
 * Works the finder window as a user would and checks what it shows and stores: found paths, count
 * label, focus, messages, the date and the saved criteria. A test builds a tree under the
 * temporary root, creates a FinderDriver, points it at a start folder and then clicks. The same
 * button opens a highlighted folder, searches or resets, depending on the window's state, so the
 * order of clicks within a test matters. Actions meant to happen in mid-search are registered with
 * atTurnIn before the click that starts it. Settings and the tree are made anew before every data
 * row, so rows do not depend on one another.
 */
#include "finderdriver.h"

#include "core/settings/settingskeys.h"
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

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace purgely;
using namespace purgely::test;

namespace {

// Compared whole, so any change of wording or punctuation fails fullListInTheMiddleOfAFolder.
const QString kFullMessage = QStringLiteral("You've filled the list box. Abandoning search...");

// "Saturday, July 05, 1997 3:07 pm": no comma after the year.
const QRegularExpression kFinderDate(QStringLiteral(
    "^(Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday), "
    "(January|February|March|April|May|June|July|August|September|October|November|December) "
    "(0[1-9]|[12][0-9]|3[01]), [0-9]{4} ([1-9]|1[0-2]):[0-5][0-9] (am|pm)$"));

} // namespace

// Qt Test runs the private slots in the order declared. A slot whose name ends in _data fills the
// table for the slot of the same name without the ending, which then runs once per row with init()
// before each run.
class TestFinderWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void layoutAtLoad_data();
    void layoutAtLoad();
    void tabOrderDefaultButtonAndFocus();

    void searchesTheWholeTree();
    void startFolderWithoutSubfolders();
    void searchesFromTheRoot();
    void countLabel_data();
    void countLabel();
    void cancelInsideATurnInADeepFolder();
    void fullListInTheMiddleOfAFolder();
    void searchClickDuringASearchIsIgnored();
    void closingDuringASearch_data();
    void closingDuringASearch();

    void deletesExactlyTheFoundFile();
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
    // Replaced in init(); the new folder is made before the old one is destroyed and removed, so
    // two successive rows cannot share a path.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Kept as bytes, since file names on disk need not be valid UTF-8; deletesExactlyTheFoundFile
    // depends on that.
    QByteArray m_root;
};

// Runs once, before any window exists: the default locale reaches only QLocale objects made
// without a locale of their own after this call.
void TestFinderWindow::initTestCase()
{
    // Day and month names in English, for the date pattern.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestFinderWindow::init()
{
    // Settings outlive a FinderDriver, as criteriaSavedOnUnload shows. Without this, criteria
    // saved by one row would replace the default ones in the next row's window.
    TestApp().clearSettings();
    m_dir = std::make_unique<QTemporaryDir>();
    m_root = pathOf(*m_dir);
}

// Sizes are in twips, 1/1440 of an inch. layoutAtLoad sends both the expected place and the window
// size through twipsRect, so a row is changed here in twips, not pixels. A place counts from the
// control's parent widget, so equal figures in two rows need not mean the same spot in the window.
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
    // The blank at the end is part of the title and is compared too.
    QCOMPARE(finder.window->windowTitle(), QStringLiteral("Find Temporary Files "));
    QCOMPARE(finder.window->size(), twipsRect(0, 0, 5655, 5790).size());
    // Looks through all levels below the window by object name, so a control may change its parent
    // and still be found, but a renamed one comes back null and ends the row at the next check.
    auto *control = finder.window->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(),
             twipsRect(twipsPlace.x(), twipsPlace.y(), twipsPlace.width(), twipsPlace.height()));
    QCOMPARE(control->font().family(), QStringLiteral("Arial"));
    // pointSizeF() gives -1 for a font sized in pixels, so this also requires the size to be set
    // in points.
    QCOMPARE(control->font().pointSizeF(), 8.25);
}

void TestFinderWindow::tabOrderDefaultButtonAndFocus()
{
    FinderDriver finder;
    // focusWidget() is null until a window of the program is active, so the focus checks below
    // have to wait for it.
    QVERIFY(QTest::qWaitForWindowActive(finder.window));
    QCOMPARE(QApplication::focusWidget(), finder.searchButton);
    QVERIFY(finder.searchButton->isDefault());
    QVERIFY(!finder.deleteButton->isEnabled());
    QCOMPARE(finder.state(), QStringLiteral("Idle"));
    QCOMPARE(finder.count->text(), QStringLiteral("0"));
    // The built-in criteria, seen because init() cleared any saved ones.
    QCOMPARE(finder.criteria->text(), QStringLiteral("*.old;*.tmp;*.bak;mscreate.dir;*.---"));
    auto *image = finder.window->findChild<PictureBox *>(QStringLiteral("Image1"));
    QVERIFY(image && !image->pixmap().isNull());
    QCOMPARE(image->pixmap().size(), QSize(32, 32));

    // Tab passes over Delete (disabled) and the hidden results panel.
    QStringList order;
    // The name is noted before Tab is pressed: the first entry is where the focus starts, and
    // where the sixth Tab leads is not checked.
    for (int i = 0; i < 6; ++i) {
        order.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(order, (QStringList{"cmdSearch", "cmdExit", "filList", "drvList", "dirList",
                                 "txtSearchSpec"}));
    // The criteria are selected whole whenever the box takes the focus,
    // also by a click, which on its own would select nothing.
    finder.searchButton->setFocus();
    // With the focus moved away and the selection cleared, the text selected below can only come
    // from the box taking the focus again.
    finder.criteria->deselect();
    finder.criteria->setFocus(Qt::MouseFocusReason);
    QCOMPARE(finder.criteria->selectedText(), finder.criteria->text());
}

void TestFinderWindow::searchesTheWholeTree()
{
    // A lists B and C; B has D. The order of the walk is the search's own
    // (tst_foldersearch); the window shows all it found, sorted.
    const QByteArray a = m_root + "/A";
    // c.txt fits none of the default patterns, so four of the five files are expected.
    QVERIFY(makeTree(m_root, {"A/", "A/B/", "A/B/D/", "A/C/", "A/a.tmp", "A/B/b.tmp", "A/B/D/d.tmp",
                              "A/C/c.tmp", "A/C/c.txt"}));
    FinderDriver finder;
    QVERIFY(finder.startAt(a));
    QVERIFY(finder.clickSearch());
    // The sorting ignores case: a.tmp stands before B/b.tmp, though by byte value B (0x42) would
    // come before a (0x61).
    QCOMPARE(finder.foundPaths(),
             (QList<QByteArray>{a + "/a.tmp", a + "/B/b.tmp", a + "/B/D/d.tmp", a + "/C/c.tmp"}));
    // Back on the start folder, as after every complete search.
    QCOMPARE(finder.folders->currentFolder(), a);
    QCOMPARE(finder.files->folder(), a);
    // A count set by a search or a deletion has a leading blank; the label at load and after Reset
    // is a bare "0". The comparisons are exact, so the two forms cannot be swapped.
    QCOMPARE(finder.count->text(), QStringLiteral(" 4"));
    QCOMPARE(finder.state(), QStringLiteral("Results"));
    QCOMPARE(QApplication::focusWidget(), finder.searchButton);
    QVERIFY(finder.app.messages.shown.isEmpty());
}

void TestFinderWindow::startFolderWithoutSubfolders()
{
    // B.OLD is expected although the pattern is *.old, so matching ignores case. The hidden .d.tmp
    // is left out even though *.tmp would fit it, and c.txt fits nothing.
    QVERIFY(makeTree(m_root, {"a.tmp", "B.OLD", "c.txt", ".d.tmp"}));
    FinderDriver finder;
    QVERIFY(finder.startAt(m_root));
    QVERIFY(finder.clickSearch());
    QCOMPARE(finder.foundPaths(), (QList<QByteArray>{m_root + "/a.tmp", m_root + "/B.OLD"}));
    // The files were found in the start folder and still no visit is recorded: visits holds the
    // turns of subfolders, not that of the start folder.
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
    // The end of a search writes its date through the main window, so that window is loaded while
    // the real root is still in place.
    finder.app.windows.window(QString::fromLatin1(MainWindow::Name));
    // Opened before chroot(), because afterwards no path leads back to the old root; the
    // descriptor still does.
    const int oldRoot = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(oldRoot >= 0);
    QVERIFY2(::chroot(m_root.constData()) == 0, qPrintable(qt_error_string(errno)));
    // chroot() leaves the working folder where it was, outside the new root; this moves it inside.
    QVERIFY(::chdir("/") == 0);

    QVERIFY(finder.startAt("/"));
    QVERIFY(finder.clickSearch());
    // Taken now but compared only after the old root is back, since a failed comparison returns
    // from the test at once.
    const QList<QByteArray> found = finder.foundPaths();

    // The order counts: fchdir() first steps out through the descriptor, and only then does "."
    // name the old root for chroot().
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
    // Files 0 to 3 go into "one" and 4 to 9 into "two". The walk takes the last subfolder first,
    // so a capacity of 1 or 2 stops within the six files of "two", while 9 stops after the third
    // file of "one" (6 + 3).
    for (int i = 0; i < 10; ++i)
        tree.append((i < 4 ? "one/f" : "two/f") + QByteArray::number(i) + ".tmp");
    QVERIFY(makeTree(m_root, tree));
    FinderDriver finder(capacity);
    QVERIFY(finder.startAt(m_root));
    QVERIFY(finder.clickSearch());
    QCOMPARE(finder.count->text(), QStringLiteral(" %1").arg(capacity));
    QCOMPARE(finder.found->count(), capacity);
    // Only the row that holds all ten files goes on to the deletions and Reset.
    if (capacity < 10)
        return;

    // Each deletion takes one off the count.
    for (int i = 0; i < 3; ++i) {
        // The selection is set anew for every deletion. Index 0 stays valid as the list shrinks
        // from 10 to 7.
        finder.found->setSelectedIndex(0);
        QTest::mouseClick(finder.deleteButton, Qt::LeftButton);
    }
    QCOMPARE(finder.found->count(), 7);
    QCOMPARE(finder.count->text(), QStringLiteral(" 7"));

    QVERIFY(finder.clickSearch()); // reads "&Reset"
    QCOMPARE(finder.count->text(), QStringLiteral("0"));
}

// While a search runs, the Exit button cancels it instead of closing the window, and what was
// found up to then stays listed.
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
    QVERIFY(finder.clickSearch());

    // A folder's own files are taken after those of its subfolders, so x.tmp, y.tmp, z.tmp and
    // r.tmp on the way down are not listed yet. late.tmp is missing because the click comes in
    // alpha's turn, before its files are taken.
    QCOMPARE(finder.foundPaths(), QList<QByteArray>{deep + "/beta/early.tmp"});
    QCOMPARE(finder.count->text(), QStringLiteral(" 1"));
    QCOMPARE(finder.visits.last(), deep + "/alpha"); // left where the search stopped
    QCOMPARE(finder.folders->currentFolder(), deep + "/alpha");
    QCOMPARE(finder.state(), QStringLiteral("Results"));
    QVERIFY(finder.app.messages.shown.isEmpty());
}

void TestFinderWindow::fullListInTheMiddleOfAFolder()
{
    // c.tmp lies in the start folder, whose files come after those of its subfolders, so a list
    // filled in "a" never gets to it.
    QVERIFY(makeTree(m_root, {"a/", "a/a1.tmp", "a/a2.tmp", "a/a3.tmp", "a/a4.tmp", "b/",
                              "b/b1.tmp", "b/b2.tmp", "c.tmp"}));
    FinderDriver finder(3);
    QVERIFY(finder.startAt(m_root));
    // No real number of visits is negative, so the comparison below also fails if the message
    // never appears.
    int visitsAtMessage = -1;
    // Runs while the message is up. If the search took another folder afterwards, visits would
    // have grown beyond the number noted here.
    finder.app.messages.whileShown = [&](const ShownMessage &) {
        visitsAtMessage = int(finder.visits.size());
    };
    QVERIFY(finder.clickSearch());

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

void TestFinderWindow::searchClickDuringASearchIsIgnored()
{
    QVERIFY(makeTree(m_root, {"a/", "a/a.tmp", "b/", "b/b.tmp"}));
    FinderDriver finder;
    QVERIFY(finder.startAt(m_root));
    finder.atTurnIn(m_root + "/b", [&] {
        // A failed QCOMPARE here returns from the lambda only; the test is marked as failed, but
        // the search runs on to its end.
        QCOMPARE(finder.state(), QStringLiteral("Searching"));
        QTest::mouseClick(finder.searchButton, Qt::LeftButton);
        QCOMPARE(finder.state(), QStringLiteral("Searching"));
    });
    QVERIFY(finder.clickSearch());
    // One search, each file once.
    QCOMPARE(finder.foundPaths(), (QList<QByteArray>{m_root + "/a/a.tmp", m_root + "/b/b.tmp"}));
    QCOMPARE(finder.count->text(), QStringLiteral(" 2"));
}

// The test reads these strings in parts: the beginning "main" chooses the window to close, and the
// ending "delete" asks for the deletion in mid-search.
void TestFinderWindow::closingDuringASearch_data()
{
    QTest::addColumn<QString>("how");
    // The close box cancels, and the window goes.
    QTest::newRow("close box") << "box";
    // The main window's close cascade unloads the finder while it searches.
    QTest::newRow("main window closed") << "main";
    // ... and the window is deleted before the search has ended.
    QTest::newRow("main window closed, deleted at once") << "main, delete";
}

void TestFinderWindow::closingDuringASearch()
{
    QFETCH(QString, how);
    const bool byMainWindow = how.startsWith(QLatin1String("main"));
    QVERIFY(makeTree(m_root, {"a/", "a/a.tmp", "b/", "b/b.tmp"}));
    FinderDriver finder;
    auto *main = qobject_cast<MainWindow *>(
        finder.app.windows.window(QString::fromLatin1(MainWindow::Name)));
    QVERIFY(main);
    QVERIFY(finder.startAt(m_root));
    finder.criteria->setText(QStringLiteral("*.tmp;typed"));
    // Turns null when the window is deleted, which a plain pointer would not show; the check at
    // the end relies on it.
    QPointer<FinderWindow> window = finder.window;
    finder.atTurnIn(m_root + "/b", [&] {
        if (byMainWindow)
            main->close();
        else
            window->close();
        // Deferred deletions normally wait for the event loop. Sending them here destroys the
        // window inside the search's own turn, so the search has to return without touching it.
        if (how.endsWith(QLatin1String("delete")))
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    QVERIFY(finder.clickSearch());

    // "b" is taken first and the window closes in its turn, so "a" must not appear.
    QCOMPARE(finder.visits, QList<QByteArray>{m_root + "/b"}); // stopped in b's turn
    QVERIFY(!finder.isLoaded());
    // The text was typed but never saved by hand, so unloading the window must have stored it,
    // even in mid-search.
    QCOMPARE(finder.app.stored(QStringLiteral("SearchCriteria")), QStringLiteral("*.tmp;typed"));
    if (byMainWindow) {
        // The cascade ended the program: the search that returned afterwards
        // neither loads the main window again to date it nor stores a date.
        QCOMPARE(finder.app.windows.loadedWindows(), QStringList());
        QCOMPARE(finder.app.stored(QStringLiteral("CleanDate")), QStringLiteral("<absent>"));
    } else {
        // A cancelled search is dated like any other.
        QVERIFY(finder.app.windows.isLoaded(QString::fromLatin1(MainWindow::Name)));
        QVERIFY(kFinderDate.match(finder.app.stored(QStringLiteral("CleanDate"))).hasMatch());
    }
    // In the rows without "delete" the closed window may still be waiting for its deletion; this
    // carries it out before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!window);
    // The end of the program is polled with the event loop running, as it may come only after the
    // close has returned.
    if (byMainWindow)
        QTRY_VERIFY(finder.app.windows.hasEnded());
}

void TestFinderWindow::deletesExactlyTheFoundFile()
{
    // Latin-1 é is no UTF-8; its look-alikes are the UTF-8 é and the
    // replacement character that a round trip through text would make.
    const QByteArray latin1 = m_root + "/caf\xE9.tmp";
    // The character U+00E9 is the single byte E9 in Latin-1 and the two bytes C3 A9 in UTF-8, so
    // both names read the same as text but are different files.
    const QByteArray utf8 = m_root + "/caf\xC3\xA9.tmp";
    // EF BF BD is U+FFFD in UTF-8. If the path of the Latin-1 file were turned into text and back,
    // it would name this file, and Delete would remove the wrong one.
    const QByteArray replaced = m_root + "/caf\xEF\xBF\xBD.tmp";
    QVERIFY(makeTree(m_root, {"caf\xE9.tmp", "caf\xC3\xA9.tmp", "caf\xEF\xBF\xBD.tmp"}));
    FinderDriver finder;
    QVERIFY(finder.startAt(m_root));
    QVERIFY(finder.clickSearch());
    QCOMPARE(finder.found->count(), 3);
    QStringList texts;
    for (int i = 0; i < 3; ++i)
        texts.append(finder.found->textAt(i));
    // A byte that cannot be decoded is shown as a backslash, x and two hex digits. The backslash
    // is doubled here only for the C++ literal.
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

// Delete is enabled after a search even with no entry selected, so the click does get through; it
// must then change nothing and say nothing.
void TestFinderWindow::deleteWithNothingSelected()
{
    QVERIFY(makeTree(m_root, {"a.tmp"}));
    FinderDriver finder;
    QVERIFY(finder.startAt(m_root));
    QVERIFY(finder.clickSearch());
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
    // "sub" is the only subfolder, hence index 0. A highlighted entry is not yet the current
    // folder; the next click opens it.
    finder.folders->setHighlightedIndex(0);
    QVERIFY(finder.clickSearch());
    // The click opened the folder and searched nothing.
    QCOMPARE(finder.folders->currentFolder(), m_root + "/sub");
    QCOMPARE(finder.found->count(), 0);
    QCOMPARE(finder.state(), QStringLiteral("Idle"));
    // Opening the folder enables Delete although the state stays Idle; at load and after Reset it
    // is disabled.
    QVERIFY(finder.deleteButton->isEnabled());
    QCOMPARE(finder.files->count(), 1); // the file list followed the folder list

    // Nothing is highlighted any more, so this click searches. It starts in "sub", which is why
    // r.tmp in the folder above is not found.
    QVERIFY(finder.clickSearch());
    QCOMPARE(finder.foundPaths(), QList<QByteArray>{m_root + "/sub/s.tmp"});
    QCOMPARE(finder.state(), QStringLiteral("Results"));
}

void TestFinderWindow::highlightedFolderThatWent()
{
    QVERIFY(makeTree(m_root, {"sub/"}));
    FinderDriver finder;
    QVERIFY(finder.startAt(m_root));
    finder.folders->setHighlightedIndex(0);
    // Removed after the folder list was read, so the entry is still there to be opened.
    QVERIFY(::rmdir((m_root + "/sub").constData()) == 0);
    QVERIFY(finder.clickSearch());
    QCOMPARE(finder.app.messages.shown.size(), 1);
    QCOMPARE(finder.app.messages.shown[0].text,
             QStringLiteral("The folder \"%1\" cannot be opened: No such file or directory.")
                 .arg(QFile::decodeName(m_root + "/sub")));
    // The failed opening leaves the folder list where it was and starts no search.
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
    // With the whole text selected, the typed pattern replaces the default criteria instead of
    // being added to them.
    finder.criteria->selectAll();
    QTest::keyClicks(finder.criteria, QStringLiteral("*.log"));
    QCOMPARE(finder.files->count(), 1); // the file list follows every change
    // Enter in the box presses the window's default button, which is Search.
    QTest::keyClick(finder.criteria, Qt::Key_Return);
    QTRY_COMPARE(finder.state(), QStringLiteral("Results"));
    QCOMPARE(finder.foundPaths(), QList<QByteArray>{m_root + "/b.log"});
    // Enter again now resets, the focus being on the button reading "&Reset".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(finder.state(), QStringLiteral("Idle"));
}

void TestFinderWindow::resetReturnsToTheCriteria()
{
    QVERIFY(makeTree(m_root, {"sub/", "sub/a.tmp"}));
    FinderDriver finder;
    QVERIFY(QTest::qWaitForWindowActive(finder.window));
    // Starting in "sub" rather than in the program's current folder makes the return after Reset
    // visible.
    QVERIFY(finder.startAt(m_root + "/sub"));
    QVERIFY(finder.clickSearch());
    QCOMPARE(finder.state(), QStringLiteral("Results"));
    QVERIFY(finder.deleteButton->isEnabled());

    // In the Results state the same button resets, so this second click clears the list instead of
    // searching again.
    QVERIFY(finder.clickSearch());
    QCOMPARE(finder.found->count(), 0);
    QCOMPARE(finder.count->text(), QStringLiteral("0"));
    QCOMPARE(finder.state(), QStringLiteral("Idle"));
    QVERIFY(!finder.deleteButton->isEnabled());
    QCOMPARE(QApplication::focusWidget(), finder.criteria);
    // Back on the program's current folder, not the folder last searched.
    QCOMPARE(finder.folders->currentFolder(), QFile::encodeName(QDir::currentPath()));
    // The drive is named by the mount point of the file system that holds the current folder.
    QCOMPARE(finder.drives->drive(), QStorageInfo(QDir::currentPath()).rootPath());
    QCOMPARE(finder.files->folder(), finder.folders->currentFolder());
}

void TestFinderWindow::driveThatCannotBeOpenedFallsBack()
{
    FinderDriver finder;
    QVERIFY(finder.startAt(m_root));
    // Noted before the change, as the fallback must return to this very drive.
    const QString drive = finder.drives->drive();
    // The missing drive is put into the list next to the real one, so that it can be chosen at
    // all.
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
    // Two files match, so a capacity of 1 fills the list and stops the search early.
    FinderDriver finder(how == QStringLiteral("full") ? 1 : FoundList::kCapacity);
    auto *main = qobject_cast<MainWindow *>(
        finder.app.windows.window(QString::fromLatin1(MainWindow::Name)));
    // This text does not fit the date pattern, so the check below passes only if the search has
    // written a new date.
    main->setCleanDate(QStringLiteral("before"));
    QVERIFY(finder.startAt(m_root));
    if (how == QStringLiteral("nothing"))
        finder.criteria->setText(QStringLiteral("*.none"));
    else if (how == QStringLiteral("cancelled"))
        finder.atTurnIn(m_root + "/sub",
                        [&] { QTest::mouseClick(finder.exitButton, Qt::LeftButton); });
    QVERIFY(finder.clickSearch());

    // Cancelled and full searches end in Results just like complete ones.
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
        // The braces end this driver before laterRun is made, so the second driver starts as a
        // separate run and can learn the criteria only from what was stored.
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
            // Emits the signal by name without a mouse event; invokeMethod returns false if the
            // picture has no such signal.
            QVERIFY(QMetaObject::invokeMethod(exitPicture, "clicked"));
            // The exit is counted rather than carried out, so the test goes on and can see that
            // the finder is still loaded and nothing was saved.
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

// The class is declared in a .cpp file, so its generated meta-object code is included below, where
// the full declaration is already known.
PURGELY_TEST_MAIN(TestFinderWindow)
#include "tst_finderwindow.moc"
