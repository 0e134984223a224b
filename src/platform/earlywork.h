#pragma once

#include <functional>
#include <thread>

namespace purgely {

// Start-up work that the main thread would otherwise stop for, run on a
// thread of its own while the main thread goes on with other work. Whatever
// needs the work's result must come after wait().
class EarlyWork
{
public:
    // An empty "work" starts no thread.
    explicit EarlyWork(const std::function<void()> &work);
    ~EarlyWork();
    EarlyWork(const EarlyWork &) = delete;
    EarlyWork &operator=(const EarlyWork &) = delete;

    // Returns once the work is done; at once after the first time.
    void wait();

private:
    std::thread m_thread;
};

// Reads the system's font configuration: on Linux fontconfig parsing its XML
// files, the largest single cost of a start, which the toolkit would pay on
// the first text it measures. The toolkit takes a configuration that is
// already read as it is, so no font changes; but one still being read it
// reads a second time, so the work must be waited for before the first text.
// Empty where the system's fonts need no such read (Windows).
std::function<void()> fontConfigurationRead();

} // namespace purgely
