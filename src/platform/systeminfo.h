#pragma once

#include "core/systemrecords.h"

#include <optional>

namespace purgely {

// The three questions the About window asks the system. Only the version
// question can fail; the others answer with what they find.
class SystemInfo
{
public:
    virtual ~SystemInfo() = default;
    virtual std::optional<VersionRecord> version() = 0;
    virtual ProcessorRecord processor() = 0;
    virtual MemoryRecord memory() = 0;
};

// The running system's answers; one implementation file per operating system.
class OsSystemInfo final : public SystemInfo
{
public:
    std::optional<VersionRecord> version() override;
    ProcessorRecord processor() override;
    MemoryRecord memory() override;
};

} // namespace purgely
