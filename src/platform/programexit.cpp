/*
 * Flushes the open C output streams and then ends the process with a success status, running no
 * destructors or exit handlers.
 */
#include "platform/programexit.h"

#include <cstdio>
#include <cstdlib>

namespace purgely {

void ProcessExit::endProgramNow()
{
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

} // namespace purgely
