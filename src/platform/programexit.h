#pragma once

namespace purgely {

// Ends the program on the spot: no window's unload step runs and nothing more
// is written. Settings survive because every write is already on disk.
class ProgramExit
{
public:
    virtual ~ProgramExit() = default;
    virtual void endProgramNow() = 0;
};

class ProcessExit final : public ProgramExit
{
public:
    [[noreturn]] void endProgramNow() override;
};

} // namespace purgely
