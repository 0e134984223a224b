#pragma once

// Reading the kernel's own descriptions of the system (uname, /proc) into
// the records of systeminfo.h. Text in, numbers out: no system calls here.

#include "platform/systeminfo.h"

#include <QByteArray>

namespace purgely::procfs {

// The first three numbers of a kernel release such as "6.1.0-18-amd64";
// a number that is not there counts as 0.
VersionRecord versionOfRelease(const QByteArray &release);

// Windows' processor type for uname's machine name; 0 for one it has none for.
quint32 processorTypeOfMachine(const QByteArray &machine);

// The processor's name in /proc/cpuinfo, its spaces tidied; empty if none.
QString modelNameOfCpuinfo(const QByteArray &cpuinfo);

// A "Key: 123 kB" field of /proc/meminfo or /proc/self/status, in bytes.
std::optional<quint64> kibibyteField(const QByteArray &text, const QByteArray &key);

// The user address space from /proc/self/maps: its size (the highest
// mapping's end rounded up to a power of two) and how much of it is mapped.
struct AddressSpace
{
    quint64 size = 0;
    quint64 mapped = 0;
};
AddressSpace addressSpaceOfMaps(const QByteArray &maps);

} // namespace purgely::procfs
