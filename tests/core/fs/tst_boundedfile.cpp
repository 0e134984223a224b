#include "core/fs/boundedfile.h"
#include "support/fileevents.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace purgely;

namespace {

constexpr qint64 kSmallBound = 100;

// Ten lines of ten bytes each, the last one complete.
QByteArray tenLines()
{
    QByteArray text;
    for (int i = 0; i < 10; ++i)
        text += "echo " + QByteArray::number(1000 + i) + '\n';
    return text;
}

} // namespace

class TestBoundedFile : public QObject
{
    Q_OBJECT

private slots:
    void readsOnlyRegularFilesUpToTheBound_data();
    void readsOnlyRegularFilesUpToTheBound();
    void keepsAtMostTheRealBound();
    void neverOpensWhatIsNoRegularFile_data();
    void neverOpensWhatIsNoRegularFile();

private:
    // Makes what a row names at path; false when it cannot be made.
    bool make(const QString &kind, const QString &path, const QByteArray &content);

    QTemporaryDir m_folder;
};

bool TestBoundedFile::make(const QString &kind, const QString &path, const QByteArray &content)
{
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("file")) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
    }
    if (kind == QLatin1String("link to file"))
        return make(QStringLiteral("file"), path + QStringLiteral(".target"), content) &&
               QFile::link(path + QStringLiteral(".target"), path);
    if (kind == QLatin1String("fifo"))
        return ::mkfifo(name.constData(), 0600) == 0;
    if (kind == QLatin1String("link to /dev/zero"))
        return QFile::link(QStringLiteral("/dev/zero"), path);
    if (kind == QLatin1String("folder"))
        return QDir().mkdir(path);
    return kind == QLatin1String("missing");
}

void TestBoundedFile::readsOnlyRegularFilesUpToTheBound_data()
{
    // clang-format off
    QTest::addColumn<QString>("kind");      // what is at the path
    QTest::addColumn<QString>("path");      // empty: a fresh name in the folder
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<QString>("error");     // a part of the reason, or empty

    const QByteArray lines = tenLines();
    QTest::newRow("regular file") << "file" << "" << QByteArray("echo hi\r\n") << QByteArray("echo hi\r\n") << false << "";
    QTest::newRow("empty file") << "file" << "" << QByteArray() << QByteArray() << false << "";
    QTest::newRow("exactly the bound") << "file" << "" << lines << lines << false << "";
    QTest::newRow("link to a regular file") << "link to file" << "" << lines << lines << false << "";
    // Cut after the last whole line within the bound, not inside one.
    QTest::newRow("larger than the bound")
        << "file" << "" << lines + "echo more\n" << lines << true << "";
    QTest::newRow("larger, line cut in the middle")
        << "file" << "" << "x" + lines << "x" + lines.left(90) << true << "";
    // One long line: the bound falls inside "é", which is dropped whole.
    const QByteArray longLine = QByteArray(99, 'a') + "\xc3\xa9" + "bbb";
    QTest::newRow("larger, no line end, character split")
        << "file" << "" << longLine << QByteArray(99, 'a') << true << "";
    // A pipe with no writer would hold open() for ever.
    QTest::newRow("fifo") << "fifo" << "" << QByteArray() << QByteArray() << false << "pipe";
    // A device never ends: reading it whole runs out of memory.
    QTest::newRow("/dev/zero") << "existing" << "/dev/zero" << QByteArray() << QByteArray() << false << "device";
    QTest::newRow("link to /dev/zero") << "link to /dev/zero" << "" << QByteArray() << QByteArray() << false << "device";
    QTest::newRow("folder") << "folder" << "" << QByteArray() << QByteArray() << false << "folder";
    QTest::newRow("missing") << "missing" << "" << QByteArray() << QByteArray() << false << "No such file";
    // clang-format on
}

void TestBoundedFile::readsOnlyRegularFilesUpToTheBound()
{
    QFETCH(QString, kind);
    QFETCH(QString, path);
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, expected);
    QFETCH(bool, cut);
    QFETCH(QString, error);
    QVERIFY(m_folder.isValid());
    if (path.isEmpty()) {
        path = m_folder.filePath(QString::fromLatin1(QTest::currentDataTag()).replace('/', '_'));
        QVERIFY2(make(kind, path, content), qPrintable(path));
    }

    const BoundedRead read = readBoundedFile(path, kSmallBound);

    if (error.isEmpty()) {
        QVERIFY2(read.ok(), qPrintable(read.failure.reason()));
    } else {
        QVERIFY(!read.ok());
        QVERIFY2(read.failure.reason().contains(error), qPrintable(read.failure.reason()));
    }
    QCOMPARE(read.bytes, expected);
    QCOMPARE(read.cut, cut);
    QVERIFY(read.bytes.size() <= kSmallBound);
}

void TestBoundedFile::keepsAtMostTheRealBound()
{
    // Three megabytes of text lines: the box shows the first megabyte's whole
    // lines and says the rest was left out.
    const QString path = m_folder.filePath(QStringLiteral("large.bat"));
    QByteArray line = QByteArray(63, 'r') + '\n';
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 3 * 1024 * 1024 / 64; ++i)
        QVERIFY(file.write(line) == line.size());
    file.close();

    const BoundedRead read = readBoundedFile(path);

    QVERIFY(read.ok());
    QVERIFY(read.cut);
    QCOMPARE(read.bytes.size(), kShownFileBound);
    QVERIFY(read.bytes.endsWith('\n'));
}

void TestBoundedFile::neverOpensWhatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("link");
    QTest::addColumn<QString>("error");
    // Refusing after opening is too late: opening a device can act (a tape
    // rewinds, a terminal becomes ours), and a pipe can be waited on.
    QTest::newRow("pipe") << "pipe" << false << "pipe";
    QTest::newRow("link to a pipe") << "pipe" << true << "pipe";
    QTest::newRow("device") << "device" << false << "device";
    QTest::newRow("link to a device") << "device" << true << "device";
}

void TestBoundedFile::neverOpensWhatIsNoRegularFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, link);
    QFETCH(QString, error);
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
    const QString node = m_folder.filePath(tag + QStringLiteral(".node"));
    const QByteArray nodeName = QFile::encodeName(node);
    if (kind == QLatin1String("pipe")) {
        QCOMPARE(::mkfifo(nodeName.constData(), 0600), 0);
    } else if (::mknod(nodeName.constData(), S_IFCHR | 0600, makedev(1, 5)) != 0) {
        // The zero device, made in the test's own folder.
        QSKIP("device nodes cannot be made here (not root, or no CAP_MKNOD)");
    }
    const QString path = link ? m_folder.filePath(tag) : node;
    if (link)
        QVERIFY(QFile::link(node, path));
    purgely::test::FileEvents opens(node, IN_OPEN);
    QVERIFY(opens.isWatching());

    const BoundedRead read = readBoundedFile(path, kSmallBound);

    QVERIFY2(read.failure.reason().contains(error), qPrintable(read.failure.reason()));
    QCOMPARE(read.bytes, QByteArray());
    QCOMPARE(opens.count(), 0);
}

PURGELY_CORE_TEST_MAIN(TestBoundedFile)
#include "tst_boundedfile.moc"
