/*
 * Runs tables of byte paths through four functions: one that makes a path printable, two that join
 * and split paths, and one that orders them. Qt Test pairs each test with the slot of the same
 * name ending in _data, which fills the columns that the test then fetches once per row. The rows
 * hold raw bytes, since a file name need not be valid UTF-8. The functions are called with their
 * namespace because the slots of the same names would hide them.
 */
#include "core/fs/nativepath.h"
#include "support/testmain.h"

using namespace purgely;

class TestNativePath : public QObject
{
    Q_OBJECT

private slots:
    void displayPath_data();
    void displayPath();
    void childPath_data();
    void childPath();
    void parentPath_data();
    void parentPath();
    void compareNames_data();
    void compareNames();
};

void TestNativePath::displayPath_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain") << QByteArray("/tmp/a.tmp") << "/tmp/a.tmp";
    QTest::newRow("valid UTF-8") << QByteArray("/tmp/caf\xC3\xA9.tmp") << "/tmp/café.tmp";
    QTest::newRow("four-byte character") << QByteArray("/x/\xF0\x9F\x98\x80.old") << "/x/😀.old";
    // A whole character as the last bytes of the path is no cut-off one.
    QTest::newRow("character at the very end") << QByteArray("/tmp/caf\xC3\xA9") << "/tmp/café";
    QTest::newRow("four-byte character at the end") << QByteArray("/x/\xF0\x9F\x98\x80") << "/x/😀";
    // Latin-1 é: not UTF-8; shown by its byte, not as a replacement
    // character that would look like any other bad byte.
    QTest::newRow("stray byte") << QByteArray("/tmp/caf\xE9.tmp") << "/tmp/caf\\xE9.tmp";
    // The byte C3 announces a two-byte character, but the path ends before the second byte comes.
    QTest::newRow("cut-off sequence at the end") << QByteArray("a\xC3") << "a\\xC3";
    // C0 AF is a two-byte spelling of the slash, which UTF-8 allows only as the single byte 2F.
    // The literal is split because a hex escape takes in every hex digit after it, and the b would
    // become part of it.
    QTest::newRow("overlong slash") << QByteArray("a\xC0\xAF"
                                                  "b")
                                    << "a\\xC0\\xAFb";
    // These three bytes would decode to U+D800, half of a surrogate pair, which UTF-8 rules out.
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << "\\xED\\xA0\\x80";
    // The line break is valid UTF-8 and is escaped all the same, so that the shown path stays on
    // one line.
    QTest::newRow("line break in a name") << QByteArray("a\nb.tmp") << "a\\x0Ab.tmp";
}

void TestNativePath::displayPath()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    QCOMPARE(purgely::displayPath(bytes), shown);
}

void TestNativePath::childPath_data()
{
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QByteArray>("child");

    // A separator is added unless the folder already ends with one.
    QTest::newRow("root") << QByteArray("/") << QByteArray("/x.tmp");
    QTest::newRow("below the root") << QByteArray("/ab") << QByteArray("/ab/x.tmp");
    QTest::newRow("deeper") << QByteArray("/ab/cd") << QByteArray("/ab/cd/x.tmp");
    QTest::newRow("folder given with a separator") << QByteArray("/ab/") << QByteArray("/ab/x.tmp");
}

void TestNativePath::childPath()
{
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, child);
    QCOMPARE(purgely::childPath(folder, "x.tmp"), child);
}

void TestNativePath::parentPath_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("parent");

    QTest::newRow("root has none") << QByteArray("/") << QByteArray();
    QTest::newRow("top folder") << QByteArray("/ab") << QByteArray("/");
    QTest::newRow("deeper") << QByteArray("/ab/cd") << QByteArray("/ab");
    // The last separator does not count as a level: the answer is not "/ab/cd".
    QTest::newRow("trailing separator") << QByteArray("/ab/cd/") << QByteArray("/ab");
}

void TestNativePath::parentPath()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, parent);
    QCOMPARE(purgely::parentPath(path), parent);
}

void TestNativePath::compareNames_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<int>("order");

    QTest::newRow("letters without regard to case")
        << QByteArray("B.tmp") << QByteArray("a.tmp") << 1;
    // Only a tie without regard to case is settled by the bytes: A is 0x41, a is 0x61.
    QTest::newRow("same letters: capitals first")
        << QByteArray("A.tmp") << QByteArray("a.tmp") << -1;
    QTest::newRow("identical") << QByteArray("/x/a.tmp") << QByteArray("/x/a.tmp") << 0;
    QTest::newRow("prefix first") << QByteArray("/x/a") << QByteArray("/x/a.tmp") << -1;
    // Past the eight-byte words skipped as identical.
    QTest::newRow("long common prefix")
        << QByteArray("/home/someone/folder/Zeta") << QByteArray("/home/someone/folder/alpha") << 1;
    // S and s differ as bytes but not as letters, so the comparison has to go on to b against a.
    // Stopping at the S would give -1.
    QTest::newRow("difference inside a skipped word")
        << QByteArray("/home/Someone/b") << QByteArray("/home/someone/a") << 1;
}

void TestNativePath::compareNames()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(int, order);
    QCOMPARE(purgely::compareNames(a, b) < 0 ? -1 : purgely::compareNames(a, b) > 0 ? 1 : 0, order);
    // With the arguments swapped the sign must turn round, which a sort relies on.
    QCOMPARE(purgely::compareNames(b, a) < 0   ? -1
             : purgely::compareNames(b, a) > 0 ? 1
                                               : 0,
             -order);
}

PURGELY_CORE_TEST_MAIN(TestNativePath)
#include "tst_nativepath.moc"
