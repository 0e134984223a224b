#include "core/failure.h"
#include "core/fs/boundedfile.h"
#include "support/testmain.h"

#include <QTemporaryDir>
#include <QTranslator>

#include <cerrno>

using namespace purgely;

namespace {

// A translation of every text into a marked copy of it, so that a test sees
// which texts went through tr().
class MarkingTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *, const char *source, const char *, int) const override
    {
        return QStringLiteral("[translated] ") + QString::fromUtf8(source);
    }
};

} // namespace

class TestFailure : public QObject
{
    Q_OBJECT

private slots:
    void isNeverSilent();
    void systemReasons_data();
    void systemReasons();
    void reasonsFollowTheTranslation();
};

void TestFailure::isNeverSilent()
{
    QVERIFY(!Failure().failed());
    QCOMPARE(Failure().reason(), QString());

    const Failure given(QStringLiteral("the disk is full"));
    QVERIFY(given.failed());
    QCOMPARE(given.reason(), QStringLiteral("the disk is full"));

    // An errorString() that says nothing still makes a failure, with words.
    const Failure unsaid{QString()};
    QVERIFY(unsaid.failed());
    QVERIFY(!unsaid.reason().isEmpty());
    // Nor does one that is empty without being null, as text cut to nothing.
    QString cut = QStringLiteral("cut");
    cut.truncate(0);
    QVERIFY(cut.isEmpty() && !cut.isNull());
    const Failure emptied{cut};
    QVERIFY(emptied.failed());
    QCOMPARE(emptied.reason(), unsaid.reason());
}

void TestFailure::systemReasons_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("english"); // empty for a reason the program does not know
    QTest::newRow("missing") << ENOENT << QStringLiteral("No such file or directory");
    QTest::newRow("no permission") << EACCES << QStringLiteral("Permission denied");
    QTest::newRow("not a folder") << ENOTDIR << QStringLiteral("Not a directory");
    QTest::newRow("a link") << ELOOP << QStringLiteral("Too many levels of symbolic links");
    QTest::newRow("bad descriptor") << EBADF << QStringLiteral("Bad file descriptor");
    QTest::newRow("invalid") << EINVAL << QStringLiteral("Invalid argument");
    QTest::newRow("read-only") << EROFS << QStringLiteral("Read-only file system");
    QTest::newRow("none of ours") << EDOM << QString();
}

// Without a translation a reason reads as the system words it, so that the
// texts users see are those they saw before; with one, the reasons the
// program knows are translated and any other stays in the system's words.
void TestFailure::systemReasons()
{
    QFETCH(int, code);
    QFETCH(QString, english);

    const QString systemText = qt_error_string(code);
    QCOMPARE(Failure::fromSystem(code).reason(), systemText);

    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    const QString translated = Failure::fromSystem(code).reason();
    QCoreApplication::removeTranslator(&translator);

    if (!english.isEmpty())
        QCOMPARE(translated, QStringLiteral("[translated] ") + english);
    else
        QCOMPARE(translated, systemText);
}

void TestFailure::reasonsFollowTheTranslation()
{
    const QTemporaryDir folder;
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    const BoundedRead read = readBoundedFile(folder.path());
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(read.failure.reason(), QStringLiteral("[translated] it is a folder, not a file"));
}

PURGELY_CORE_TEST_MAIN(TestFailure)
#include "tst_failure.moc"
