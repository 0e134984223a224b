#pragma once

#include "core/failure.h"
#include "core/fs/folderlisting.h"

#include <QByteArray>

#include <memory>

namespace purgely {

// One thing a search tells, in the order of its walk.
struct SearchStep
{
    enum class Kind : quint8
    {
        Entered,  // the walk is now in this folder
        Returned, // ... back in this folder, from one of its subfolders
        Found,    // a matching file: its full path
        Skipped   // a folder that could not be searched, and why
    };
    Kind kind = Kind::Entered;
    QByteArray path;
    FolderId folder;   // the folder entered or returned to; for a file, the folder it lies in
    quint64 inode = 0; // a file's inode; 0 where unknown
    Failure failure;   // why a folder was skipped
    std::shared_ptr<const FolderListing> listing; // a folder's listing as the walk read it
};

} // namespace purgely
