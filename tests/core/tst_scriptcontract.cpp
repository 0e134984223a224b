/*
 * Tests how the program recognises a script that supports previewing, and that the delivered
 * scripts really do. declaresContract() looks for an exact marker line near the top of a script's
 * text; it is tried on made-up heads and then on each delivered batch file. The last test starts
 * two scripts and compares their options and exit codes with the constants in ScriptContract. The
 * delivered files are found through PURGELY_RUN_DIR, which has to be set for those tests.
 */
#include "core/scriptcontract.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace purgely;

class TestScriptContract : public QObject
{
    Q_OBJECT

private slots:
    void markerAtTheHead_data();
    void markerAtTheHead();
    void deliveredScriptsDeclareIt();
    void deliveredScriptsKnowTheOptions();
};

void TestScriptContract::markerAtTheHead_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<bool>("declared");

    const QByteArray marker = "# purgely-script-contract: 1";
    QTest::newRow("below the shebang") << "#!/bin/sh\n" + marker + "\nset -eu\n" << true;
    // The end of the text ends the line as well, so a marker without a line break still counts.
    QTest::newRow("first line, no line break") << marker << true;
    // The carriage return before the line break is not held against the marker.
    QTest::newRow("written on Windows") << "#!/bin/sh\r\n" + marker + "\r\n" << true;
    QTest::newRow("on the last line looked at") << QByteArray(9, '\n') + marker << true;
    QTest::newRow("past the lines looked at") << QByteArray(10, '\n') + marker << false;
    QTest::newRow("indented") << "#!/bin/sh\n  " + marker + "\n" << false;
    // The marker must be the whole line; matching its beginning is not enough.
    QTest::newRow("with more on its line") << "#!/bin/sh\n" + marker + " # mine\n" << false;
    QTest::newRow("another version")
        << QByteArray("#!/bin/sh\n# purgely-script-contract: 2\n") << false;
    QTest::newRow("inside a longer line") << "echo '" + marker + "'\n" << false;
    QTest::newRow("only the library named")
        << QByteArray("#!/bin/sh\n. \"$PURGE_DIR/purgely-lib.sh\"\n# knows --preview0\n") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestScriptContract::markerAtTheHead()
{
    QFETCH(QByteArray, head);
    QFETCH(bool, declared);

    QCOMPARE(ScriptContract::declaresContract(
                 std::string_view(head.constData(), std::size_t(head.size()))),
             declared);
}

// Every script the program delivers can be previewed.
void TestScriptContract::deliveredScriptsDeclareIt()
{
#ifndef Q_OS_UNIX
    QSKIP("the delivered Windows batch files do not speak the contract");
#else
    const QDir run(qEnvironmentVariable("PURGELY_RUN_DIR"));
    const QStringList scripts = run.entryList({QStringLiteral("*.bat")}, QDir::Files);
    // Counting first matters: with a wrong folder the list would be empty and the loop below would
    // pass without testing anything.
    QCOMPARE(scripts.size(), 10);
    for (const QString &name : scripts) {
        QFile file(run.filePath(name));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        // 64 KiB is an upper limit for the read; the marker has to lie in the first ten lines
        // anyway.
        const QByteArray head = file.read(64 * 1024);
        QVERIFY2(ScriptContract::declaresContract(
                     std::string_view(head.constData(), std::size_t(head.size()))),
                 qPrintable(name));
    }
#endif
}

// What the header names is what the scripts answer to: --help lists every
// option and ends with 0, an option they do not know ends with the usage
// status. Neither looks at the user's files; they run from copies in the
// test's own folder.
void TestScriptContract::deliveredScriptsKnowTheOptions()
{
#ifndef Q_OS_UNIX
    QSKIP("the delivered Windows batch files do not speak the contract");
#else
    const QDir run(qEnvironmentVariable("PURGELY_RUN_DIR"));
    for (const char *name : {"1.bat", "7.bat", "purgely-lib.sh"}) {
        // QFile::copy() does not overwrite, so a copy left by an earlier run is removed first. The
        // result is ignored because usually there is nothing to remove.
        QFile::remove(QString::fromLatin1(name));
        QVERIFY(QFile::copy(run.filePath(QString::fromLatin1(name)), QString::fromLatin1(name)));
    }
    // A string_view need not end in a null, so the length is passed along.
    const auto latin1 = [](std::string_view text) {
        return QString::fromLatin1(text.data(), qsizetype(text.size()));
    };
    for (const QString &script : {QStringLiteral("1.bat"), QStringLiteral("7.bat")}) {
        QProcess help;
        // Started through the shell, the copies need neither execute permission nor a suffix the
        // system knows.
        help.start(QStringLiteral("/bin/sh"), {script, latin1(ScriptContract::kHelpOption)});
        QVERIFY(help.waitForFinished());
        QCOMPARE(help.exitCode(), int(ScriptContract::Done));
        const QString usage = QString::fromLatin1(help.readAllStandardOutput());
        for (const std::string_view option :
             {ScriptContract::kPreviewOption, ScriptContract::kMachinePreviewOption,
              ScriptContract::kHelpOption}) {
            // Each on a line of its own that says what it does.
            QVERIFY2(usage.contains(QStringLiteral("\n  %1 ").arg(latin1(option))),
                     qPrintable(usage));
        }

        QProcess wrong;
        // An unknown option must be turned down with the usage status, so that a caller can tell
        // it from a finished run.
        wrong.start(QStringLiteral("/bin/sh"), {script, QStringLiteral("--force")});
        QVERIFY(wrong.waitForFinished());
        QCOMPARE(wrong.exitCode(), int(ScriptContract::Usage));
    }
#endif
}

PURGELY_CORE_TEST_MAIN(TestScriptContract)
#include "tst_scriptcontract.moc"
