/*
 * Hands out work that connects to the session bus.
 */
#include "platform/earlywork.h"

#include <QDBusConnection>

namespace purgely {

std::function<void()> sessionBusConnection()
{
    // Qt keeps the connection, so later calls reuse it.
    return [] { QDBusConnection::sessionBus(); };
}

} // namespace purgely
