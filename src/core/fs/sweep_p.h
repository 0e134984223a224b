#pragma once

// What the opening and the walk of sweep.h share.

#include "core/fs/sweep.h"

#include <fnmatch.h>

#include <string>
#include <vector>

namespace purgely::sweep {

// On the same mount: the same mount id where the system names mounts (a bind
// mount of the same disk is another mount), else the same device.
inline bool sameMount(const Status &a, const Status &b)
{
    if (a.mountId && b.mountId)
        return a.mountId == b.mountId && a.id.device == b.id.device;
    return a.id.device == b.id.device;
}

inline bool matchesAny(const std::vector<std::string> &patterns, const char *name, bool fold)
{
    for (const auto &pattern : patterns) {
        if (::fnmatch(pattern.c_str(), name, fold ? FNM_CASEFOLD : 0) == 0)
            return true;
    }
    return false;
}

} // namespace purgely::sweep
