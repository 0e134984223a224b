/*
 * Turns text from uname and /proc into version, processor and memory figures. The functions keep
 * no state between calls and report unusable input through their results: zeros, an empty name or
 * nullopt. The cpuinfo and meminfo readers share one "key : value" lookup, while the release and
 * the address map are each parsed on their own.
 */
#include "platform/systeminfo_procfs.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <bit>
#include <limits>

namespace purgely::procfs {

namespace {

quint32 saturated(const QString &digits)
{
    // The caller passes only digits, so a failed conversion means the number exceeds 64 bits; it
    // then ends at the same ceiling as 5000000000, which becomes 4294967295.
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok);
    return ok ? quint32(std::min<qulonglong>(value, std::numeric_limits<quint32>::max()))
              : std::numeric_limits<quint32>::max();
}

// The value of a "key : value" line, as /proc/cpuinfo and /proc/meminfo
// write them; null when no line has the key.
QByteArray fieldValue(const QByteArray &text, const QByteArray &key)
{
    for (const QByteArray &line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        // The whole trimmed key must match, case included: "cpu" does not find "cpu family". The
        // first matching line wins.
        if (colon > 0 && line.left(colon).trimmed() == key)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

} // namespace

VersionRecord versionOfRelease(const QByteArray &release)
{
    static const QRegularExpression leadingNumbers(
        QStringLiteral(R"(^\s*(\d+)(?:\.(\d+))?(?:\.(\d+))?)"));
    VersionRecord record;
    record.platformId = PlatformId::Linux;
    const QRegularExpressionMatch match = leadingNumbers.match(QString::fromLatin1(release));
    quint32 *const fields[] = {&record.majorVersion, &record.minorVersion, &record.buildNumber};
    for (int i = 0; i < 3; ++i) {
        // "6.1-rc2" captures 6 and 1 but no third number, so buildNumber keeps its initial value.
        if (match.hasCaptured(i + 1))
            *fields[i] = saturated(match.captured(i + 1));
    }
    return record;
}

quint32 processorTypeOfMachine(const QByteArray &machine)
{
    struct Row
    {
        const char *machine;
        quint32 type;
    };
    // Windows reports 586 for every Pentium and later 32-bit x86.
    static const Row table[] = {{"x86_64", 8664}, {"amd64", 8664}, {"i386", 386}, {"i486", 486},
                                {"i586", 586},    {"i686", 586},   {"ia64", 2200}};
    const auto *found = std::find_if(std::begin(table), std::end(table),
                                     [&](const Row &row) { return machine == row.machine; });
    // A machine not in the table, such as "aarch64", gives 0.
    return found != std::end(table) ? found->type : 0;
}

QString modelNameOfCpuinfo(const QByteArray &cpuinfo)
{
    // x86 writes "model name", MIPS "cpu model", PowerPC "cpu", old ARM
    // kernels "Processor".
    for (const char *key : {"model name", "cpu model", "cpu", "Processor"}) {
        const QByteArray value = fieldValue(cpuinfo, key);
        // A key that is present but has no value counts as missing, and the next one is tried.
        if (!value.isEmpty())
            return QString::fromUtf8(value).simplified();
    }
    return {};
}

std::optional<quint64> kibibyteField(const QByteArray &text, const QByteArray &key)
{
    const QByteArray value = fieldValue(text, key);
    bool ok = false;
    const qulonglong kibibytes = value.split(' ').value(0).toULongLong(&ok);
    // Checked before multiplying, so that the result in bytes cannot wrap round. "16384 kB" passes
    // and gives 16777216.
    if (!ok || kibibytes > std::numeric_limits<quint64>::max() / 1024)
        return std::nullopt;
    return quint64(kibibytes) * 1024;
}

AddressSpace addressSpaceOfMaps(const QByteArray &maps)
{
    quint64 highestEnd = 0;
    quint64 mapped = 0;
    for (const QByteArray &line : maps.split('\n')) {
        // The vsyscall page is the kernel's, above the user address space.
        if (line.endsWith("[vsyscall]"))
            continue;
        const QByteArray range = line.left(line.indexOf(' '));
        const qsizetype dash = range.indexOf('-');
        bool startOk = false;
        bool endOk = false;
        const quint64 start = range.left(dash).toULongLong(&startOk, 16);
        const quint64 end = range.mid(dash + 1).toULongLong(&endOk, 16);
        // Without a dash the position is -1 and the two halves above mean nothing; this drops such
        // lines, including the empty one after the last line break.
        if (dash <= 0 || !startOk || !endOk || end < start)
            continue;
        highestEnd = std::max(highestEnd, end);
        mapped += end - start;
    }
    if (highestEnd == 0)
        return {};
    // bit_ceil needs a result that fits in 64 bits, so an end above 2^63 takes the largest value
    // instead. An end of 7ffd12345000 (hex) rounds up to 800000000000, which is 2^47.
    const quint64 size = highestEnd > (quint64(1) << 63) ? std::numeric_limits<quint64>::max()
                                                         : std::bit_ceil(highestEnd);
    return {size, std::min(mapped, size)};
}

} // namespace purgely::procfs
