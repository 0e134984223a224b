/*
 * Exercises the record of past runs, a text file with a heading line and one tab-separated line
 * for each run. format() and parse() are tested on single lines first; then append() and read()
 * work on a real file in a temporary folder that init() renews for every test and data row. The
 * remaining slots cover what append() must leave alone: unreadable lines, links, oversized files
 * and a write that fails halfway. The runs come from runAt(), so an expected line or order can be
 * computed from a minute number.
 */
#include "core/runrecord.h"
#include "support/filetree.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace purgely;
using namespace purgely::test;

namespace {

// An unreadable or absent file gives a marker text instead of an empty array, so a test can tell
// "no file" from "an empty file".
QByteArray contentOf(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
}

// A short write counts as failure, because write() returns the number of bytes it took. The file
// is closed when the function returns, so callers can read it at once.
bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Makes a run whose time follows from the number, so different numbers give different, ordered
// runs. Past 59 the whole hours are added on: runAt(75) starts from 10:15:05 and gains 3600
// seconds, giving 11:15:05. The formatted line stays equally long while the date rolls over, which
// oldestRunsGoFirst relies on.
RunEntry runAt(int minute, RunEntry::Start start = RunEntry::Start::Window)
{
    RunEntry run;
    run.when = QDateTime(QDate(2026, 12, 14), QTime(10, minute % 60, 5), Qt::UTC)
                   .addSecs(3600 * (minute / 60));
    run.start = start;
    run.items = {{2, ItemResult::Outcome::Cleaned, 120, 4096},
                 {3, ItemResult::Outcome::BrowserRunning, 0, 0}};
    return run;
}

} // namespace

class TestRunRecord : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void lineRoundTrip_data();
    void lineRoundTrip();
    void malformedLines_data();
    void malformedLines();
    void appendsAndReadsBack();
    void oldestRunsGoFirst();
    void damagedLinesAreKept();
    void refusesWhatItShouldNotTouch_data();
    void refusesWhatItShouldNotTouch();
    void sizeLimitLeavesTheRecordWhole();
    void defaultFolder_data();
    void defaultFolder();

private:
    // Owns the folder on disk: replacing or destroying the pointer removes it with its contents.
    // m_folder is just a path inside it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
};

// Qt Test calls this before each test function and each data row, so no row sees files of another.
// The record's folder is named but not created, since some tests check when it appears.
void TestRunRecord::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_folder = m_dir->path() + QStringLiteral("/state/Purgely");
}

void TestRunRecord::lineRoundTrip_data()
{
    QTest::addColumn<RunEntry>("run");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("window, two items")
        << runAt(3)
        << QByteArray("2026-12-14T10:03:05Z\twindow\t2=cleaned/120/4096\t3=browser/0/0\n");
    RunEntry every = runAt(0, RunEntry::Start::Timer);
    // The first size is 2^63 - 1, the largest a signed 64-bit number holds; it has to survive both
    // directions without a sign change.
    every.items = {{1, ItemResult::Outcome::Partial, 7, 9223372036854775807},
                   {4, ItemResult::Outcome::Refused, 0, 0},
                   {9, ItemResult::Outcome::Missing, 0, 0},
                   {10, ItemResult::Outcome::Failed, 0, 0}};
    QTest::newRow("every outcome")
        << every
        << QByteArray("2026-12-14T10:00:05Z\ttimer\t1=partial/7/9223372036854775807\t4=refused/0/0"
                      "\t9=missing/0/0\t10=failed/0/0\n");
    RunEntry none = runAt(1, RunEntry::Start::Command);
    // A run without items is still a valid line: time and start, with no tab after them.
    none.items.clear();
    QTest::newRow("no items") << none << QByteArray("2026-12-14T10:01:05Z\tcommand\n");
}

void TestRunRecord::lineRoundTrip()
{
    QFETCH(RunEntry, run);
    QFETCH(QByteArray, line);
    QCOMPARE(RunRecord::format(run), line);
    RunEntry parsed;
    QVERIFY(RunRecord::parse(line, &parsed));
    QCOMPARE(parsed, run);
}

void TestRunRecord::malformedLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("comment") << QByteArray("# Purgely runs 1");
    QTest::newRow("empty") << QByteArray("");
    // The same time without the closing Z is refused, as the record holds UTC.
    QTest::newRow("local time") << QByteArray("2026-12-14T10:03:05\twindow\t2=cleaned/1/1");
    QTest::newRow("no start") << QByteArray("2026-12-14T10:03:05Z");
    QTest::newRow("unknown start") << QByteArray("2026-12-14T10:03:05Z\tcron");
    QTest::newRow("item 0") << QByteArray("2026-12-14T10:03:05Z\twindow\t0=cleaned/1/1");
    // Items 1 and 10 are read back in the round trip, so 0 and 11 are the nearest numbers outside
    // the range.
    QTest::newRow("item 11") << QByteArray("2026-12-14T10:03:05Z\twindow\t11=cleaned/1/1");
    QTest::newRow("unknown outcome") << QByteArray("2026-12-14T10:03:05Z\twindow\t2=gone/1/1");
    QTest::newRow("negative size") << QByteArray("2026-12-14T10:03:05Z\twindow\t2=cleaned/1/-1");
    // One more than the largest signed 64-bit number: it must be refused, not wrapped into a
    // negative size or cut down to the maximum.
    QTest::newRow("size too large")
        << QByteArray("2026-12-14T10:03:05Z\twindow\t2=cleaned/1/9223372036854775808");
    QTest::newRow("missing count") << QByteArray("2026-12-14T10:03:05Z\twindow\t2=cleaned/1");
}

void TestRunRecord::malformedLines()
{
    QFETCH(QByteArray, line);
    RunEntry run;
    QVERIFY(!RunRecord::parse(line, &run));
}

void TestRunRecord::appendsAndReadsBack()
{
    RunRecord record(m_folder);
    Failure failure;
    // A missing record is an empty list without a failure, and reading must not create anything.
    QVERIFY(record.read(&failure).isEmpty()); // none yet, and no folder made for it
    QVERIFY(!failure.failed());
    QVERIFY(!QFileInfo::exists(m_folder));

    QVERIFY(!record.append(runAt(1)).failed());
    QVERIFY(!record.append(runAt(2, RunEntry::Start::Command)).failed());
    QCOMPARE(record.read(&failure),
             (QList<RunEntry>{runAt(1), runAt(2, RunEntry::Start::Command)}));
    QVERIFY(!failure.failed());
    // The folder is the user's alone.
    QCOMPARE(QFileInfo(m_folder).permissions() & 0x0077, QFile::Permissions());
    QVERIFY(contentOf(record.fileName()).startsWith("# Purgely runs 1\n"));
    // The run has two items with sizes 4096 and 0.
    QCOMPARE(runAt(1).freed(), 4096);
}

void TestRunRecord::oldestRunsGoFirst()
{
    // A record filled to its bound, written at once; then three more runs.
    RunRecord record(m_folder);
    QVERIFY(QDir().mkpath(m_folder));
    const qint64 lineSize = RunRecord::format(runAt(0)).size();
    // 17 is the length of the heading with its line break. The rest of the bound is divided by the
    // length of one line and rounded down, so one more line no longer fits.
    const int filled = int((RunRecord::kMaxBytes - 17) / lineSize);
    QByteArray bytes = "# Purgely runs 1\n";
    for (int i = 0; i < filled; ++i)
        bytes += RunRecord::format(runAt(i));
    QVERIFY(writeFile(record.fileName(), bytes));
    for (int i = filled; i < filled + 3; ++i)
        QVERIFY(!record.append(runAt(i)).failed());
    const QList<RunEntry> kept = record.read();
    // Each append pushes out one old run: the number stays the same, runs 0 to 2 are gone, and the
    // last one is filled + 2.
    QCOMPARE(kept.size(), filled);
    QCOMPARE(kept.first(), runAt(3));
    QCOMPARE(kept.last(), runAt(filled + 2));
    QVERIFY(QFileInfo(record.fileName()).size() <= RunRecord::kMaxBytes);
}

void TestRunRecord::damagedLinesAreKept()
{
    RunRecord record(m_folder);
    QVERIFY(QDir().mkpath(m_folder));
    // Both extra lines fail to parse, the first because of its unknown start word and the second
    // as a whole. read() passes over them.
    const QByteArray before = "# Purgely runs 1\n" + RunRecord::format(runAt(1)) +
                              "2027-01-01T00:00:00Z\tschedule\t2=cleaned/1/1\n" + "garbage\n";
    QVERIFY(writeFile(record.fileName(), before));
    QCOMPARE(record.read(), QList<RunEntry>{runAt(1)});
    QVERIFY(!record.append(runAt(2)).failed());
    // What this version cannot read, a later one may: nothing is lost.
    QCOMPARE(contentOf(record.fileName()), before + RunRecord::format(runAt(2)));
}

void TestRunRecord::refusesWhatItShouldNotTouch_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("folder a link") << "folder link"
                                   << "is a link";
    QTest::newRow("record a link") << "file link"
                                   << "is a link";
    QTest::newRow("record huge") << "huge"
                                 << "larger than";
    QTest::newRow("folder a file") << "folder file"
                                   << "not a folder";
}

void TestRunRecord::refusesWhatItShouldNotTouch()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    RunRecord record(m_folder);
    const QString elsewhere = m_dir->path() + QStringLiteral("/elsewhere");
    QVERIFY(QDir().mkpath(elsewhere));
    // Creates just the parent folder, because the branches below put a link, a file or a real
    // folder at m_folder itself.
    QVERIFY(QDir().mkpath(QFileInfo(m_folder).path()));
    QString watched; // must be byte-equal afterwards
    QByteArray before;
    if (kind == QStringLiteral("folder link")) {
        QVERIFY(QFile::link(elsewhere, m_folder));
        watched = elsewhere + QStringLiteral("/runs");
        // Nothing is written through the linked folder: the file must still be absent, which
        // contentOf() reports with this text.
        before = "<absent>";
    } else if (kind == QStringLiteral("folder file")) {
        QVERIFY(writeFile(m_folder, "x"));
        watched = m_folder;
        before = "x";
    } else {
        QVERIFY(QDir().mkpath(m_folder));
        watched = kind == QStringLiteral("huge") ? record.fileName()
                                                 : elsewhere + QStringLiteral("/target");
        before = kind == QStringLiteral("huge")
                     ? "# Purgely runs 1\n" +
                           RunRecord::format(runAt(1)).repeated(int(5 * RunRecord::kMaxBytes / 60))
                     : QByteArray("someone else's\n");
        QVERIFY(writeFile(watched, before));
        if (kind == QStringLiteral("file link"))
            QVERIFY(QFile::link(watched, record.fileName()));
    }
    const Failure failure = record.append(runAt(2));
    QVERIFY2(failure.reason().contains(reason), qPrintable(failure.reason()));
    Failure readFailure;
    record.read(&readFailure);
    // Where a file stands in place of the folder, read() may report a failure or not; in the other
    // cases it has to.
    QVERIFY(readFailure.failed() || kind == QStringLiteral("folder file"));
    QCOMPARE(contentOf(watched), before);
}

void TestRunRecord::sizeLimitLeavesTheRecordWhole()
{
    RunRecord record(m_folder);
    QVERIFY(!record.append(runAt(1)).failed());
    const QByteArray before = contentOf(record.fileName());
    rlimit limit = {};
    QVERIFY(::getrlimit(RLIMIT_FSIZE, &limit) == 0);
    const rlimit unlimited = limit;
    // Going past the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it lets the write fail with an error that append() can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // The record holds 17 + 61 = 78 bytes, so the limit is 86. The new line needs 61 more and
    // cannot be written whole.
    limit.rlim_cur = rlim_t(before.size() + 8);
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &limit) == 0);
    const Failure failure = record.append(runAt(2));
    // The limit covers the whole process, so it is lifted before any check can leave the slot and
    // before other files are written.
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &unlimited) == 0);
    QVERIFY(failure.failed());
    QCOMPARE(contentOf(record.fileName()), before);
    QCOMPARE(record.read(), QList<RunEntry>{runAt(1)});
}

void TestRunRecord::defaultFolder_data()
{
    QTest::addColumn<QByteArray>("stateHome");
    QTest::addColumn<QString>("folder");
    QTest::newRow("set") << QByteArray("/srv/state") << "/srv/state/Purgely";
    QTest::newRow("unset") << QByteArray() << QDir::homePath() + "/.local/state/Purgely";
    // Relative: not an XDG folder, so the default.
    QTest::newRow("relative") << QByteArray("state") << QDir::homePath() + "/.local/state/Purgely";
}

void TestRunRecord::defaultFolder()
{
    QFETCH(QByteArray, stateHome);
    QFETCH(QString, folder);
    const QByteArray old = qgetenv("XDG_STATE_HOME");
    // A null array stands for "not set" in the table, which differs from a variable set to a
    // value.
    if (stateHome.isNull())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", stateHome);
    const QString found = RunRecord::defaultFolder();
    qputenv("XDG_STATE_HOME", old);
    QCOMPARE(found, folder);
}

PURGELY_CORE_TEST_MAIN(TestRunRecord)
#include "tst_runrecord.moc"
