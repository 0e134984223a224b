#include "core/settings/settingsbacking.h"
#include "core/settings/settingsstore.h"
#include "support/testmain.h"

#include <QProcess>

using namespace purgely;

// The real endProgramNow, in a program of its own: it must end the process
// with success at once, leave what was written, and run nothing on the way
// out.
class TestProgramExit : public QObject
{
    Q_OBJECT

private slots:
    void endsAtOnceWithoutUnloadSteps();
};

void TestProgramExit::endsAtOnceWithoutUnloadSteps()
{
    QProcess program;
    program.start(QStringLiteral(PURGELY_ENDNOW_HELPER));
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    SettingsBacking backing;
    QCOMPARE(backing.value(QStringLiteral("WrittenBefore")), QStringLiteral("kept"));
    for (const char *key : {"UnloadStepRan", "EndOfLifeRan", "ProgramEndedRan", "LoopReturned"})
        QVERIFY2(!backing.value(QString::fromLatin1(key)), key);
}

PURGELY_CORE_TEST_MAIN(TestProgramExit)
#include "tst_programexit.moc"
