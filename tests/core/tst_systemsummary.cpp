/*
 * Pins the text of the system summary, character by character. One test compares the full text for
 * a fixed machine; the other changes one input at a time and looks at a single line of the result.
 * systemSummary() gets records and a locale as arguments, so the results do not depend on the
 * computer running the test. The lines are numbered from 0 with blank ones counted: version on 0,
 * processor on 2, memory on 4 to 7.
 */
#include "core/systemsummary.h"
#include "support/testmain.h"

using namespace purgely;

namespace {

constexpr quint64 KB = 1024;

// Windows NT 4.0 on a Pentium with 32 MB, as the original summary shows it.
const VersionRecord kNt4{4, 0, 1381, PlatformId::WindowsNT};
// The empty second field means the processor reports no name of its own.
const ProcessorRecord kPentium{586, {}};
// The order is total and available physical, then total and available virtual. Amounts are in
// bytes, and the summary divides them by 1024.
const MemoryRecord kNt4Memory{32768 * KB, 10240 * KB, 2097024 * KB, 1953125 * KB};

} // namespace

class TestSystemSummary : public QObject
{
    Q_OBJECT

private slots:
    void wholeText();
    void line_data();
    void line();
};

void TestSystemSummary::wholeText()
{
    // The C locale leaves out group separators by default, so the commas show that the summary
    // turns grouping on itself. The text ends with a blank line, which is part of the format.
    QCOMPARE(systemSummary(kNt4, kPentium, kNt4Memory, QLocale::c()),
             QStringLiteral("Windows NT 4.0 (Build 1381)\r\n"
                            "\r\n"
                            "CPU: Intel Pentium\r\n"
                            "\r\n"
                            "Total Physical Memory: 32,768K\r\n"
                            "Available Physical Memory: 10,240K\r\n"
                            "Total Virtual Memory: 2,097,024K\r\n"
                            "Available Virtual Memory: 1,953,125K\r\n"
                            "\r\n"));
}

void TestSystemSummary::line_data()
{
    QTest::addColumn<VersionRecord>("version");
    QTest::addColumn<ProcessorRecord>("processor");
    QTest::addColumn<MemoryRecord>("memory");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("lineIndex");
    QTest::addColumn<QString>("expected");

    const QString c = QStringLiteral("C");
    const auto withAvailableVirtual = [](quint64 bytes) {
        MemoryRecord memory = kNt4Memory;
        memory.availableVirtual = bytes;
        return memory;
    };

    // The number is 4 * 2^24 + 950: Windows 95 keeps its version 4.0 in the upper half and build
    // 950 in the lower. It is printed without splitting it.
    QTest::newRow("Windows 95 build number printed whole")
        << VersionRecord{4, 0, 67109814, PlatformId::Windows} << kPentium << kNt4Memory << c << 0
        << "Windows 95 4.0 (Build 67109814)";
    QTest::newRow("Win32s, minor version as written")
        << VersionRecord{1, 30, 166, PlatformId::Win32s} << kPentium << kNt4Memory << c << 0
        << "Windows 32s 1.30 (Build 166)";
    QTest::newRow("Linux has its own name") << VersionRecord{6, 1, 0, PlatformId::Linux} << kPentium
                                            << kNt4Memory << c << 0 << "Linux 6.1 (Build 0)";
    // Platform 7 is none of the known ones. The space that would follow a name goes too, so the
    // line starts with the version.
    QTest::newRow("unknown platform: no name")
        << VersionRecord{3, 10, 511, 7} << kPentium << kNt4Memory << c << 0 << "3.10 (Build 511)";

    QTest::newRow("processor from the table")
        << kNt4 << ProcessorRecord{4000, {}} << kNt4Memory << c << 2 << "CPU: MIPS R4000";
    // The type number is looked up first; the processor's own name serves only for types the table
    // does not have.
    QTest::newRow("the table wins over the processor's own name")
        << kNt4 << ProcessorRecord{486, QStringLiteral("Cyrix 486DX2")} << kNt4Memory << c << 2
        << "CPU: Intel 486";
    QTest::newRow("unknown type: the processor's own name")
        << kNt4 << ProcessorRecord{8664, QStringLiteral("AMD Ryzen 7 5800X")} << kNt4Memory << c
        << 2 << "CPU: AMD Ryzen 7 5800X";
    QTest::newRow("unknown type without a name")
        << kNt4 << ProcessorRecord{8664, {}} << kNt4Memory << c << 2 << "CPU: (unknown)";

    // 1023 / 1024 is 0 in whole numbers, and a zero amount is shown as no digits at all, not as
    // "0K".
    QTest::newRow("below 1024 bytes: no digits") << kNt4 << kPentium << withAvailableVirtual(1023)
                                                 << c << 7 << "Available Virtual Memory: K";
    // 1,025,023 bytes divided by 1024 leave 1000 and a remainder of 1023, which is not rounded up.
    QTest::newRow("remainder dropped") << kNt4 << kPentium << withAvailableVirtual(1000 * KB + 1023)
                                       << c << 7 << "Available Virtual Memory: 1,000K";
    QTest::newRow("no grouping below a thousand")
        << kNt4 << kPentium << withAvailableVirtual(999 * KB) << c << 7
        << "Available Virtual Memory: 999K";
    // This is 2^37 KiB, too large for 32 bits even after the division.
    QTest::newRow("German separator")
        << kNt4 << kPentium << withAvailableVirtual(137438953472 * KB) << QStringLiteral("de_DE")
        << 7 << "Available Virtual Memory: 137.438.953.472K";
    QTest::newRow("Swiss separator")
        << kNt4 << kPentium << withAvailableVirtual(1234567 * KB) << QStringLiteral("de_CH") << 7
        << QStringLiteral("Available Virtual Memory: 1\u2019234\u2019567K");
    // 2^64 - 1 bytes give 2^54 - 1 KiB. Rounding up by adding 1023 before dividing would overflow
    // here.
    QTest::newRow("largest amount") << kNt4 << kPentium << withAvailableVirtual(~quint64(0)) << c
                                    << 7 << "Available Virtual Memory: 18,014,398,509,481,983K";
}

void TestSystemSummary::line()
{
    QFETCH(VersionRecord, version);
    QFETCH(ProcessorRecord, processor);
    QFETCH(MemoryRecord, memory);
    QFETCH(QString, locale);
    QFETCH(int, lineIndex);
    QFETCH(QString, expected);
    // The split keeps empty parts, so blank lines count towards the index.
    const QStringList lines =
        systemSummary(version, processor, memory, QLocale(locale)).split(QStringLiteral("\r\n"));
    QCOMPARE(lines.size(), 10); // nine lines, each ended, and nothing after the last end
    // value() returns an empty string for an index outside the list, so a wrong index fails the
    // comparison instead of stopping the program.
    QCOMPARE(lines.value(lineIndex), expected);
}

PURGELY_CORE_TEST_MAIN(TestSystemSummary)
#include "tst_systemsummary.moc"
