#pragma once

#include <QString>

namespace purgely {

// The platform a version record describes: Windows' own numbers, and one of
// ours for Linux that Windows never reports.
namespace PlatformId {
constexpr quint32 Win32s = 0;
constexpr quint32 Windows = 1; // Windows 95 and its successors
constexpr quint32 WindowsNT = 2;
constexpr quint32 Linux = 100;
} // namespace PlatformId

struct VersionRecord
{
    quint32 majorVersion = 0;
    quint32 minorVersion = 0;
    quint32 buildNumber = 0;
    quint32 platformId = 0;
};

struct ProcessorRecord
{
    // Windows' processor type numbers: 386, 486, 586, 8664 for x86-64, ...;
    // 0 when there is none for the machine.
    quint32 processorType = 0;
    QString modelName; // the processor's own name; empty when unknown
};

// All amounts in bytes, with Windows' meanings: virtual memory is the
// process's user address space and the part of it not yet reserved.
struct MemoryRecord
{
    quint64 totalPhysical = 0;
    quint64 availablePhysical = 0;
    quint64 totalVirtual = 0;
    quint64 availableVirtual = 0;
};

} // namespace purgely
