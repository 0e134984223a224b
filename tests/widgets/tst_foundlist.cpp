/*
 * Checks a list widget that takes paths as raw bytes, holds new ones back, and shows them sorted
 * in one batch. A path goes in through addEntry() and reaches the model either at showNewEntries()
 * or when the event loop next gets its turn. The getters answer for shown rows, so the tests call
 * showNewEntries() before they look. The last two tests cover the batch itself: how the model
 * announces it and how a selection comes through it.
 */
#include "support/testmain.h"
#include "widgets/foundlist.h"

#include <QSignalSpy>

using namespace purgely;

namespace {

QStringList texts(const FoundList &list)
{
    QStringList all;
    for (int i = 0; i < list.count(); ++i)
        all.append(list.textAt(i));
    return all;
}

} // namespace

class TestFoundList : public QObject
{
    Q_OBJECT

private slots:
    void keepsEntriesSorted();
    void refusesEntriesWhenFull();
    void selectionAndRemoval();
    void viewLearnsOfEntriesInBatches();
    void selectionFollowsItsEntryThroughABatch();
};

void TestFoundList::keepsEntriesSorted()
{
    FoundList list;
    // Sorting ignores case, so C comes after b, and "C." precedes "ca" because a dot sorts before
    // a letter. The lone byte E9 is not valid UTF-8: the text shows it as the four characters
    // \xE9, while pathAt() gives the byte back unchanged.
    for (const QByteArray path : {"/t/b.tmp", "/t/C.tmp", "/t/a.tmp", "/s/z.old", "/t/caf\xE9.tmp"})
        QVERIFY(list.addEntry(path));
    list.showNewEntries();
    QCOMPARE(texts(list),
             (QStringList{"/s/z.old", "/t/a.tmp", "/t/b.tmp", "/t/C.tmp", "/t/caf\\xE9.tmp"}));
    QCOMPARE(list.pathAt(4), QByteArray("/t/caf\xE9.tmp"));
    // An index one past the end gives an empty path.
    QCOMPARE(list.pathAt(5), QByteArray());
}

void TestFoundList::refusesEntriesWhenFull()
{
    QCOMPARE(FoundList().capacity(), 1'000'000);
    FoundList list(3);
    QVERIFY(list.addEntry("/c"));
    QVERIFY(list.addEntry("/a"));
    QVERIFY(list.addEntry("/b"));
    QVERIFY(!list.addEntry("/d")); // entries not yet shown count too
    list.showNewEntries();
    QCOMPARE(texts(list), (QStringList{"/a", "/b", "/c"}));
    list.removeAt(0);
    QVERIFY(list.addEntry("/d")); // room again
    list.clear();
    QCOMPARE(list.count(), 0);
}

void TestFoundList::selectionAndRemoval()
{
    FoundList list;
    for (const QByteArray path : {"/a", "/b", "/c"})
        list.addEntry(path);
    list.showNewEntries();
    QCOMPARE(list.selectedIndex(), -1);
    QCOMPARE(list.text(), QString());
    list.setSelectedIndex(1);
    QCOMPARE(list.text(), QStringLiteral("/b"));
    QCOMPARE(list.selectedPath(), QByteArray("/b"));
    // /c moves up to index 1, so a selection kept as a mere number would now pass to it.
    list.removeAt(1);
    QCOMPARE(texts(list), (QStringList{"/a", "/c"}));
    QCOMPARE(list.selectedIndex(), -1); // the selected entry went with it
    QCOMPARE(list.text(), QString());
}

void TestFoundList::viewLearnsOfEntriesInBatches()
{
    FoundList list;
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QAbstractItemModel *model = list.model();
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy laidOut(model, &QAbstractItemModel::layoutChanged);
    for (int i = 0; i < 500; ++i)
        list.addEntry("/f" + QByteArray::number(i));
    // Asking changes nothing: the getters speak of what is shown.
    QCOMPARE(list.count(), 0);
    QCOMPARE(list.selectedIndex(), -1);
    QCOMPARE(list.pathAt(0), QByteArray());
    QCOMPARE(model->rowCount(), 0);       // the view has not heard yet...
    QTRY_COMPARE(model->rowCount(), 500); // ...until the batch lands, all at once
    // All 500 rows are announced by one layout change, not by 500 insertions.
    QCOMPARE(laidOut.size(), 1);
    QCOMPARE(inserted.size(), 0);
}

void TestFoundList::selectionFollowsItsEntryThroughABatch()
{
    FoundList list;
    list.addEntry("/m");
    list.showNewEntries();
    list.setSelectedIndex(0);
    list.addEntry("/a");
    list.addEntry("/b");
    list.addEntry("/z");
    list.showNewEntries();
    // The rows are now /a, /b, /m, /z: the selection is tied to the entry, so its index moves from
    // 0 to 2.
    QCOMPARE(list.selectedIndex(), 2);
    QCOMPARE(list.text(), QStringLiteral("/m"));
}

PURGELY_TEST_MAIN(TestFoundList)
#include "tst_foundlist.moc"
