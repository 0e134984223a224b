#include "support/testmain.h"
#include "widgets/drivelist.h"

#include <QDir>
#include <QSignalSpy>

using namespace purgely;

class TestDriveList : public QObject
{
    Q_OBJECT

private slots:
    void startsOnTheCurrentDrive();
    void changesRaiseTheChangeEvent();
};

void TestDriveList::startsOnTheCurrentDrive()
{
    DriveList list;
    QCOMPARE(list.drive(), driveHolding(QDir::currentPath()));
}

void TestDriveList::changesRaiseTheChangeEvent()
{
    DriveList list;
    list.setDrives(
        {{QStringLiteral("/"), {}}, {QStringLiteral("/media/stick"), QStringLiteral("STICK")}});
    list.setDrive(QStringLiteral("/"));
    QSignalSpy changes(&list, &DriveList::driveChanged);

    list.setDrive(QStringLiteral("/media/stick"));
    QCOMPARE(list.drive(), QStringLiteral("/media/stick"));
    QCOMPARE(list.currentText(), QStringLiteral("/media/stick  [STICK]"));
    QCOMPARE(changes.size(), 1);
    list.setDrive(QStringLiteral("/media/stick")); // no change, no event
    QCOMPARE(changes.size(), 1);

    // The list read again keeps the selected drive, even when it went away.
    list.setDrives({{QStringLiteral("/"), {}}});
    QCOMPARE(list.drive(), QStringLiteral("/media/stick"));
    QCOMPARE(changes.size(), 1);
    // A drive not listed is added when it is set.
    list.setDrive(QStringLiteral("/mnt/other"));
    QCOMPARE(list.drive(), QStringLiteral("/mnt/other"));
    QCOMPARE(changes.size(), 2);
}

PURGELY_TEST_MAIN(TestDriveList)
#include "tst_drivelist.moc"
