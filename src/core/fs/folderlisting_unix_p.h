#pragma once

#include <QtGlobal>

namespace purgely::nativefs {

// Where a folder lies. A folder inside it is its subfolder only when it lies
// in the same place: on the same device and, where the system names mounts,
// under the same mount (a bind mount keeps the device of what it shows).
struct FolderPlace
{
    quint64 device = 0;
    quint64 mountId = 0; // 0 where the system does not name mounts

    bool operator==(const FolderPlace &) const = default;
};

enum class EntryKind
{
    Subfolder,
    File,
    Other // a link, a device, a pipe, a folder in another place, or gone
};

// The place of an open folder. False, with errno set, when it cannot be read.
bool placeOf(int folder, FolderPlace *place);

// Sorts one entry of an open folder, given the type the folder records for it
// (DT_UNKNOWN where the file system records none, as some do for every entry).
EntryKind classifyEntry(int folder, const char *name, unsigned char type, const FolderPlace &place);

} // namespace purgely::nativefs
