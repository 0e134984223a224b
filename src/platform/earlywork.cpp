#include "platform/earlywork.h"

#include <system_error>

namespace purgely {

EarlyWork::EarlyWork(const std::function<void()> &work)
{
    if (!work)
        return;
    try {
        m_thread = std::thread(work);
    } catch (const std::system_error &) {
        // No thread to be had: the toolkit does the work itself when it
        // needs it, as it would without this.
    }
}

EarlyWork::~EarlyWork()
{
    wait();
}

void EarlyWork::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace purgely
