/*
 * Puts each case of a table to two readers of the keep list and wants the same fate from both. The
 * data slot decodes the table's fields into the bytes of a list and a path; the test slot writes
 * that list to a file, lets each reader load it, and turns their yes-or-no answers into "below",
 * "kept" or "removed". The temporary folder serves twice, as the root given to the decoder and as
 * the place of the list file.
 */
#include "core/keeplist.h"
#include "support/casetable.h"
#include "support/testmain.h"

#include <QFile>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include "core/fs/sweep.h"
#endif

using namespace purgely;

// The keep list's table of cases (tests/resources/keeplist-table.txt), which
// the scripts' test reads as well, against the program's reader and, where
// it is built, the helper's that the scripts hand the list to.

namespace {

// The folders above a path, nearest first, up to the root.
QList<QByteArray> foldersAbove(QByteArray path)
{
    QList<QByteArray> folders;
    // For "/a/b/c" this gives "/a/b" and then "/a". The loop stops at a slash in position 0, so
    // "/" itself is not added, and "/a" gives an empty list.
    for (qsizetype slash = path.lastIndexOf('/'); slash > 0; slash = path.lastIndexOf('/')) {
        path.truncate(slash);
        folders.append(path);
    }
    return folders;
}

} // namespace

class TestKeepListTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void bothReadersFollowTheTable_data();
    void bothReadersFollowTheTable();

private:
    QTemporaryDir m_folder;
};

void TestKeepListTable::initTestCase()
{
    // Without a folder its path would be empty, and the root used for decoding would become
    // "/case". A failure here keeps the other slots from running.
    QVERIFY(m_folder.isValid());
}

void TestKeepListTable::bothReadersFollowTheTable_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("fate");

    QString error;
    const QList<QList<QByteArray>> rows = test::readCaseTable(
        QStringLiteral(PURGELY_SOURCE_DIR "/tests/resources/keeplist-table.txt"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QByteArray root = QFile::encodeName(m_folder.path() + QStringLiteral("/case"));
    int cases = 0;
    for (const QList<QByteArray> &fields : rows) {
        const QByteArray line = fields.join('\t');
        // Checked before any field is used, since fields[3] needs four of them. The joined line is
        // there only to show which row is malformed.
        QVERIFY2(fields.size() == 4, line.constData());
        QVERIFY2(QList<QByteArray>({"kept", "below", "removed"}).contains(fields[3]),
                 line.constData());
        QTest::newRow(fields[0].constData())
            << test::decodeCaseField(fields[1], root) << test::decodeCaseField(fields[2], root)
            << QString::fromLatin1(fields[3]);
        ++cases;
    }
    // A table that reads without an error but has lost its rows would otherwise pass with little
    // or nothing tested.
    QVERIFY(cases >= 20);
}

void TestKeepListTable::bothReadersFollowTheTable()
{
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, path);
    QFETCH(QString, fate);

    const QString fileName = m_folder.filePath(QStringLiteral("Purgely.keep"));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(list), list.size());
    // Closing writes out what QFile still buffers. Both readers open the file by name and could
    // otherwise find it empty or cut short.
    file.close();
    const QList<QByteArray> above = foldersAbove(path);

    const KeepList program(fileName);
    // Folders are asked before the path, so "below" wins: with "/a" and "/a/b" both listed, "/a/b"
    // counts as below, not as kept.
    const bool folderAboveKept = std::any_of(
        above.begin(), above.end(), [&](const QByteArray &f) { return program.contains(f); });
    const QString programFate = folderAboveKept          ? QStringLiteral("below")
                                : program.contains(path) ? QStringLiteral("kept")
                                                         : QStringLiteral("removed");
    QCOMPARE(programFate, fate);

#ifdef Q_OS_UNIX
    sweep::KeepList helper;
    QVERIFY(helper.read(fileName.toStdString()));
    // The helper is asked about the nearest folder only, because keepsOrAbove() has to look
    // further up by itself, where contains() was asked folder by folder. A path directly under the
    // root has no such folder, and the first question is skipped.
    const std::string parent = above.isEmpty() ? std::string() : above.first().toStdString();
    const QString helperFate =
        !parent.empty() && helper.keepsOrAbove(parent) ? QStringLiteral("below")
        : helper.keepsOrAbove(path.toStdString())      ? QStringLiteral("kept")
                                                       : QStringLiteral("removed");
    QCOMPARE(helperFate, fate);
#endif
}

PURGELY_CORE_TEST_MAIN(TestKeepListTable)
#include "tst_keeplisttable.moc"
