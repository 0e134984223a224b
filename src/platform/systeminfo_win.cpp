#include "platform/systeminfo.h"

#include <windows.h>

namespace purgely {

namespace {

// The version as the system really is. GetVersionExA reports Windows 8
// (6.2) to every program without a compatibility manifest on later
// versions; RtlGetVersion does not. GetVersionExA stays the fallback.
using RtlGetVersionFunction = LONG(WINAPI *)(OSVERSIONINFOW *);

std::optional<VersionRecord> trueVersion()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto rtlGetVersion =
        ntdll ? reinterpret_cast<RtlGetVersionFunction>(GetProcAddress(ntdll, "RtlGetVersion"))
              : nullptr;
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (!rtlGetVersion || rtlGetVersion(&info) != 0)
        return std::nullopt;
    return VersionRecord{info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber,
                         info.dwPlatformId};
}

QString processorNameFromRegistry()
{
    wchar_t name[256] = {};
    DWORD size = sizeof(name);
    const LSTATUS status =
        RegGetValueW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0",
                     L"ProcessorNameString", RRF_RT_REG_SZ, nullptr, name, &size);
    return status == ERROR_SUCCESS ? QString::fromWCharArray(name).simplified() : QString();
}

} // namespace

std::optional<VersionRecord> OsSystemInfo::version()
{
    if (const std::optional<VersionRecord> record = trueVersion())
        return record;
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(info); // 148
#ifdef _MSC_VER
#pragma warning(suppress : 4996) // deprecated, and wanted here as the fallback
#endif
    if (!GetVersionExA(&info))
        return std::nullopt;
    return VersionRecord{info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber,
                         info.dwPlatformId};
}

ProcessorRecord OsSystemInfo::processor()
{
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    return {info.dwProcessorType, processorNameFromRegistry()};
}

// GlobalMemoryStatus caps every amount at 4 GB; the Ex form reports them whole.
MemoryRecord OsSystemInfo::memory()
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status))
        return {};
    return {status.ullTotalPhys, status.ullAvailPhys, status.ullTotalVirtual,
            status.ullAvailVirtual};
}

} // namespace purgely
