/*
 * Checks that a FileList shows the files of a folder that match a semicolon-separated pattern
 * list, using real files in a temporary folder. A test makes its files, gives the list a
 * FolderCache and patterns, then sets the folder either by path or as a listing already read from
 * that cache. Names are compared as raw bytes through entry(), and the last test also reads the
 * text that the model gives for the screen.
 */
#include "support/filetree.h"
#include "support/testmain.h"
#include "widgets/filelist.h"

#include <QTemporaryDir>

using namespace purgely;
using namespace purgely::test;

namespace {

QList<QByteArray> entries(const FileList &list)
{
    QList<QByteArray> all;
    for (int i = 0; i < list.count(); ++i)
        all.append(list.entry(i));
    return all;
}

} // namespace

class TestFileList : public QObject
{
    Q_OBJECT

private slots:
    void listsMatchingFiles_data();
    void listsMatchingFiles();
    void takesAReadFromTheCache();
    void showsReadableNames();
};

void TestFileList::listsMatchingFiles_data()
{
    QTest::addColumn<QString>("patterns");
    QTest::addColumn<QList<QByteArray>>("expected");

    const QString standard = QStringLiteral("*.old;*.tmp;*.bak;mscreate.dir;*.---");
    // Hidden files and folders are never listed; the order ignores case.
    QTest::newRow("default criteria")
        << standard << QList<QByteArray>{"a.tmp", "B.OLD", "MSCREATE.DIR", "z.---"};
    // The lower-case pattern has to find the upper-case B.OLD, so matching ignores case too.
    QTest::newRow("one pattern") << "*.old" << QList<QByteArray>{"B.OLD"};
    QTest::newRow("empty criteria find nothing") << "" << QList<QByteArray>{};
}

void TestFileList::listsMatchingFiles()
{
    QFETCH(QString, patterns);
    QFETCH(QList<QByteArray>, expected);
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    // The trailing slash makes folder.tmp a folder: its name matches *.tmp, so it would show up in
    // the result if folders were not left out.
    QVERIFY(makeTree(root, {"z.---", "B.OLD", "a.tmp", "MSCREATE.DIR", "keep.txt", ".hidden.tmp",
                            "folder.tmp/"}));
    FolderCache cache;
    FileList list(cache);
    list.setPatterns(patterns);
    QVERIFY(list.setFolder(root));
    QCOMPARE(list.folder(), root);
    QCOMPARE(entries(list), expected);
}

void TestFileList::takesAReadFromTheCache()
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    QVERIFY(makeTree(root, {"a.tmp"}));
    FolderCache cache;
    // Read before the list exists, so the count of 1 below proves that setFolder() did not read
    // the folder again.
    const auto listing = cache.listing(root);
    FileList list(cache);
    list.setPatterns(QStringLiteral("*.tmp"));
    list.setFolder(listing);
    QCOMPARE(entries(list), QList<QByteArray>{"a.tmp"});
    QCOMPARE(cache.reads(), 1); // the one read serves both
    // New criteria apply to the folder already shown.
    list.setPatterns(QStringLiteral("*.old"));
    QCOMPARE(list.count(), 0);
    Failure failure;
    QVERIFY(!list.setFolder(root + "/gone", &failure));
    QCOMPARE(list.folder(), root);
}

void TestFileList::showsReadableNames()
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    // The lone byte E9 is not valid UTF-8, so the name cannot be shown as it is and appears as the
    // four characters \xE9.
    QVERIFY(makeTree(root, {"caf\xE9.tmp", "b.tmp"}));
    FolderCache cache;
    FileList list(cache);
    list.setPatterns(QStringLiteral("*.tmp"));
    QVERIFY(list.setFolder(root));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QStringList shown;
    for (int row = 0; row < list.model()->rowCount(); ++row)
        shown.append(list.model()->index(row, 0).data().toString());
    QCOMPARE(shown, (QStringList{QStringLiteral("b.tmp"), QStringLiteral("caf\\xE9.tmp")}));
    QCOMPARE(list.entry(1), QByteArray("caf\xE9.tmp")); // the name itself stays exact
}

PURGELY_TEST_MAIN(TestFileList)
#include "tst_filelist.moc"
