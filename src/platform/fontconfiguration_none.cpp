#include "platform/fontconfiguration.h"

namespace purgely {

std::function<void()> systemFontConfigurationRead()
{
    // The system's own font service needs no configuration read at start.
    return {};
}

} // namespace purgely
