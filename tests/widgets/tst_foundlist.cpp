#include "support/testmain.h"
#include "widgets/foundlist.h"

#include <QSignalSpy>

#include <tuple>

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
    // Each file with the folder it was found in and its inode, which Delete
    // needs: they follow the entry to its sorted place. Two folders "/t" of
    // different identities (one replaced during the search) stay apart.
    const FolderId t{1, 10};
    const FolderId s{1, 20};
    const FolderId otherT{1, 30};
    const std::tuple<QByteArray, FolderId, quint64> files[] = {
        {"/t/b.tmp", t, 101}, {"/t/C.tmp", t, 102},       {"/t/a.tmp", otherT, 103},
        {"/s/z.old", s, 104}, {"/t/caf\xE9.tmp", t, 105}, {"/t.tmp", {1, 2}, 106}};
    for (const auto &[path, folder, inode] : files)
        QVERIFY(list.addEntry(path, folder, inode));
    list.showNewEntries();
    QCOMPARE(texts(list), (QStringList{"/s/z.old", "/t.tmp", "/t/a.tmp", "/t/b.tmp", "/t/C.tmp",
                                       "/t/caf\\xE9.tmp"}));
    QCOMPARE(list.pathAt(5), QByteArray("/t/caf\xE9.tmp"));
    QCOMPARE(list.pathAt(6), QByteArray());
    const QList<quint64> inodes{104, 106, 103, 101, 102, 105};
    const QList<FolderId> folders{s, {1, 2}, otherT, t, t, t};
    for (int row = 0; row < 6; ++row) {
        QCOMPARE(list.inodeAt(row), inodes[row]);
        QVERIFY(list.folderAt(row) == folders[row]);
    }
    QCOMPARE(list.inodeAt(6), quint64(0));
    // Taken out, an entry takes its identity with it.
    list.removeAt(2);
    QCOMPARE(list.pathAt(2), QByteArray("/t/b.tmp"));
    QCOMPARE(list.inodeAt(2), quint64(101));
    QVERIFY(list.folderAt(2) == t);
}

void TestFoundList::refusesEntriesWhenFull()
{
    QCOMPARE(FoundList().capacity(), 1'000'000);
    FoundList list(3);
    QVERIFY(list.addEntry("/c", {}, 0));
    QVERIFY(list.addEntry("/a", {}, 0));
    QVERIFY(list.addEntry("/b", {}, 0));
    QVERIFY(!list.addEntry("/d", {}, 0)); // entries not yet shown count too
    list.showNewEntries();
    QCOMPARE(texts(list), (QStringList{"/a", "/b", "/c"}));
    list.removeAt(0);
    QVERIFY(list.addEntry("/d", {}, 0)); // room again
    list.clear();
    QCOMPARE(list.count(), 0);
}

void TestFoundList::selectionAndRemoval()
{
    FoundList list;
    for (const QByteArray path : {"/a", "/b", "/c"})
        list.addEntry(path, {}, 0);
    list.showNewEntries();
    QCOMPARE(list.selectedIndex(), -1);
    QCOMPARE(list.text(), QString());
    list.setSelectedIndex(1);
    QCOMPARE(list.text(), QStringLiteral("/b"));
    QCOMPARE(list.selectedPath(), QByteArray("/b"));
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
        list.addEntry("/f" + QByteArray::number(i), {}, 0);
    // Asking changes nothing: the getters speak of what is shown.
    QCOMPARE(list.count(), 0);
    QCOMPARE(list.selectedIndex(), -1);
    QCOMPARE(list.pathAt(0), QByteArray());
    QCOMPARE(model->rowCount(), 0);       // the view has not heard yet...
    QTRY_COMPARE(model->rowCount(), 500); // ...until the batch lands, all at once
    QCOMPARE(laidOut.size(), 1);
    QCOMPARE(inserted.size(), 0);
}

void TestFoundList::selectionFollowsItsEntryThroughABatch()
{
    FoundList list;
    list.addEntry("/m", {}, 0);
    list.showNewEntries();
    list.setSelectedIndex(0);
    list.addEntry("/a", {}, 0);
    list.addEntry("/b", {}, 0);
    list.addEntry("/z", {}, 0);
    list.showNewEntries();
    QCOMPARE(list.selectedIndex(), 2);
    QCOMPARE(list.text(), QStringLiteral("/m"));
}

PURGELY_TEST_MAIN(TestFoundList)
#include "tst_foundlist.moc"
