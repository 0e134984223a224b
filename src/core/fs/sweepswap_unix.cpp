// A changed copy of a cookie database taking the database's place, and the
// removal of such copies: the cookies item's only renames and removals. They
// keep the rule written at the head of sweep_unix.cpp (the profile folder is
// a starting point opened by it, every name is a name in that open folder,
// a file goes with unlinkat() only while its name stands for the file read,
// a mode changes only through a descriptor) and these of their own:
//
// S1. The folder is the user's and no one else may write in it: no other
//     user can then add, swap or remove a name in it while the swap runs.
// S2. Only a name the scripts give their copies (isCopyName()) is renamed
//     over a database or removed as a copy; the database is a plain name.
// S3. The copy is opened with O_NOFOLLOW and taken only when it is a
//     regular file of the user's with no second name.
// S4. It gets the database's permission bits with fchmod() on that
//     descriptor.
// S5. The database and its logs are compared with the stamp taken before
//     the copy was made after everything else is ready, just before the
//     logs go aside: a browser that wrote meanwhile keeps its cookies.
// S6. No process may hold a lock on the database or its -shm, asked with
//     F_GETLK on descriptors of their own (which reports a lock of any other
//     process; this one holds none).
// S7. A log goes aside, and comes back, only to a name that is free: a
//     rename never removes another file on the way.
// S8. The copy is renamed over the database only while its name still
//     stands for the file that was opened and given the mode; when it cannot
//     be, the logs moved aside come back and the database is as it was.
// S9. What is left (the old logs, the old and the copy's -shm) goes with
//     removeFile() only while each is the regular file of the user's that
//     was read before the swap.
// S10. A copy (S1 and S2 hold for it too) goes with SQLite's -wal, -journal
//     and -shm beside it, each only while it is a regular file of the
//     user's and the file that was read: a link or a folder by such a name
//     stays, and nothing is reached through it.

#include "core/fs/sweep.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace purgely::sweep {

namespace {

std::function<void(SwapStep)> g_swapPause;

void pauseAt(SwapStep step)
{
    if (g_swapPause)
        g_swapPause(step);
}

// The files SQLite keeps beside a database that the swap moves aside.
constexpr const char *kLogs[] = {"-wal", "-journal"};

bool plainName(const std::string &name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Appends one file's part of a stamp.
bool appendStamp(int folder, const std::string &name, std::string *stamp)
{
    struct stat read = {};
    if (::fstatat(folder, name.c_str(), &read, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            return false;
        *stamp += "- ";
        return true;
    }
    char text[192];
    std::snprintf(text, sizeof text, "%llu:%llu:%o:%lld:%lld.%09ld:%lld.%09ld ",
                  static_cast<unsigned long long>(read.st_dev),
                  static_cast<unsigned long long>(read.st_ino), static_cast<unsigned>(read.st_mode),
                  static_cast<long long>(read.st_size), static_cast<long long>(read.st_mtim.tv_sec),
                  read.st_mtim.tv_nsec, static_cast<long long>(read.st_ctim.tv_sec),
                  read.st_ctim.tv_nsec);
    *stamp += text;
    return true;
}

// What a -shm was when the locks were asked about: it goes only while it is.
struct Seen
{
    std::string name;
    Identity id;
};

// Asks whether a process holds a lock on the regular file `name`; a file
// that is not there, or no regular file, holds none. False when it cannot
// be asked (*holder 0) or a process holds one (*holder its id, or -1 for a
// lock that names none). A regular file of the user's is added to *seen,
// when given: what the swap may remove afterwards.
bool unlocked(int folder, const std::string &name, uid_t uid, long *holder, std::vector<Seen> *seen)
{
    Status status;
    if (!readStatus(folder, name.c_str(), &status))
        return errno == ENOENT;
    if (!S_ISREG(status.mode))
        return true;
    *holder = 0;
    const Fd file(
        ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    Status opened;
    if (!file || !readStatus(file.get(), "", &opened) || !(opened.id == status.id))
        return false;
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(file.get(), F_GETLK, &lock) != 0)
        return false;
    if (lock.l_type != F_UNLCK) {
        *holder = lock.l_pid > 0 ? static_cast<long>(lock.l_pid) : -1;
        return false;
    }
    if (seen && opened.owner == uid)
        seen->push_back({name, opened.id});
    return true;
}

// Renames within the folder only to a name that is free.
bool renameToFree(int folder, const std::string &from, const std::string &to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
#endif
    // A file system that cannot refuse to replace: the name is checked free
    // first, in a folder where no one else may add one (S1).
    Status there;
    if (readStatus(folder, to.c_str(), &there) || errno != ENOENT)
        return false;
    return ::renameat(folder, from.c_str(), folder, to.c_str()) == 0;
}

struct Aside
{
    std::string log;
    std::string aside;
    Identity id;
};

// Puts the logs moved aside back, the last first, each while it is the log.
void putBack(int folder, const std::vector<Aside> &aside)
{
    for (auto it = aside.crbegin(); it != aside.crend(); ++it) {
        Status now;
        if (readStatus(folder, it->aside.c_str(), &now) && now.id == it->id)
            renameToFree(folder, it->aside, it->log);
    }
}

// Moves the database's logs aside beside the copy; false (those moved put
// back) when one cannot go.
bool logsAside(int folder, const std::string &database, const std::string &copy,
               std::vector<Aside> *aside)
{
    for (const char *ext : kLogs) {
        Aside moved{database + ext, copy + ".old" + ext, {}};
        Status log;
        if (!readStatus(folder, moved.log.c_str(), &log)) {
            if (errno == ENOENT)
                continue;
            putBack(folder, *aside);
            return false;
        }
        moved.id = log.id;
        if (!renameToFree(folder, moved.log, moved.aside)) {
            putBack(folder, *aside);
            return false;
        }
        aside->push_back(std::move(moved));
    }
    return true;
}

// The folder as it is now, not as it was when it was opened.
bool folderRefused(const OpenFolder &folder, uid_t uid, SwapOutcome *why)
{
    Status now;
    if (!readStatus(folder.fd.get(), "", &now) || now.owner != uid)
        *why = SwapOutcome::NotYours;
    else if (now.mode & (S_IWGRP | S_IWOTH))
        *why = SwapOutcome::Shared;
    else
        return false;
    return true;
}

} // namespace

bool isCopyName(const std::string &name)
{
    return plainName(name) && name.find(".purgely-") != std::string::npos;
}

bool databaseStamp(int folder, const std::string &name, std::string *stamp)
{
    stamp->clear();
    for (const char *ext : {"", "-wal", "-journal"}) {
        if (!appendStamp(folder, name + ext, stamp))
            return false;
    }
    return true;
}

void setSwapPause(std::function<void(SwapStep)> pause)
{
    g_swapPause = std::move(pause);
}

Swapped swapIn(const OpenFolder &folder, const std::string &database, const std::string &copy,
               const std::string &stamp, uid_t uid)
{
    Swapped swapped;
    if (folderRefused(folder, uid, &swapped.outcome))
        return swapped;
    const int at = folder.fd.get();
    const auto fails = [&swapped](SwapOutcome why) {
        swapped.outcome = why;
        return swapped;
    };
    if (!plainName(database) || !isCopyName(copy) || copy == database)
        return fails(SwapOutcome::CopyRefused);
    const Fd file(
        ::openat(at, copy.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    Status opened;
    if (!file || !readStatus(file.get(), "", &opened) || !S_ISREG(opened.mode) ||
        opened.owner != uid || opened.links != 1)
        return fails(SwapOutcome::CopyRefused);
    Status original;
    if (!readStatus(at, database.c_str(), &original) || !S_ISREG(original.mode))
        return fails(SwapOutcome::Changed);
    if (::fchmod(file.get(), original.mode & 07777) != 0)
        return fails(SwapOutcome::Mode);
    pauseAt(SwapStep::CopyReady);

    std::string now;
    if (!databaseStamp(at, database, &now) || now != stamp)
        return fails(SwapOutcome::Changed);
    std::vector<Seen> shm;
    if (!unlocked(at, database, uid, &swapped.holder, nullptr) ||
        !unlocked(at, database + "-shm", uid, &swapped.holder, &shm))
        return fails(SwapOutcome::InUse);
    Status copyShm;
    if (readStatus(at, (copy + "-shm").c_str(), &copyShm) && S_ISREG(copyShm.mode) &&
        copyShm.owner == uid)
        shm.push_back({copy + "-shm", copyShm.id});

    std::vector<Aside> aside;
    if (!logsAside(at, database, copy, &aside))
        return fails(SwapOutcome::LogStays);
    pauseAt(SwapStep::LogsAside);
    Status still;
    if (!readStatus(at, copy.c_str(), &still) || !(still.id == opened.id) ||
        ::renameat(at, copy.c_str(), at, database.c_str()) != 0) {
        putBack(at, aside);
        return fails(SwapOutcome::NotPlaced);
    }
    pauseAt(SwapStep::Placed);
    for (const Aside &log : aside)
        removeFile(at, log.aside.c_str(), &log.id);
    for (const Seen &left : shm)
        removeFile(at, left.name.c_str(), &left.id);
    return swapped;
}

int removeCopy(const OpenFolder &folder, const std::string &copy, uid_t uid)
{
    SwapOutcome why = SwapOutcome::Done;
    if (folderRefused(folder, uid, &why) || !isCopyName(copy))
        return -1;
    int stayed = 0;
    for (const char *ext : {"", "-wal", "-journal", "-shm"}) {
        const std::string name = copy + ext;
        Status status;
        if (!readStatus(folder.fd.get(), name.c_str(), &status)) {
            stayed += errno == ENOENT ? 0 : 1;
            continue;
        }
        const bool mine = S_ISREG(status.mode) && status.owner == uid;
        pauseAt(SwapStep::CopyRead);
        const Removal removal =
            mine ? removeFile(folder.fd.get(), name.c_str(), &status.id) : Removal::Changed;
        stayed += removal == Removal::Removed || removal == Removal::Gone ? 0 : 1;
    }
    return stayed;
}

} // namespace purgely::sweep
