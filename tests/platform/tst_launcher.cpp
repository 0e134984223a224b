/*
 * Checks which file a program name resolves to and how batch files get started, with real files in
 * temporary folders. The resolve test lays out files with layOut and points the current folder and
 * PATH at them. The follower test writes small shell scripts that leave text files behind, because
 * started processes can be observed only through what they write. The current folder and PATH
 * belong to the whole process, so a test that changes them puts them back.
 */
#include "platform/launcher.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

using namespace purgely;

namespace {

// Files a row lays out, each "folder/name:kind" with folder "cur" (the
// current folder) or "path" (the one folder on PATH), kind "exec", "plain",
// "dir" or "unreadable".
void layOut(const QDir &root, const QStringList &files)
{
    for (const QString &entry : files) {
        // The entry is split at its first colon: "cur/sub/tool:exec" gives the path cur/sub/tool
        // under the root and the kind "exec".
        const QString path = root.filePath(entry.section(QLatin1Char(':'), 0, 0));
        const QString kind = entry.section(QLatin1Char(':'), 1);
        // Makes the parent folders first, since opening a file for writing does not create them.
        QVERIFY(root.mkpath(QFileInfo(path).path()));
        if (kind == QLatin1String("dir")) {
            QVERIFY(root.mkpath(path));
            continue;
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("echo stub\n");
        file.close();
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (kind == QLatin1String("exec"))
            permissions |= QFile::ExeOwner;
        // Replaces the permissions instead of adding to them, so that only the write bit is left.
        // "plain" keeps read and write.
        if (kind == QLatin1String("unreadable"))
            permissions = QFile::WriteOwner;
        QVERIFY(file.setPermissions(permissions));
    }
}

} // namespace

class TestLauncher : public QObject
{
    Q_OBJECT

private slots:
    void resolveFindsTheRightFile_data();
    void resolveFindsTheRightFile();
    void missingBatchFileIsReportedNotRun();
    void runGoesToTheFollower_data();
    void runGoesToTheFollower();
};

void TestLauncher::resolveFindsTheRightFile_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // relative to the root; empty: nothing

    // Both files could run, so only the order of the search decides.
    QTest::newRow("current folder before PATH")
        << QStringList{"cur/tool:exec", "path/tool:exec"} << "tool"
        << "cur/tool";
    QTest::newRow("only on PATH") << QStringList{"path/tool:exec"} << "tool"
                                  << "path/tool";
    // A program without its execute bit cannot run; the one on PATH can.
    QTest::newRow("local copy not executable")
        << QStringList{"cur/tool:plain", "path/tool:exec"} << "tool"
        << "path/tool";
    QTest::newRow("not executable anywhere") << QStringList{"path/tool:plain"} << "tool"
                                             << "";
    // A folder normally has its execute bit set, so that bit alone must not make it a program.
    QTest::newRow("a folder by that name") << QStringList{"cur/tool:dir"} << "tool"
                                           << "";
    QTest::newRow("nowhere") << QStringList{} << "tool"
                             << "";
    // Batch files run through the shell: no execute bit needed, but only the
    // program's own folder counts.
    QTest::newRow("batch file without execute bit") << QStringList{"cur/3.bat:plain"} << "3.bat"
                                                    << "cur/3.bat";
    // The file has no execute bit, so it is found only if the suffix in capitals still counts as a
    // batch file.
    QTest::newRow("batch file, any case") << QStringList{"cur/3.BAT:plain"} << "3.BAT"
                                          << "cur/3.BAT";
    // The execute bit does not help here: a batch file is not looked for on PATH at all.
    QTest::newRow("batch file only on PATH") << QStringList{"path/3.bat:exec"} << "3.bat"
                                             << "";
    QTest::newRow("batch file is a folder") << QStringList{"cur/3.bat:dir"} << "3.bat"
                                            << "";
    QTest::newRow("batch file unreadable") << QStringList{"cur/3.bat:unreadable"} << "3.bat"
                                           << "";
    // A name with a folder names one file and is never looked up on PATH.
    QTest::newRow("name with a folder")
        << QStringList{"cur/sub/tool:exec", "path/sub/tool:exec"} << "sub/tool"
        << "cur/sub/tool";
    // The executable file under "path" must not step in for the local one that cannot run.
    QTest::newRow("name with a folder, not executable")
        << QStringList{"cur/sub/tool:plain", "path/sub/tool:exec"} << "sub/tool"
        << "";
    // A usable file lies in the current folder, yet an empty name must not lead to it or to the
    // folder itself.
    QTest::newRow("empty name") << QStringList{"cur/tool:exec"} << ""
                                << "";
}

void TestLauncher::resolveFindsTheRightFile()
{
    QFETCH(QStringList, files);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    if (geteuid() == 0 && QTest::currentDataTag() == QLatin1String("batch file unreadable"))
        QSKIP("root reads every file, whatever its mode");

    const QTemporaryDir root;
    const QDir dir(root.path());
    QVERIFY(dir.mkpath(QStringLiteral("cur")) && dir.mkpath(QStringLiteral("path")));
    layOut(dir, files);
    const QString savedPath = qEnvironmentVariable("PATH");
    const QString savedCurrent = QDir::currentPath();
    // PATH holds this one folder alone, so a program installed on the machine cannot be found by
    // accident.
    qputenv("PATH", dir.filePath(QStringLiteral("path")).toLocal8Bit());
    QDir::setCurrent(dir.filePath(QStringLiteral("cur")));

    const QString resolved = ProcessLauncher::resolve(name);

    // Both are put back before the comparison, because a failing QCOMPARE returns at once and the
    // next row would inherit them.
    QDir::setCurrent(savedCurrent);
    qputenv("PATH", savedPath.toLocal8Bit());
    // An empty expectation is kept apart, since filePath of an empty name would give the root
    // folder and not an empty string.
    QCOMPARE(resolved, expected.isEmpty() ? QString() : dir.filePath(expected));
}

void TestLauncher::missingBatchFileIsReportedNotRun()
{
    ProcessLauncher launcher;
    // Relies on there being no 9.bat in the folder the test runs in.
    const Failure failure = launcher.launch(QStringLiteral("9.bat"));
    QVERIFY(failure.failed());
    QCOMPARE(failure.reason(), QStringLiteral("not a readable file in the program's folder"));
}

void TestLauncher::runGoesToTheFollower_data()
{
    QTest::addColumn<bool>("followerStarts");

    QTest::newRow("the follower starts") << true;
    QTest::newRow("no follower: each batch file is launched") << false;
}

// Items 1 and 3 run 2.bat and 6.bat; item 2's 1.bat is missing. The follower
// is given the items whose batch file is there; without it they are still
// launched, each on its own.
void TestLauncher::runGoesToTheFollower()
{
    QFETCH(bool, followerStarts);
    const QTemporaryDir root;
    const QDir dir(root.path());
    const QString follower = dir.filePath(QStringLiteral("follower"));
    // The checks inside leave only this lambda. The execute bit is added to the permissions the
    // new file already has.
    const auto write = [](const QString &file, const QByteArray &text, bool executable) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
        out.close();
        if (executable)
            QVERIFY(out.setPermissions(out.permissions() | QFile::ExeOwner));
    };
    // The execute bit alone decides between the two rows: without it the follower cannot be
    // started. "$*" joins the arguments with spaces into one line.
    write(follower, "#!/bin/sh\necho \"$*\" > followed.txt\n", followerStarts);
    // The batch files append, so that two of them can write to the same file without wiping each
    // other's line.
    write(dir.filePath(QStringLiteral("2.bat")), "echo 2.bat >> launched.txt\n", false);
    write(dir.filePath(QStringLiteral("6.bat")), "echo 6.bat >> launched.txt\n", false);
    const QString savedCurrent = QDir::currentPath();
    // The scripts write to relative names, so their output lands in this folder.
    QDir::setCurrent(root.path());

    ProcessLauncher launcher(follower);
    // One result comes back per item, in the order given, so failures[1] belongs to item 2.
    const QList<Failure> failures = launcher.launchRun({1, 2, 3});

    QCOMPARE(failures.size(), 3);
    QVERIFY(!failures[0].failed());
    QCOMPARE(failures[1].reason(), QStringLiteral("not a readable file in the program's folder"));
    QVERIFY(!failures[2].failed());
    if (followerStarts) {
        const QByteArray expected("follow-run 1 3\n");
        // Waits for the full 15 bytes and not just for the file, which the shell creates empty
        // before echo writes to it.
        QTRY_COMPARE(QFileInfo(QStringLiteral("followed.txt")).size(), expected.size());
        QFile followed(QStringLiteral("followed.txt"));
        QVERIFY(followed.open(QIODevice::ReadOnly));
        QCOMPARE(followed.readAll(), expected);
        // With the follower at work, the launcher must not start the batch files itself as well.
        QVERIFY(!QFile::exists(QStringLiteral("launched.txt")));
    } else {
        // "2.bat" and "6.bat" with their line ends are six bytes each, so 12 bytes mean that both
        // have run.
        QTRY_COMPARE(QFileInfo(QStringLiteral("launched.txt")).size(), 12);
        QFile launched(QStringLiteral("launched.txt"));
        QVERIFY(launched.open(QIODevice::ReadOnly));
        QStringList lines =
            QString::fromLatin1(launched.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The two processes run independently, and either may write first.
        lines.sort();
        QCOMPARE(lines, QStringList({QStringLiteral("2.bat"), QStringLiteral("6.bat")}));
    }
    // Leaves the temporary folder before QTemporaryDir removes it at the end of the function.
    QDir::setCurrent(savedCurrent);
}

PURGELY_CORE_TEST_MAIN(TestLauncher)
#include "tst_launcher.moc"
