#include "platform/fontconfiguration.h"

#include <system_error>

namespace purgely {

FontConfigurationLoad::FontConfigurationLoad()
    : FontConfigurationLoad(systemFontConfigurationRead())
{
}

FontConfigurationLoad::FontConfigurationLoad(const std::function<void()> &read)
{
    if (!read)
        return;
    try {
        m_thread = std::thread(read);
    } catch (const std::system_error &) {
        // No thread to be had: the toolkit reads the configuration itself,
        // as it would without this.
    }
}

FontConfigurationLoad::~FontConfigurationLoad()
{
    wait();
}

void FontConfigurationLoad::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace purgely
