#pragma once

#include <functional>
#include <thread>

namespace purgely {

// Reads the system's font configuration on a thread of its own while the
// program connects to the display and builds what comes before its first
// text. On Linux that is fontconfig parsing its XML files, the largest single
// cost of a start, which the toolkit would otherwise pay on the first text it
// measures. The toolkit takes a configuration that is already read as it is,
// so nothing about the fonts changes; but one it finds still being read it
// reads a second time, so wait() must come before the first text.
class FontConfigurationLoad
{
public:
    // Reads the system's configuration; where there is none to read (Windows)
    // no thread is started.
    FontConfigurationLoad();
    // Runs "read" instead: for tests.
    explicit FontConfigurationLoad(const std::function<void()> &read);
    ~FontConfigurationLoad();
    FontConfigurationLoad(const FontConfigurationLoad &) = delete;
    FontConfigurationLoad &operator=(const FontConfigurationLoad &) = delete;

    // Returns once the configuration is read; at once after the first time.
    void wait();

private:
    std::thread m_thread;
};

// What FontConfigurationLoad() runs: empty where the system has nothing to read.
std::function<void()> systemFontConfigurationRead();

} // namespace purgely
