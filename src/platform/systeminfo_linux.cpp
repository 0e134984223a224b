#include "platform/systeminfo.h"

#include "platform/systeminfo_procfs.h"

#include <QFile>

#include <algorithm>

#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

namespace purgely {

namespace {

// Files under /proc report a size of 0, so they are read to their end.
QByteArray readProcFile(const char *path)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

std::optional<VersionRecord> OsSystemInfo::version()
{
    utsname names{};
    if (uname(&names) != 0)
        return std::nullopt;
    return procfs::versionOfRelease(names.release);
}

ProcessorRecord OsSystemInfo::processor()
{
    ProcessorRecord record;
    utsname names{};
    if (uname(&names) == 0)
        record.processorType = procfs::processorTypeOfMachine(names.machine);
    record.modelName = procfs::modelNameOfCpuinfo(readProcFile("/proc/cpuinfo"));
    return record;
}

MemoryRecord OsSystemInfo::memory()
{
    MemoryRecord record;
    struct sysinfo system
    {
    };
    if (sysinfo(&system) == 0) {
        record.totalPhysical = quint64(system.totalram) * system.mem_unit;
        // Free memory and buffers, where the kernel gives no better estimate.
        record.availablePhysical = quint64(system.freeram + system.bufferram) * system.mem_unit;
    }
    // /proc/meminfo has the better figures: in a container it may show the
    // container's own memory, and MemAvailable is what can be had without
    // swapping, Windows' meaning of available.
    const QByteArray meminfo = readProcFile("/proc/meminfo");
    if (const auto total = procfs::kibibyteField(meminfo, "MemTotal"))
        record.totalPhysical = *total;
    if (const auto available = procfs::kibibyteField(meminfo, "MemAvailable"))
        record.availablePhysical = *available;

    const procfs::AddressSpace space = procfs::addressSpaceOfMaps(readProcFile("/proc/self/maps"));
    record.totalVirtual = space.size;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        record.totalVirtual = std::min<quint64>(record.totalVirtual, limit.rlim_cur);
    record.availableVirtual = record.totalVirtual - std::min(space.mapped, record.totalVirtual);
    return record;
}

} // namespace purgely
