#include "platform/earlywork.h"

namespace purgely {

std::function<void()> sessionBusConnection()
{
    // Screen readers are reached without a message bus here.
    return {};
}

} // namespace purgely
