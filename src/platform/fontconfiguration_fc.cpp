#include "platform/earlywork.h"

#include <fontconfig/fontconfig.h>

namespace purgely {

std::function<void()> fontConfigurationRead()
{
    // The call the toolkit makes first: it loads the configuration and the
    // font caches as the process's current one.
    return [] { FcInit(); };
}

} // namespace purgely
