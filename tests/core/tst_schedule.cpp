/*
 * Checks that a cleaning schedule can be turned into a systemd service and timer and read back
 * unchanged. scheduleUnits() writes the two texts and scheduleOfUnits() reads them, refusing units
 * that do not carry the program's mark or that hold values it would not write. unitCanRun()
 * decides which program paths may go into a unit at all, so it is asked before units are made for
 * an unusual path. The last test has systemd's own checker judge the result, where it is
 * installed.
 */
#include "core/schedule.h"
#include "support/testmain.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace purgely;

class TestSchedule : public QObject
{
    Q_OBJECT

private slots:
    void unitsRoundTrip_data();
    void unitsRoundTrip();
    void foreignUnitsAreNotOurs_data();
    void foreignUnitsAreNotOurs();
    void programsAUnitCanRun_data();
    void programsAUnitCanRun();
    void systemdAcceptsTheUnits_data();
    void systemdAcceptsTheUnits();
};

void TestSchedule::unitsRoundTrip_data()
{
    QTest::addColumn<Schedule>("schedule");
    QTest::addColumn<QByteArray>("execStart");
    QTest::addColumn<QByteArray>("onCalendar");
    QTest::newRow("daily, the saved selection")
        << Schedule{Frequency::Daily, {}}
        << QByteArray("\"/usr/bin/purgely\" clean --scheduled --ticked") << QByteArray("daily");
    QTest::newRow("weekly, two items")
        << Schedule{Frequency::Weekly, {2, 10}}
        << QByteArray("\"/usr/bin/purgely\" clean --scheduled 2 10") << QByteArray("weekly");
    QTest::newRow("monthly") << Schedule{Frequency::Monthly, {4}}
                             << QByteArray("\"/usr/bin/purgely\" clean --scheduled 4")
                             << QByteArray("monthly");
}

void TestSchedule::unitsRoundTrip()
{
    QFETCH(Schedule, schedule);
    QFETCH(QByteArray, execStart);
    QFETCH(QByteArray, onCalendar);
    const ScheduleUnits units = scheduleUnits(schedule, QStringLiteral("/usr/bin/purgely"));
    // The line breaks on both sides make this match a whole line, so extra arguments after the
    // expected ones would fail.
    QVERIFY(units.service.contains("\nExecStart=" + execStart + "\n"));
    QVERIFY(units.timer.contains("\nOnCalendar=" + onCalendar + "\n"));
    // Missed runs are made up, and the run never disturbs the user.
    QVERIFY(units.timer.contains("\nPersistent=true\n"));
    QVERIFY(units.service.contains("\nNice=19\n"));
    QVERIFY(units.service.contains("\nIOSchedulingClass=idle\n"));
    Schedule read;
    QVERIFY(scheduleOfUnits(units.service, units.timer, &read));
    // Comparing with the original shows that the frequency and the items, including an empty list,
    // can be recovered from the unit texts alone.
    QCOMPARE(read, schedule);
}

void TestSchedule::foreignUnitsAreNotOurs_data()
{
    QTest::addColumn<QByteArray>("service");
    QTest::addColumn<QByteArray>("timer");
    // Each row below spoils one thing in this valid pair, so a refusal can be traced to that
    // change.
    const ScheduleUnits own = scheduleUnits({Frequency::Daily, {}}, QStringLiteral("/bin/purgely"));
    QTest::newRow("service without the mark")
        << QByteArray("[Service]\nExecStart=/bin/purgely clean --scheduled\n") << own.timer;
    QTest::newRow("timer without the mark")
        << own.service << QByteArray("[Timer]\nOnCalendar=daily\n");
    // The added section line moves the mark off the first line, and there it no longer counts.
    QTest::newRow("mark further down") << "[Unit]\n" + own.service << own.timer;
    // The pair is const and replace() changes an array in place, so the row works on a copy. A
    // valid systemd calendar is still refused if it is not one of the program's frequencies.
    QTest::newRow("a calendar of its own")
        << own.service << QByteArray(own.timer).replace("OnCalendar=daily", "OnCalendar=hourly");
    // The command then ends in "--scheduled 11", one past the highest item.
    QTest::newRow("an item out of range")
        << QByteArray(own.service).replace("--ticked", "11") << own.timer;
}

void TestSchedule::foreignUnitsAreNotOurs()
{
    QFETCH(QByteArray, service);
    QFETCH(QByteArray, timer);
    Schedule read;
    QVERIFY(!scheduleOfUnits(service, timer, &read));
}

void TestSchedule::programsAUnitCanRun_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("canRun");
    QTest::newRow("installed") << "/usr/bin/purgely" << true;
    // These are allowed although systemd splits words at spaces and expands percent signs; writing
    // the unit has to take care of both.
    QTest::newRow("spaces and percent") << "/home/u/my apps/purgely 50%" << true;
    QTest::newRow("relative") << "bin/purgely" << false;
    QTest::newRow("double quote") << "/home/u/a\"b/purgely" << false;
    QTest::newRow("single quote") << "/home/u/a'b/purgely" << false;
    QTest::newRow("backslash") << "/home/u/a\\b/purgely" << false;
    // A line break would end the ExecStart line inside the path and leave "b/purgely" as a line of
    // its own.
    QTest::newRow("line end") << "/home/u/a\nb/purgely" << false;
}

void TestSchedule::programsAUnitCanRun()
{
    QFETCH(QString, program);
    QFETCH(bool, canRun);
    QCOMPARE(unitCanRun(program), canRun);
}

void TestSchedule::systemdAcceptsTheUnits_data()
{
    QTest::addColumn<QString>("programName");
    QTest::newRow("plain") << "purgely";
    // Spaces, quotes and a percent sign stay one word of the command.
    QTest::newRow("awkward name") << "pur gely 50%";
}

void TestSchedule::systemdAcceptsTheUnits()
{
    QFETCH(QString, programName);
    const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
    // Without systemd there is nothing to ask, so the row is skipped and does not count as failed.
    if (analyze.isEmpty())
        QSKIP("systemd-analyze is not installed");
    const QTemporaryDir dir;
    const QString program = dir.path() + QLatin1Char('/') + programName;
    // The checker looks for the command on disk and wants it executable, so a small script stands
    // in for the program. It is not run.
    QFile executable(program);
    QVERIFY(executable.open(QIODevice::WriteOnly));
    executable.write("#!/bin/sh\n");
    executable.close();
    QVERIFY(executable.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY(unitCanRun(program));
    const ScheduleUnits units = scheduleUnits({Frequency::Weekly, {2}}, program);
    const QString service = dir.path() + QLatin1Char('/') + QLatin1String(ScheduleUnits::kService);
    const QString timer = dir.path() + QLatin1Char('/') + QLatin1String(ScheduleUnits::kTimer);
    // Each file is closed at the end of its turn, so both are fully written when the checker
    // starts. Their names matter, since systemd tells the kind of a unit by its suffix.
    for (const auto &[name, contents] : {std::pair{service, units.service}, {timer, units.timer}}) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    QProcess verify;
    verify.start(analyze, {QStringLiteral("verify"), timer, service});
    QVERIFY(verify.waitForFinished(60000));
    const QByteArray said = verify.readAllStandardError() + verify.readAllStandardOutput();
    // The checker can print warnings and still end with 0, so silence is required too. What it
    // said becomes the failure text.
    QVERIFY2(verify.exitCode() == 0 && said.isEmpty(), said.constData());
}

PURGELY_CORE_TEST_MAIN(TestSchedule)
#include "tst_schedule.moc"
