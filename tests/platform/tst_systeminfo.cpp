/*
 * Checks the procfs parsers against fixed samples of kernel text, then asks OsSystemInfo about the
 * machine the test runs on. The parsers take bytes and return values, so their results do not
 * depend on the machine. Qt runs a test once for each row of the function with the same name and
 * the ending _data. The live test can only compare values with each other and with uname, since
 * its numbers differ from one machine to the next.
 */
#include "platform/systeminfo.h"
#include "platform/systeminfo_procfs.h"
#include "support/testmain.h"

#include <sys/utsname.h>

using namespace purgely;

class TestSystemInfo : public QObject
{
    Q_OBJECT

private slots:
    void versionOfRelease_data();
    void versionOfRelease();
    void processorType_data();
    void processorType();
    void modelName_data();
    void modelName();
    void kibibyteField();
    void addressSpace();
    void thisMachine();
};

void TestSystemInfo::versionOfRelease_data()
{
    QTest::addColumn<QByteArray>("release");
    QTest::addColumn<QList<quint32>>("numbers");
    QTest::newRow("Debian") << QByteArray("6.1.0-18-amd64") << QList<quint32>{6, 1, 0};
    QTest::newRow("three numbers and a tag")
        << QByteArray("4.19.260+rpt-rpi-v8") << QList<quint32>{4, 19, 260};
    // Numbers that are not there count as 0, so 5.15 gives 5, 15, 0.
    QTest::newRow("two numbers only") << QByteArray("5.15") << QList<quint32>{5, 15, 0};
    // The 3 of rc3 belongs to the tag and must not become the third number.
    QTest::newRow("release candidate") << QByteArray("6.8-rc3") << QList<quint32>{6, 8, 0};
    QTest::newRow("no numbers") << QByteArray("unknown") << QList<quint32>{0, 0, 0};
    // A number beyond 32 bits becomes the largest quint32, and the numbers after it are still
    // read.
    QTest::newRow("too large") << QByteArray("99999999999.1.2")
                               << QList<quint32>{4294967295u, 1, 2};
}

void TestSystemInfo::versionOfRelease()
{
    QFETCH(QByteArray, release);
    QFETCH(QList<quint32>, numbers);
    const VersionRecord record = procfs::versionOfRelease(release);
    // The extra parentheses keep the macro from taking the commas in the braces as argument
    // separators.
    QCOMPARE((QList<quint32>{record.majorVersion, record.minorVersion, record.buildNumber}),
             numbers);
    QCOMPARE(record.platformId, PlatformId::Linux);
}

void TestSystemInfo::processorType_data()
{
    QTest::addColumn<QByteArray>("machine");
    QTest::addColumn<quint32>("type");
    QTest::newRow("x86-64 as Windows reports it") << QByteArray("x86_64") << 8664u;
    // An i686 gives 586, not the number in its own name.
    QTest::newRow("i686 is a Pentium") << QByteArray("i686") << 586u;
    QTest::newRow("i486") << QByteArray("i486") << 486u;
    QTest::newRow("ARM has no Windows type") << QByteArray("aarch64") << 0u;
}

void TestSystemInfo::processorType()
{
    QFETCH(QByteArray, machine);
    QFETCH(quint32, type);
    QCOMPARE(procfs::processorTypeOfMachine(machine), type);
}

void TestSystemInfo::modelName_data()
{
    QTest::addColumn<QByteArray>("cpuinfo");
    QTest::addColumn<QString>("name");
    // The key "model" with the value 85 comes first and must not be taken for "model name". The
    // run of three spaces shrinks to one, and the second processor's "Other" is ignored.
    QTest::newRow("x86, first processor, spaces tidied")
        << QByteArray("processor\t: 0\nvendor_id\t: GenuineIntel\ncpu family\t: 6\n"
                      "model\t\t: 85\nmodel name\t: Intel(R) Xeon(R)   Gold 6148 CPU @ 2.40GHz\n"
                      "cpu MHz\t\t: 2394.374\n\nprocessor\t: 1\nmodel name\t: Other\n")
        << "Intel(R) Xeon(R) Gold 6148 CPU @ 2.40GHz";
    QTest::newRow("PowerPC") << QByteArray("processor\t: 0\ncpu\t\t: POWER9 (raw), altivec\n")
                             << "POWER9 (raw), altivec";
    // Here the capitalised "Processor" holds the name, while the lower-case "processor" in the
    // other samples holds only an index.
    QTest::newRow("old ARM") << QByteArray("Processor\t: ARMv6-compatible processor rev 7\n")
                             << "ARMv6-compatible processor rev 7";
    // The index 0 after "processor" must not come back as a name.
    QTest::newRow("ARM without a name")
        << QByteArray("processor\t: 0\nBogoMIPS\t: 108.00\nCPU implementer\t: 0x41\n") << QString();
    QTest::newRow("nothing to read") << QByteArray() << QString();
}

void TestSystemInfo::modelName()
{
    QFETCH(QByteArray, cpuinfo);
    QFETCH(QString, name);
    QCOMPARE(procfs::modelNameOfCpuinfo(cpuinfo), name);
}

void TestSystemInfo::kibibyteField()
{
    const QByteArray meminfo = "MemTotal:       16314680 kB\nMemFree:          812064 kB\n"
                               "MemAvailable:    9718364 kB\nBuffers:          402584 kB\n";
    // The field is in units of 1024 bytes: 16314680 kB gives 16706232320 bytes, which needs 64-bit
    // arithmetic.
    QCOMPARE(procfs::kibibyteField(meminfo, "MemTotal"),
             std::optional<quint64>(16314680ull * 1024));
    QCOMPARE(procfs::kibibyteField(meminfo, "MemAvailable"),
             std::optional<quint64>(9718364ull * 1024));
    // A key that is only the start of another key's name is not that key.
    QCOMPARE(procfs::kibibyteField(meminfo, "Mem"), std::nullopt);
    // A value that is no number gives no result, which callers can tell apart from a real 0.
    QCOMPARE(procfs::kibibyteField("MemAvailable: lots\n", "MemAvailable"), std::nullopt);
}

void TestSystemInfo::addressSpace()
{
    const QByteArray maps =
        "55d0c6a00000-55d0c6a02000 r--p 00000000 fe:01 1234   /usr/bin/purgely\n"
        "7f1e4c000000-7f1e4c021000 rw-p 00000000 00:00 0 \n"
        "7ffd5a3d1000-7ffd5a3f2000 rw-p 00000000 00:00 0      [stack]\n"
        "ffffffffff600000-ffffffffff601000 --xp 00000000 00:00 0  [vsyscall]\n";
    // The stack ends just below 2^47, which sets the expected size. The vsyscall page lies far
    // above that and must count neither towards the size nor as mapped.
    const procfs::AddressSpace space = procfs::addressSpaceOfMaps(maps);
    QCOMPARE(space.size, quint64(1) << 47); // 128 TiB, the x86-64 user address space
    // Each term is a mapping's end minus its start, for example 7ffd5a3f2000 - 7ffd5a3d1000 =
    // 0x21000.
    QCOMPARE(space.mapped, quint64(0x2000 + 0x21000 + 0x21000));

    const QByteArray thirtyTwoBit = "08048000-08050000 r-xp 00000000 08:01 1 /bin/x\n"
                                    "bf9e0000-bfa01000 rw-p 00000000 00:00 0 [stack]\n";
    // The highest mapping ends at bfa01000, below 2^32, so the whole 4 GiB is expected rather than
    // the 47-bit size.
    QCOMPARE(procfs::addressSpaceOfMaps(thirtyTwoBit).size, quint64(1) << 32);
    QCOMPARE(procfs::addressSpaceOfMaps("garbage\n-\n").size, quint64(0));
}

// The real queries on this machine answer with values that fit together.
void TestSystemInfo::thisMachine()
{
    OsSystemInfo system;
    const std::optional<VersionRecord> version = system.version();
    // A failed check returns from the test here, so the optional is not dereferenced empty below.
    QVERIFY(version);
    utsname names{};
    QCOMPARE(uname(&names), 0);
    QCOMPARE(version->platformId, PlatformId::Linux);
    // Only the part before the first dot is compared, as text: a release of 6.1.0-18-amd64 gives
    // "6" on both sides.
    QCOMPARE(QByteArray::number(version->majorVersion),
             QByteArray(names.release).split('.').value(0));

    const MemoryRecord memory = system.memory();
    QVERIFY(memory.totalPhysical > 0);
    QVERIFY(memory.availablePhysical <= memory.totalPhysical);
    QVERIFY(memory.availableVirtual > 0);
    // This is strictly less because the running test has mappings of its own, which take up part
    // of the address space.
    QVERIFY(memory.availableVirtual < memory.totalVirtual);
}

PURGELY_CORE_TEST_MAIN(TestSystemInfo)
#include "tst_systeminfo.moc"
