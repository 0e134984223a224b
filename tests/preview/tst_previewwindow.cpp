#include "core/cleanitem.h"
#include "preview/previewdriver.h"
#include "support/testapp.h"
#include "support/testmain.h"

#include <QAccessible>
#include <QDir>
#include <QLocale>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTreeWidget>

#include <csignal>

using namespace purgely;
using namespace purgely::test;

namespace {

// Item 2 is carried out by 1.bat.
const CleanItem &item()
{
    // The index counts from 0, so [1] is item 2.
    return cleanItems()[1];
}

// Paths are bytes, not QString, because a file name need not be valid text: the lone \xe9 used in
// fixedListing() is not valid UTF-8 and has to come through unchanged.
const QByteArray kFolder("/h/.cache/c/Cache");
const QByteArray kNewline("/h/.cache/c/Cache/two\nlines");

// Out of order, as a script's depth-first walk prints it.
QByteArray fixedListing()
{
    // The sizes are chosen so that totals tell which rows were counted: the removals give 100 + 9
    // + 7 + 2048 + 0 + 5 = 2169 in 6 entries, and the kept entry adds 30. Several tests use these
    // sums and the row numbers after sorting, so a change here reaches them all.
    return record("remove", 100, kFolder + "/b") + record("remove", 9, kFolder + "/caf\xe9") +
           record("remove", 7, kNewline) + record("remove", 2048, kFolder + "/a") +
           record("remove", 0, kFolder) + record("keep", 30, "/h/.cache/c/Kept") +
           record("remove", 5, kFolder + "-old");
}

QString keepFile()
{
    // Depends on XDG_CONFIG_HOME being set for the test. If it were empty, the path would start at
    // the root folder.
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Kestrolan/Purgely.keep");
}

QByteArray keptBytes()
{
    QFile file(keepFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

bool processGone(const QByteArray &pidText)
{
    // The pid comes from a shell's echo and ends in a line break: "1234\n" has to become
    // /proc/1234/stat. Empty text must not be passed, since /proc//stat is the system's own
    // statistics file, which exists, and the answer would be that the process still lives.
    const QByteArray pid = pidText.trimmed();
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
    // A child left to an init that does not reap stays a zombie: gone too.
    return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
}

} // namespace

// QTest runs the private slots as tests, with init() and cleanup() around each one and around each
// row of a _data() table. Helpers stay out of the slots section, or they would be run as tests
// too.
class TestPreviewWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listsInPathOrderWithTotals();
    void aLongListIsShownWhole();
    void saysHowTheScriptEnded_data();
    void saysHowTheScriptEnded();
    void neverRunsAScriptWithoutThePreview_data();
    void neverRunsAScriptWithoutThePreview();
    void untickKeepsAndTickReleases();
    void theListMovesAndTicksByRows();
    void rowsFitTheirTextInTheWindowsFont();
    void sitesAreListedAndUntickingKeepsOne();
    void pathWithALineBreakCannotBeKept();
    void enterAndEscapeClose_data();
    void enterAndEscapeClose();
    void closingStopsTheScript();
    void closesWithTheMainWindow();
    void screenReaderHearsTheTicks();

private:
    // The name shows up in the window title. The window belongs to the application's registry, so
    // the pointer must not be used after an unload.
    PreviewWindow *open(const QString &name = QStringLiteral("Browser caches"));
    void waitForEnd(PreviewWindow *window);

    std::unique_ptr<TestApp> m_app;
};

void TestPreviewWindow::init()
{
    m_app = std::make_unique<TestApp>();
    // A keep list or script left by the test before would change what this one sees; the "missing"
    // row needs the script to be gone.
    QFile::remove(keepFile());
    QFile::remove(item().batch());
}

// Runs after a failed test as well, so an early return from a QVERIFY does not carry the
// application over to the next test.
void TestPreviewWindow::cleanup()
{
    m_app.reset();
}

PreviewWindow *TestPreviewWindow::open(const QString &name)
{
    showItemPreview(m_app->windows, item(), name);
    return m_app->loaded<PreviewWindow>();
}

// Returns void because the QTRY macros leave by a plain return. On a timeout that return ends this
// helper alone: the test is marked as failed, but its caller goes on.
void TestPreviewWindow::waitForEnd(PreviewWindow *window)
{
    QTRY_VERIFY(!window->isListing());
    // The script's end is not the end of the work: rows can still be on their way into the list,
    // and the label says "Listing" until they are in. Counting rows after the first wait alone
    // could come too early.
    QTRY_VERIFY(!labelText(window, "lblState").startsWith(QStringLiteral("Listing")));
}

void TestPreviewWindow::listsInPathOrderWithTotals()
{
    writeStandIn(item().batch(), fixedListing());
    PreviewWindow *window = open();
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Preview - Browser caches"));
    waitForEnd(window);

    PreviewModel *model = entryModel(window);
    QList<QByteArray> paths;
    for (int row = 0; row < model->rowCount(); ++row)
        paths.append(model->pathAt(row));
    // A folder, then what lies below it, then its neighbours.
    const QList<QByteArray> expected{
        kFolder,  kFolder + "/a",   kFolder + "/b",    kFolder + "/caf\xe9",
        kNewline, kFolder + "-old", "/h/.cache/c/Kept"};
    // Plain byte order would fail here: '-' (0x2d) sorts before '/' (0x2f), so "Cache-old" would
    // come between the folder and its contents.
    QCOMPARE(paths, expected);
    // Row 4 is the path with the line break. pathAt() gives its raw bytes, while the text shown
    // must stay on one line.
    QVERIFY(!model->index(4, 0).data().toString().contains(QLatin1Char('\n')));
    QCOMPARE(model->index(6, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Unchecked);
    QCOMPARE(model->index(1, 1).data().toString(), QLocale().formattedDataSize(2048));

    QCOMPARE(labelText(window, "lblState"), QStringLiteral("Done."));
    // 2169 is the sum of the six removals. The folder itself counts as an entry although its size
    // is 0.
    QCOMPARE(labelText(window, "lblTotal"),
             QStringLiteral("To remove: 6 entries, %1; kept: 1 entry, %2")
                 .arg(QLocale().formattedDataSize(2169), QLocale().formattedDataSize(30)));
}

void TestPreviewWindow::aLongListIsShownWhole()
{
    // More than one batch takes, printed faster than the list takes them:
    // the window says it is done only once the last row shows.
    QByteArray listing;
    constexpr int kEntries = 25'000;
    // Counts down, so the rows arrive in reverse and f1, printed last, must end up at row 0.
    for (int i = kEntries; i > 0; --i)
        listing += record("remove", 2, "/h/c/f" + QByteArray::number(i));
    writeStandIn(item().batch(), listing);
    PreviewWindow *window = open();
    waitForEnd(window);
    QCOMPARE(entryModel(window)->rowCount(), kEntries);
    QCOMPARE(entryModel(window)->pathAt(0), QByteArray("/h/c/f1"));
    QCOMPARE(labelText(window, "lblState"), QStringLiteral("Done."));
    // The whole label is compared, so this also pins that the part about kept entries is left out
    // when nothing is kept. The total is 2 * 25,000 = 50,000 bytes.
    QCOMPARE(labelText(window, "lblTotal"),
             QStringLiteral("To remove: %1, %2")
                 .arg(QStringLiteral("%1 entries").arg(QLocale().toString(kEntries)),
                      QLocale().formattedDataSize(2 * kEntries)));
}

// Each row gives the script's records, its exit status and its messages, then the state text and
// the number of rows expected. Records that arrived before a failure still count as rows.
void TestPreviewWindow::saysHowTheScriptEnded_data()
{
    QTest::addColumn<QByteArray>("listing");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("messages");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("rows");

    const QByteArray one = record("remove", 12, "/h/.cache/x");
    QTest::newRow("nothing") << QByteArray() << 0 << QByteArray("1.bat: nothing to remove.\n")
                             << "Nothing to remove." << 0;
    // What the window says comes from the script's records alone; its words
    // below are for the user.
    const QByteArray running =
        QByteArray("1.bat: Chromium is running (process 12): its caches are left alone; "
                   "close it and run again\n");
    // Two running records are sent, and the sentence names the first one. The entry listed before
    // them stays, hence 1 row.
    QTest::newRow("browser running")
        << one + record("running", 12, "Google Chrome") + record("running", 0, "Firefox") << 75
        << running
        << "Google Chrome is running, so its files are not listed. Close Google Chrome and "
           "preview again."
        << 1;
    QTest::newRow("browser running, named in words only")
        << one << 75 << running
        << "the browser is running, so its files are not listed. Close the browser and preview "
           "again."
        << 1;
    const QByteArray asRoot = QByteArray("1.bat: refusing to run as root: it cleans the files of "
                                         "the user who runs it\n");
    QTest::newRow("refused")
        << record("refused", 0, "root") << 77 << asRoot
        << "The script refused to run: it cleans the files of the user who runs it and was run "
           "as root."
        << 0;
    QTest::newRow("refused: the keep list")
        << record("refused", 0, "keep-list") << 77 << QByteArray("1.bat: refusing to run\n")
        << QStringLiteral("The script refused to run: the keep list %1 cannot be read.")
               .arg(QDir::toNativeSeparators(keepFile()))
        << 0;
    // The messages do give the reason here, but the state line must not be drawn from them.
    // Without a record it falls back to the general sentence, the same one as for a reason it does
    // not know.
    QTest::newRow("refused without its record")
        << QByteArray() << 77 << asRoot << "The script refused to run; its messages are below."
        << 0;
    QTest::newRow("refused for a reason not known here")
        << record("refused", 0, "moon-phase") << 77 << asRoot
        << "The script refused to run; its messages are below." << 0;
    QTest::newRow("other failure")
        << one << 1 << QByteArray("1.bat: cannot read /h/x\n")
        << "The script ended with status 1; its messages are below." << 1;
    // A record has three fields, each ended by a zero byte: kind, size, path. This one stops
    // inside the size, so it is dropped, and the complete record before it still shows.
    QTest::newRow("list cut in a record")
        << one + "remove" + '\0' + "12" << 0 << QByteArray()
        << "Done. Some of its list could not be read and is not shown." << 1;
    // The length is given because the bytes hold zeros, at which a plain literal would end: 7 + 2
    // + 5 = 14. The literal is split because "\01" in one piece would be read as a single octal
    // escape. The unknown kind and the negative size are both left out, so 1 row of 3 remains.
    QTest::newRow("record of another form")
        << QByteArray("delete\0"
                      "1\0"
                      "/h/y\0",
                      14) +
               record("remove", -1, "/h/z") + one
        << 0 << QByteArray() << "Done. Some of its list could not be read and is not shown." << 1;
}

void TestPreviewWindow::saysHowTheScriptEnded()
{
    QFETCH(QByteArray, listing);
    QFETCH(int, status);
    QFETCH(QByteArray, messages);
    QFETCH(QString, state);
    QFETCH(int, rows);

    writeStandIn(item().batch(), listing, status, messages);
    PreviewWindow *window = open();
    waitForEnd(window);
    QCOMPARE(labelText(window, "lblState"), state);
    QCOMPARE(entryModel(window)->rowCount(), rows);
    // The script's own words stay for the user to read.
    QCOMPARE(scriptMessages(window), QString::fromUtf8(messages).trimmed());
}

void TestPreviewWindow::neverRunsAScriptWithoutThePreview_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("state");

    // A null array, as opposed to an empty one, tells the test to write no script at all.
    QTest::newRow("missing") << QByteArray()
                             << "The script 1.bat is missing from the program's "
                                "folder";
    QTest::newRow("a script of the user's own")
        << QByteArray("#!/bin/sh\ntouch ran\n") << "The script 1.bat offers no preview";
    // Knowing the option, or the delivered library, is no promise: only the
    // marker line at the head is.
    QTest::newRow("names the option and the library")
        << QByteArray("#!/bin/sh\n# knows --preview0\n. ./purgely-lib.sh\ntouch ran\n")
        << "The script 1.bat offers no preview";
    QTest::newRow("marker below the head") << QByteArray("#!/bin/sh\n") + QByteArray(10, '\n') +
                                                  "# purgely-script-contract: 1\ntouch ran\n"
                                           << "The script 1.bat offers no preview";
}

void TestPreviewWindow::neverRunsAScriptWithoutThePreview()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, state);

    // A "ran" left by an earlier row or run would look like a script that was started. Each script
    // in the table would create this file, so its absence shows that none ran.
    QFile::remove(QStringLiteral("ran"));
    if (!script.isNull()) {
        QFile file(item().batch());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(script);
    }
    PreviewWindow *window = open();
    // There is no wait here: the refusal must already be settled when open() returns.
    QVERIFY(!window->isListing());
    QVERIFY2(labelText(window, "lblState").startsWith(state),
             qPrintable(labelText(window, "lblState")));
    QVERIFY(!QFile::exists(QStringLiteral("ran")));
    // isHidden() asks about the widget itself; a check for not being visible would also pass if
    // just a parent were hidden.
    QVERIFY(window->findChild<QWidget *>(QStringLiteral("prgBusy"))->isHidden());
}

void TestPreviewWindow::untickKeepsAndTickReleases()
{
    QVERIFY(QDir().mkpath(QFileInfo(keepFile()).absolutePath()));
    QFile byHand(keepFile());
    QVERIFY(byHand.open(QIODevice::WriteOnly));
    // The comment line stands in for text the user wrote: it must survive each rewrite of the list
    // below.
    byHand.write("# mine\n/h/.cache/c/Kept\n");
    byHand.close();

    writeStandIn(item().batch(), fixedListing());
    PreviewWindow *window = open();
    waitForEnd(window);
    EntryTable *list = entryList(window);
    PreviewModel *model = entryModel(window);

    // Space on the current entry unticks it: its path goes on the list.
    list->setFocus();
    list->setCurrentIndex(model->index(1, 0));
    QTest::keyClick(list, Qt::Key_Space);
    // Made at once, or after the list was read ahead when that has not
    // ended yet.
    QTRY_COMPARE(keptBytes(), QByteArray("# mine\n/h/.cache/c/Kept\n") + kFolder + "/a\n");
    // Row 1 is kFolder + "/a", the entry of 2048 bytes.
    QVERIFY(!model->willRemove(1));
    // Its folder cannot be emptied now.
    QCOMPARE(model->index(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(),
             Qt::PartiallyChecked);
    // Two entries leave the count, the file and its folder: 6 - 2 = 4, and 2169 - 2048 = 121
    // bytes.
    QVERIFY(
        labelText(window, "lblTotal")
            .startsWith(
                QStringLiteral("To remove: 4 entries, %1;").arg(QLocale().formattedDataSize(121))));

    // Space again ticks it: the path is off the list, the rest as it was.
    QTest::keyClick(list, Qt::Key_Space);
    QTRY_COMPARE(keptBytes(), QByteArray("# mine\n/h/.cache/c/Kept\n"));
    QVERIFY(model->willRemove(0) && model->willRemove(1));

    // The entry the script reported kept is ticked back the same way.
    QVERIFY(model->setData(model->index(6, 0), Qt::Checked, Qt::CheckStateRole));
    // The path leaves the list although it was written there by hand and not by this window.
    QTRY_COMPARE(keptBytes(), QByteArray("# mine\n"));
    // The kept entry joins the others: 6 + 1 = 7 entries and 2169 + 30 = 2199 bytes.
    QVERIFY(
        labelText(window, "lblTotal")
            .startsWith(
                QStringLiteral("To remove: 7 entries, %1").arg(QLocale().formattedDataSize(2199))));
}

void TestPreviewWindow::theListMovesAndTicksByRows()
{
    writeStandIn(item().batch(), fixedListing());
    PreviewWindow *window = open();
    waitForEnd(window);
    EntryTable *list = entryList(window);
    PreviewModel *model = entryModel(window);
    const auto tickOf = [model](int row) { return model->index(row, PreviewModel::PathColumn); };

    // Home and End go to the ends of the list, the arrows from row to row,
    // and the tick stays current: sideways is no move.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(list->currentIndex(), tickOf(6));
    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(list->currentIndex(), tickOf(0));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Right);
    QCOMPARE(list->currentIndex(), tickOf(1));
    QVERIFY(list->selectionModel()->isRowSelected(1, {}));

    // A click on a row's size makes its tick current, for Space to untick.
    const QModelIndex size = model->index(3, PreviewModel::SizeColumn);
    // visualRect() is in the viewport's coordinates, so the click has to go to the viewport and
    // not to the table.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(size).center());
    QCOMPARE(list->currentIndex(), tickOf(3));
    QVERIFY(list->selectionModel()->isRowSelected(3, {}));
    QTest::keyClick(list, Qt::Key_Space);
    QTRY_VERIFY(!model->willRemove(3));

    // A click on the tick box ticks the row again.
    QStyleOptionViewItem box;
    // The tick box is not a widget, so its place is asked of the style, with an option filled in
    // much as the view would do it. Without the check indicator feature the style would set no
    // room aside for the box.
    box.initFrom(list);
    box.rect = list->visualRect(tickOf(3));
    box.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    box.text = tickOf(3).data().toString();
    const QRect boxRect =
        list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &box, list);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, boxRect.center());
    QTRY_VERIFY(model->willRemove(3));
    QTRY_COMPARE(keptBytes(), QByteArray());

    // Tab leaves the list for the next control, as from any other.
    QTest::keyClick(list, Qt::Key_Tab);
    QVERIFY(window->focusWidget() != list);
    QCOMPARE(list->currentIndex(), tickOf(3));
}

void TestPreviewWindow::rowsFitTheirTextInTheWindowsFont()
{
    writeStandIn(item().batch(), fixedListing());
    PreviewWindow *window = open();
    waitForEnd(window);
    EntryTable *list = entryList(window);
    // The table keeps its own size hint protected; a view's is public.
    const QAbstractItemView *view = list;
    // Every row is as high as its tick and text need, in the font the
    // window has now and in one it is given later.
    QCOMPARE(list->rowHeight(0), view->sizeHintForRow(0));
    const int before = list->rowHeight(0);
    QFont larger = window->font();
    // Needs a font sized in points, as pointSizeF() is -1 for one sized in pixels.
    larger.setPointSizeF(larger.pointSizeF() * 2);
    window->setFont(larger);
    // Setting the window's font reaches the table as its child. The last row is checked, so
    // heights must be renewed beyond the first row.
    QVERIFY(list->rowHeight(6) > before);
    QCOMPARE(list->rowHeight(6), view->sizeHintForRow(6));
}

void TestPreviewWindow::sitesAreListedAndUntickingKeepsOne()
{
    QVERIFY(QDir().mkpath(QFileInfo(keepFile()).absolutePath()));
    QFile byHand(keepFile());
    QVERIFY(byHand.open(QIODevice::WriteOnly));
    // The name follows the first colon: "site:" and then "::1", an address that has colons of its
    // own.
    byHand.write("site:::1\n");
    byHand.close();

    // The cookies item's records: a site once for each database.
    writeStandIn(item().batch(), record("site", 3, "example.org") + record("remove", 5, "/h/x") +
                                     record("site-kept", 2, "::1") +
                                     record("site", 4, "example.org"));
    PreviewWindow *window = open();
    waitForEnd(window);
    QCOMPARE(labelText(window, "lblState"), QStringLiteral("Done."));
    auto *sites = window->findChild<QTreeWidget *>(QStringLiteral("lstSites"));
    QVERIFY(sites->isVisible());
    // Three site records make two items, since both for example.org are merged and their counts
    // added: 3 + 4 = 7. They are sorted too, "::1" coming first although it was printed later.
    QCOMPARE(sites->topLevelItemCount(), 2);
    QTreeWidgetItem *kept = sites->topLevelItem(0);
    QTreeWidgetItem *other = sites->topLevelItem(1);
    QCOMPARE(kept->text(0), QStringLiteral("::1"));
    QCOMPARE(kept->checkState(0), Qt::Unchecked);
    QCOMPARE(other->text(0), QStringLiteral("example.org"));
    QCOMPARE(other->text(1), QStringLiteral("7 cookies"));
    QCOMPARE(other->checkState(0), Qt::Checked);

    // Unticking keeps the site at once; ticking takes it off, and so for the
    // site kept before.
    other->setCheckState(0, Qt::Unchecked);
    // Compared without waiting, unlike the paths: a site's line must be in the file when
    // setCheckState() returns.
    QCOMPARE(keptBytes(), QByteArray("site:::1\nsite:example.org\n"));
    other->setCheckState(0, Qt::Checked);
    kept->setCheckState(0, Qt::Checked);
    QCOMPARE(keptBytes(), QByteArray());

    // Keeping a domain keeps its subdomain too, which stays kept while the
    // domain is.
    writeStandIn(item().batch(),
                 record("site", 1, "example.org") + record("site", 2, "www.example.org"));
    // The sites pointer from the first open() is used again below, so this counts on the second
    // preview appearing in the same window. The items are fetched anew because the list has new
    // contents.
    window = open();
    waitForEnd(window);
    QTreeWidgetItem *domain = sites->topLevelItem(0);
    QTreeWidgetItem *sub = sites->topLevelItem(1);
    domain->setCheckState(0, Qt::Unchecked);
    QCOMPARE(sub->checkState(0), Qt::Unchecked);
    sub->setCheckState(0, Qt::Checked);
    // The tick is taken back, as the domain's line still covers the subdomain. The file holds that
    // one line; the subdomain never gets its own, so ticking the domain frees both.
    QCOMPARE(sub->checkState(0), Qt::Unchecked);
    QCOMPARE(keptBytes(), QByteArray("site:example.org\n"));
    auto *note = window->findChild<QLabel *>(QStringLiteral("lblKeepNote"));
    QVERIFY2(note->text().contains(QStringLiteral("keeps all of example.org")),
             qPrintable(note->text()));
    domain->setCheckState(0, Qt::Checked);
    QCOMPARE(sub->checkState(0), Qt::Checked);
    QCOMPARE(keptBytes(), QByteArray());

    // A site that no line may name stays ticked, and the window says why.
    writeStandIn(item().batch(), record("site", 1, "bad..name"));
    window = open();
    waitForEnd(window);
    QTreeWidgetItem *bad = sites->topLevelItem(0);
    // The empty part between the two dots makes this no valid site name. The box springs back to
    // ticked, so the window does not promise to keep something the list cannot hold.
    bad->setCheckState(0, Qt::Unchecked);
    QCOMPARE(bad->checkState(0), Qt::Checked);
    QCOMPARE(keptBytes(), QByteArray());
    QVERIFY2(note->text().contains(QStringLiteral("as a site")), qPrintable(note->text()));
}

void TestPreviewWindow::pathWithALineBreakCannotBeKept()
{
    writeStandIn(item().batch(), fixedListing());
    PreviewWindow *window = open();
    waitForEnd(window);
    PreviewModel *model = entryModel(window);
    QCOMPARE(model->pathAt(4), kNewline);

    QVERIFY(!model->setData(model->index(4, 0), Qt::Unchecked, Qt::CheckStateRole));
    QVERIFY(model->willRemove(4));
    QCOMPARE(keptBytes(), QByteArray("<none>"));
    auto *note = window->findChild<QLabel *>(QStringLiteral("lblKeepNote"));
    QVERIFY(note->isVisible());
    QVERIFY2(note->text().contains(QStringLiteral("line break")), qPrintable(note->text()));
}

void TestPreviewWindow::enterAndEscapeClose_data()
{
    QTest::addColumn<int>("key");

    QTest::newRow("Escape") << int(Qt::Key_Escape);
    // Key_Return is the main Enter key; the one on the keypad is Key_Enter and has no row here.
    QTest::newRow("Enter") << int(Qt::Key_Return);
}

void TestPreviewWindow::enterAndEscapeClose()
{
    QFETCH(int, key);

    writeStandIn(item().batch(), fixedListing());
    PreviewWindow *window = open();
    waitForEnd(window);
    EntryTable *list = entryList(window);
    list->setFocus();
    list->setCurrentIndex(entryModel(window)->index(0, 0));
    // The key goes to the list, which has the focus, to show that the list does not keep it for
    // itself.
    QTest::keyClick(list, Qt::Key(key));
    // Asks the registry by name, because the window pointer may be dangling by now.
    QTRY_VERIFY(!m_app->windows.isLoaded(QString::fromLatin1(PreviewWindow::Name)));
}

void TestPreviewWindow::closesWithTheMainWindow()
{
    writeStandIn(item().batch(), fixedListing());
    PreviewWindow *window = open();
    waitForEnd(window);
    // Without a loaded main window the unload below would prove nothing.
    QVERIFY(m_app->windows.window(QString::fromLatin1(WindowName::Main)));
    QSignalSpy unloaded(&m_app->windows, &WindowRegistry::windowUnloaded);

    m_app->windows.unload(QString::fromLatin1(WindowName::Main));

    // No waiting: the preview must go within the main window's unload.
    QVERIFY(!m_app->windows.isLoaded(QString::fromLatin1(PreviewWindow::Name)));
    QVERIFY(unloaded.contains({QString::fromLatin1(PreviewWindow::Name)}));
}

void TestPreviewWindow::closingStopsTheScript()
{
    // It lists one entry and then works on, with a child of its own.
    writeStandIn(item().batch(), record("remove", 1, "/h/first"), 0, {},
                 "sleep 300 & echo $! > child.pid; wait");
    // waitForEnd() is of no use here, since the script waits on a sleep of 300 seconds and the
    // listing does not end by itself.
    PreviewWindow *window = open();
    // The first rows show while the script still runs.
    QTRY_COMPARE(entryModel(window)->rowCount(), 1);
    QTRY_VERIFY(QFile::exists(QStringLiteral("child.pid")));
    QVERIFY(window->isListing());
    QVERIFY(labelText(window, "lblTotal").endsWith(QStringLiteral("(so far)")));

    QFile pidFile(QStringLiteral("child.pid"));
    // The shell creates the file before echo writes to it, so it can exist and still be empty.
    // Reading then would give no pid.
    QTRY_VERIFY(pidFile.size() > 0);
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const QByteArray child = pidFile.readAll();
    // Shows that the child was alive, so that its end afterwards is due to the unload.
    QVERIFY(!processGone(child));
    m_app->windows.unload(QString::fromLatin1(PreviewWindow::Name));
    // The child is checked, not the script: stopping the shell alone would leave the sleep
    // running.
    QTRY_VERIFY(processGone(child));
    // If it stayed, the next run would find it at once and read an old pid.
    QFile::remove(QStringLiteral("child.pid"));
}

void TestPreviewWindow::screenReaderHearsTheTicks()
{
    writeStandIn(item().batch(), fixedListing());
    PreviewWindow *window = open();
    waitForEnd(window);
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(entryList(window));
    QVERIFY(list && list->tableInterface());
    QVERIFY(!list->text(QAccessible::Name).isEmpty());
    QAccessibleInterface *cell = list->tableInterface()->cellAt(1, 0);
    QVERIFY(cell);
    QVERIFY(cell->state().checkable);
    QVERIFY(cell->state().checked);
    QVERIFY(entryModel(window)->setData(entryModel(window)->index(1, 0), Qt::Unchecked,
                                        Qt::CheckStateRole));
    // The cell is asked for again after the change instead of using the earlier pointer, so the
    // state read is the one a screen reader would get now.
    QVERIFY(!list->tableInterface()->cellAt(1, 0)->state().checked);
}

// The class with Q_OBJECT is declared in a .cpp, so moc's output has to be included after it;
// otherwise its meta-object would be missing at link time.
PURGELY_TEST_MAIN(TestPreviewWindow)
#include "tst_previewwindow.moc"
