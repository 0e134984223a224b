#include "platform/earlywork.h"

namespace purgely {

std::function<void()> fontConfigurationRead()
{
    // The system's own font service needs no configuration read at start.
    return {};
}

} // namespace purgely
