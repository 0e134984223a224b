#include "platform/launcher.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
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
        const QString path = root.filePath(entry.section(QLatin1Char(':'), 0, 0));
        const QString kind = entry.section(QLatin1Char(':'), 1);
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
};

void TestLauncher::resolveFindsTheRightFile_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected"); // relative to the root; empty: nothing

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
    QTest::newRow("a folder by that name") << QStringList{"cur/tool:dir"} << "tool"
                                           << "";
    QTest::newRow("nowhere") << QStringList{} << "tool"
                             << "";
    // Batch files run through the shell: no execute bit needed, but only the
    // program's own folder counts.
    QTest::newRow("batch file without execute bit") << QStringList{"cur/3.bat:plain"} << "3.bat"
                                                    << "cur/3.bat";
    QTest::newRow("batch file, any case") << QStringList{"cur/3.BAT:plain"} << "3.BAT"
                                          << "cur/3.BAT";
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
    QTest::newRow("name with a folder, not executable")
        << QStringList{"cur/sub/tool:plain", "path/sub/tool:exec"} << "sub/tool"
        << "";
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
    qputenv("PATH", dir.filePath(QStringLiteral("path")).toLocal8Bit());
    QDir::setCurrent(dir.filePath(QStringLiteral("cur")));

    const QString resolved = ProcessLauncher::resolve(name);

    QDir::setCurrent(savedCurrent);
    qputenv("PATH", savedPath.toLocal8Bit());
    QCOMPARE(resolved, expected.isEmpty() ? QString() : dir.filePath(expected));
}

void TestLauncher::missingBatchFileIsReportedNotRun()
{
    ProcessLauncher launcher;
    const Failure failure = launcher.launch(QStringLiteral("9.bat"));
    QVERIFY(failure.failed());
    QCOMPARE(failure.reason(), QStringLiteral("not a readable file in the program's folder"));
}

PURGELY_CORE_TEST_MAIN(TestLauncher)
#include "tst_launcher.moc"
