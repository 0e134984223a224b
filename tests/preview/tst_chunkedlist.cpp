#include "preview/chunkedlist.h"
#include "support/testmain.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

using namespace purgely;

namespace {

// A key to sort by and the order it came in, to tell equal keys apart.
struct Item
{
    int key = 0;
    int arrival = 0;
    bool operator==(const Item &) const = default;
};

bool keyLess(const Item &a, const Item &b)
{
    return a.key < b.key;
}

// Chunks of four: a few items already make several chunks.
using SmallList = ChunkedList<Item, 4>;

std::vector<Item> items(const QList<int> &keys, int firstArrival)
{
    std::vector<Item> made;
    for (const int key : keys)
        made.push_back({key, firstArrival++});
    return made;
}

std::vector<Item> contents(const SmallList &list)
{
    std::vector<Item> read;
    for (std::size_t place = 0; place < list.size(); ++place)
        read.push_back(list[place]);
    return read;
}

QString described(const std::vector<Item> &list)
{
    QStringList parts;
    for (const Item &item : list)
        parts.append(QStringLiteral("%1.%2").arg(item.key).arg(item.arrival));
    return parts.join(QLatin1Char(' '));
}

// Merges a sorted batch in as the model does, and checks the list against
// one sorted list made by std::merge (which keeps the old of equal keys
// first) and the places given back against where the new items are.
void mergeAndCheck(SmallList &list, std::vector<Item> &expected, std::vector<Item> batch)
{
    std::vector<Item> merged;
    std::merge(expected.begin(), expected.end(), batch.begin(), batch.end(),
               std::back_inserter(merged), keyLess);
    expected = merged;
    const std::size_t first = list.size();
    list.append(batch);
    const std::vector<std::size_t> landed = list.mergeTail(first, keyLess);

    QCOMPARE(list.size(), expected.size());
    QCOMPARE(described(contents(list)), described(expected));
    QCOMPARE(landed.size(), batch.size());
    for (std::size_t i = 0; i < batch.size(); ++i)
        QVERIFY2(list[landed[i]] == batch[i], qPrintable(QString::number(i)));
    // Read from the back too, and by jumps: not only the next chunk.
    for (std::size_t place = list.size(); place-- > 0;)
        QVERIFY(list[place] == expected[place]);
    for (std::size_t place = 0; place < list.size(); place += 7)
        QVERIFY(list[place] == expected[place]);
}

} // namespace

class TestChunkedList : public QObject
{
    Q_OBJECT

private slots:
    void mergesAsOneSortedList_data();
    void mergesAsOneSortedList();
    void staysInOrderOverManyBatches();
    void appendsAndReadsInPlace();
    void takesFromTheFront();
};

void TestChunkedList::mergesAsOneSortedList_data()
{
    QTest::addColumn<QList<int>>("old");
    QTest::addColumn<QList<int>>("added");

    QTest::newRow("into an empty list") << QList<int>{} << QList<int>{3, 4, 5};
    QTest::newRow("all before the first") << QList<int>{5, 6, 7, 8, 9, 10} << QList<int>{1, 2};
    QTest::newRow("all after the last") << QList<int>{1, 2, 3, 4, 5} << QList<int>{7, 8, 9};
    QTest::newRow("before the first and after the last")
        << QList<int>{10, 20, 30, 40, 50} << QList<int>{0, 60};
    QTest::newRow("between every two")
        << QList<int>{0, 2, 4, 6, 8, 10, 12, 14, 16, 18} << QList<int>{1, 3, 5, 7, 9, 11, 13, 15};
    // A chunk's first item is where the one before ends.
    QTest::newRow("on the chunks' edges")
        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11} << QList<int>{3, 4, 7, 8, 11};
    QTest::newRow("equal keys go after the old ones")
        << QList<int>{1, 1, 2, 2, 3, 3, 3, 3, 3} << QList<int>{1, 3, 3, 4};
    QTest::newRow("many into one place")
        << QList<int>{0, 100} << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
}

void TestChunkedList::mergesAsOneSortedList()
{
    QFETCH(QList<int>, old);
    QFETCH(QList<int>, added);

    SmallList list;
    std::vector<Item> expected = items(old, 0);
    list.append(expected);
    mergeAndCheck(list, expected, items(added, 1000));
}

// Batches of every size, landing anywhere, one after another: each merge
// works on the chunks the ones before left.
void TestChunkedList::staysInOrderOverManyBatches()
{
    QRandomGenerator random(32);
    SmallList list;
    std::vector<Item> expected;
    int arrival = 0;
    for (int round = 0; round < 60; ++round) {
        QList<int> keys;
        const int count = random.bounded(round % 10 == 0 ? 40 : 9);
        for (int i = 0; i < count; ++i)
            keys.append(random.bounded(200));
        std::sort(keys.begin(), keys.end());
        mergeAndCheck(list, expected, items(keys, arrival));
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(QStringLiteral("in round %1").arg(round)));
        arrival += count;
    }
    list.clear();
    QVERIFY(list.empty());
}

void TestChunkedList::appendsAndReadsInPlace()
{
    SmallList list;
    list.append(items({1, 2, 3}, 0));
    list.append(items({4, 5, 6, 7, 8, 9}, 3));
    QCOMPARE(described(contents(list)), QStringLiteral("1.0 2.1 3.2 4.3 5.4 6.5 7.6 8.7 9.8"));
    list[4].key = 50;
    QCOMPARE(list.at(4).key, 50);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.at(9));
}

void TestChunkedList::takesFromTheFront()
{
    SmallList waiting;
    SmallList spares;
    waiting.append(items({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0));
    QCOMPARE(described(waiting.takeFront(5, spares)), QStringLiteral("1.0 2.1 3.2 4.3 5.4"));
    QCOMPARE(described(contents(waiting)), QStringLiteral("6.5 7.6 8.7 9.8 10.9"));
    QCOMPARE(described(waiting.takeFront(3, spares)), QStringLiteral("6.5 7.6 8.7"));
    // The chunks given on hold the next items as any others.
    spares.append(items({20, 21, 22, 23, 24, 25}, 20));
    QCOMPARE(described(contents(spares)), QStringLiteral("20.20 21.21 22.22 23.23 24.24 25.25"));
    QCOMPARE(described(waiting.takeFront(100, spares)), QStringLiteral("9.8 10.9"));
    QVERIFY(waiting.empty());
    QVERIFY(waiting.takeFront(1, spares).empty());
}

PURGELY_CORE_TEST_MAIN(TestChunkedList)
#include "tst_chunkedlist.moc"
