/*
 * Checks SortedPaths against a plain QList put in order with nameLess. The tests build the same
 * set of paths twice, once through insert, insertSorted or removeAt and once as a sorted list,
 * then compare size, contents and lowerBound. Entries for insertSorted come from make on the same
 * list that receives them, and must already be in order, by the caller's sorting or by the list's
 * own sort. Counts of 3000 and 5000 are used so that the paths spread over several runs.
 */
#include "core/fs/nativepath.h"
#include "core/fs/sortedpaths.h"
#include "support/testmain.h"

#include <algorithm>
#include <random>

using namespace purgely;

namespace {

QList<QByteArray> contents(const SortedPaths &paths)
{
    QList<QByteArray> all;
    for (qsizetype row = 0; row < paths.size(); ++row)
        all.append(paths.at(row));
    return all;
}

// Takes its argument by value, so the caller's list keeps its order and the sorted copy can serve
// as the expected result.
QList<QByteArray> sorted(QList<QByteArray> paths)
{
    std::sort(paths.begin(), paths.end(),
              [](const QByteArray &a, const QByteArray &b) { return nameLess(a, b); });
    return paths;
}

} // namespace

class TestSortedPaths : public QObject
{
    Q_OBJECT

private slots:
    void keepsOrderAcrossManyRuns_data();
    void keepsOrderAcrossManyRuns();
    void sortsEntries_data();
    void sortsEntries();
    void removesAndFinds();
    void emptiedRunsGo();
};

void TestSortedPaths::keepsOrderAcrossManyRuns_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("batch"); // inserted in sorted batches of that many; 0: one at a time
    // A search finds the last folders first, so most inserts land in front.
    QTest::newRow("descending") << 0 << 0;
    QTest::newRow("ascending") << 1 << 0;
    QTest::newRow("random") << 2 << 0;
    // Batches that fall into many runs, into one, and before all of them.
    QTest::newRow("descending, in batches") << 0 << 300;
    QTest::newRow("ascending, in batches") << 1 << 700;
    QTest::newRow("random, in batches") << 2 << 1000;
    QTest::newRow("random, one batch") << 2 << 5000;
}

void TestSortedPaths::keepsOrderAcrossManyRuns()
{
    QFETCH(int, order);
    QFETCH(int, batch);
    QList<QByteArray> paths;
    // Folder names differ in case as well as number: i = 0 gives /t/d0/f0.tmp and i = 97 gives
    // /t/D0/f97.tmp. The file number keeps every path unique.
    for (int i = 0; i < 5000; ++i)
        paths.append("/t/" + QByteArray(i % 2 ? "D" : "d") + QByteArray::number(i % 97) + "/f" +
                     QByteArray::number(i) + ".tmp");
    paths = sorted(paths);
    if (order == 0)
        std::reverse(paths.begin(), paths.end());
    else if (order == 2)
        std::shuffle(paths.begin(), paths.end(), std::mt19937(7));

    SortedPaths list;
    QList<QByteArray> between;
    // A batch of 0 steps by 1. A batch of 300 takes 17 rounds, the last from 4800 with the 200
    // paths left, since mid() stops at the end.
    for (qsizetype from = 0; from < paths.size(); from += std::max(batch, 1)) {
        if (batch == 0) {
            list.insert(paths.at(from));
            continue;
        }
        std::vector<SortedPaths::Entry> part;
        // insertSorted takes entries in order, so a batch cut from a descending or shuffled list
        // is sorted first.
        for (const QByteArray &path : sorted(paths.mid(from, batch)))
            part.push_back(list.make(path));
        list.insertSorted(std::move(part));
        // Single inserts still find their place among merged runs.
        between.append("/t/between" + QByteArray::number(from));
        list.insert(between.last());
    }
    paths += between;
    QCOMPARE(list.size(), paths.size());
    QCOMPARE(contents(list), sorted(paths));
}

void TestSortedPaths::sortsEntries_data()
{
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("count");
    // As a search reports them: each folder's files in order, the folders not.
    QTest::newRow("folder by folder") << 0 << 3000;
    QTest::newRow("random") << 1 << 3000;
    QTest::newRow("descending") << 2 << 3000;
    QTest::newRow("in order already") << 3 << 3000;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("none") << 1 << 0;
}

void TestSortedPaths::sortsEntries()
{
    QFETCH(int, order);
    QFETCH(int, count);
    QList<QByteArray> paths;
    for (int i = 0; i < count; ++i)
        paths.append("/s/" + QByteArray(i % 3 ? "E" : "e") + QByteArray::number(i % 41) + "/f" +
                     QByteArray::number(i * 7 % 1000) + (i % 2 ? ".tmp" : ".TMP"));
    // std::unique drops only neighbours that are equal, so the paths are first brought together by
    // plain byte order.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    if (order == 0) {
        // Folders in a shuffled order, each one's files sorted.
        std::stable_sort(paths.begin(), paths.end(), [](const QByteArray &a, const QByteArray &b) {
            // The sort is stable, so two folders whose hashes collide still keep their files
            // together, as the byte order before it left them.
            return qHash(parentPath(a)) < qHash(parentPath(b));
        });
        for (auto from = paths.begin(); from != paths.end();) {
            const auto to = std::find_if(from, paths.end(), [&](const QByteArray &path) {
                return parentPath(path) != parentPath(*from);
            });
            // The earlier sort went by bytes, which need not be the order of nameLess.
            std::sort(from, to,
                      [](const QByteArray &a, const QByteArray &b) { return nameLess(a, b); });
            from = to;
        }
    } else if (order == 1) {
        std::shuffle(paths.begin(), paths.end(), std::mt19937(11));
    } else {
        paths = sorted(paths);
        if (order == 2)
            std::reverse(paths.begin(), paths.end());
    }
    SortedPaths list;
    std::vector<SortedPaths::Entry> entries;
    for (const QByteArray &path : paths)
        entries.push_back(list.make(path));
    list.sort(entries);
    list.insertSorted(std::move(entries));
    QCOMPARE(contents(list), sorted(paths));
}

void TestSortedPaths::removesAndFinds()
{
    SortedPaths list;
    QList<QByteArray> expected;
    for (int i = 0; i < 3000; ++i) {
        // 7919 shares no factor with 3000, so each number from 0 to 2999 comes once, out of order:
        // 0, 1919, 838, 2757.
        const QByteArray path = "/x/" + QByteArray::number(i * 7919 % 3000);
        list.insert(path);
        expected.append(path);
    }
    expected = sorted(expected);
    // Take out every third entry, from the back so the rows stay valid.
    for (qsizetype row = expected.size() - 1; row >= 0; row -= 3) {
        // Rows 2999, 2996 and so on down to 2 go: 1000 entries leave and 2000 stay.
        list.removeAt(row);
        expected.removeAt(row);
    }
    QCOMPARE(contents(list), expected);
    for (qsizetype row : {qsizetype(0), expected.size() / 2, expected.size() - 1})
        QCOMPARE(list.lowerBound(expected.at(row)), row);
    // A path after every entry gets the row one past the last.
    QCOMPARE(list.lowerBound("/y"), expected.size());

    while (!list.isEmpty())
        list.removeAt(0);
    // A list emptied to nothing must still take a first path.
    list.insert("/again");
    QCOMPARE(contents(list), QList<QByteArray>{"/again"});
}

void TestSortedPaths::emptiedRunsGo()
{
    // Ascending inserts fill runs one after another; taking out the first
    // half empties whole runs, which must go, or a run with no last entry
    // would be asked where a new path belongs.
    SortedPaths list;
    QList<QByteArray> expected;
    for (int i = 0; i < 3000; ++i) {
        // Counting from 10000 keeps all numbers at five digits, so the order of the names is the
        // order of insertion.
        const QByteArray path = "/p/" + QByteArray::number(10000 + i);
        list.insert(path);
        expected.append(path);
    }
    for (int i = 0; i < 1500; ++i)
        list.removeAt(0);
    expected.remove(0, 1500);
    list.insert("/a");
    expected.prepend("/a");
    QCOMPARE(list.size(), expected.size());
    QCOMPARE(list.lowerBound("/a"), 0);
    // Row 0 is now /a, so row 700 is /p/12199, well past the runs that were emptied.
    QCOMPARE(list.lowerBound(expected.at(700)), 700);
    QCOMPARE(contents(list), expected);
}

PURGELY_CORE_TEST_MAIN(TestSortedPaths)
#include "tst_sortedpaths.moc"
