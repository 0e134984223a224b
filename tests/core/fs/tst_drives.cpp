/*
 * Checks which mounts count as drives, first with a table of mounts given to isDrive(), then with
 * the list mountedDrives() returns on the machine running the test. The table fixes the answer
 * from type, mount point and read-only flag. The list is checked only for being filled, ordered
 * and free of repeats, since its contents differ between machines.
 */
#include "core/fs/drives.h"
#include "support/testmain.h"

using namespace purgely;

class TestDrives : public QObject
{
    Q_OBJECT

private slots:
    void isDrive_data();
    void isDrive();
    void listsEachDriveOnceInOrder();
};

void TestDrives::isDrive_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("mountPoint");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("drive");

    QTest::newRow("root") << QByteArray("ext4") << "/" << false << true;
    QTest::newRow("container root") << QByteArray("overlay") << "/" << false << true;
    QTest::newRow("home") << QByteArray("btrfs") << "/home" << false << true;
    QTest::newRow("memory folder for files") << QByteArray("tmpfs") << "/tmp" << false << true;
    // Being under /run does not rule a mount out by itself: this vfat one counts, the tmpfs at
    // /run/user/1000 does not.
    QTest::newRow("removable medium under /run")
        << QByteArray("vfat") << "/run/media/me/STICK" << false << true;
    QTest::newRow("proc") << QByteArray("proc") << "/proc" << false << false;
    QTest::newRow("sysfs") << QByteArray("sysfs") << "/sys" << false << false;
    QTest::newRow("cgroup") << QByteArray("cgroup2") << "/sys/fs/cgroup" << false << false;
    QTest::newRow("devpts") << QByteArray("devpts") << "/dev/pts" << false << false;
    QTest::newRow("tmpfs under /run") << QByteArray("tmpfs") << "/run/user/1000" << false << false;
    QTest::newRow("tmpfs under /dev") << QByteArray("tmpfs") << "/dev/shm" << false << false;
    QTest::newRow("snap image") << QByteArray("squashfs") << "/snap/core/1" << true << false;
}

void TestDrives::isDrive()
{
    QFETCH(QByteArray, type);
    QFETCH(QString, mountPoint);
    QFETCH(bool, readOnly);
    QFETCH(bool, drive);
    // The test slot of the same name hides the function, hence the namespace.
    QCOMPARE(purgely::isDrive(type, mountPoint, readOnly), drive);
}

void TestDrives::listsEachDriveOnceInOrder()
{
    const QList<Drive> drives = mountedDrives();
    QVERIFY(!drives.isEmpty());
    // Strictly less proves both order and no repeats: "/" twice in a row would fail.
    for (qsizetype i = 1; i < drives.size(); ++i)
        QVERIFY2(drives[i - 1].mountPoint < drives[i].mountPoint, qPrintable(drives[i].mountPoint));
}

PURGELY_CORE_TEST_MAIN(TestDrives)
#include "tst_drives.moc"
