#include "programexit.h"

#include <cstdio>
#include <cstdlib>

namespace purgely {

void ProcessExit::EndProgramNow()
{
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}

} // namespace purgely
