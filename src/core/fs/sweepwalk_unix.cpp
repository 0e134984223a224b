// The walk below a cleaned folder, by the rule at the head of sweep_unix.cpp.

#include "core/fs/sweep.h"
#include "core/fs/sweep_p.h"
#include "core/fs/sweeptext.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

// A file is selected only while its status read names the inode its folder's
// listing gave: a listing whose inodes were cut short would select nothing.
static_assert(sizeof(dirent::d_ino) >= sizeof(unsigned long long));

namespace purgely::sweep {

Walk::Walk(Mode mode, uid_t uid, const Selection &selection, const KeepList &keep)
    : m_mode(mode), m_uid(uid), m_selection(selection), m_keep(keep),
      m_excluded(selection.excluded.begin(), selection.excluded.end())
{
}

// The exclusion set is built from the selection, so the two are replaced together; otherwise
// visitEntry() would go on sparing the previous selection's paths.
void Walk::setSelection(const Selection &selection)
{
    m_selection = selection;
    m_excluded = {selection.excluded.begin(), selection.excluded.end()};
}

// The count rises even when no onProblem callback is set, so a silent walk still knows that
// something failed.
void Walk::noteFailure(const std::string &sentence)
{
    ++m_failures;
    if (onProblem)
        onProblem(sentence);
}

// Walks everything below the folder but never removes the folder itself. The result is true when
// nothing in it stays; in a preview, when nothing would. A folder the keep list covers, under
// either its physical or its given path, is not read at all and yields false. The set of removed
// top entries starts afresh here, so a caller who needs it copies it before the next run.
bool Walk::run(const OpenFolder &folder, const std::string &given)
{
    m_goneTop.clear();
    if (m_keep.keepsOrAbove(folder.physical) || m_keep.keepsOrAbove(given))
        return false;
    // The status of the starting folder is the yardstick for sameMount() throughout the walk.
    m_root = folder.status;
    std::string physical = folder.physical;
    std::string shown = given;
    return visit(folder.fd.get(), physical, shown, 0);
}

bool Walk::visit(int folder, std::string &physical, std::string &given, int depth)
{
    // The names first, each with the inode the folder gives it, in one
    // piece: the folder is read whole before anything in it is removed.
    std::string names;
    std::vector<Named> entries;
    {
        const int copy = ::dup(folder);
        DIR *listing = copy >= 0 ? ::fdopendir(copy) : nullptr;
        if (!listing) {
            if (copy >= 0)
                ::close(copy);
            return false;
        }
        ::rewinddir(listing);
        while (const dirent *entry = ::readdir(listing)) {
            const char *name = entry->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            const size_t length = std::strlen(name);
            entries.push_back(
                {names.size(), length, static_cast<unsigned long long>(entry->d_ino)});
            names.append(name, length + 1);
        }
        ::closedir(listing);
    }
    bool empty = true;
    for (const Named &entry : entries) {
        const char *name = names.c_str() + entry.at;
        const auto physicalLength = physical.size();
        const auto givenLength = given.size();
        physical.append("/", 1).append(name, entry.length);
        given.append("/", 1).append(name, entry.length);
        const Outcome outcome = visitEntry(folder, name, entry.inode, physical, given, depth);
        if (depth == 0 && recordTop && outcome == Outcome::Removed)
            m_goneTop.emplace(name, entry.length);
        empty = empty && outcome != Outcome::Stays;
        physical.resize(physicalLength);
        given.resize(givenLength);
    }
    return empty;
}

Walk::Outcome Walk::visitEntry(int folder, const char *name, unsigned long long listed,
                               std::string &physical, std::string &given, int depth)
{
    // What the name alone decides comes before the status is read, so that
    // the read that selects a file is the last step before its removal.
    if ((!m_excluded.empty() && m_excluded.count(physical)) ||
        (depth == 0 && staysTop && staysTop(name)) ||
        matchesAny(m_selection.skipNames, name, false))
        return Outcome::Stays;
    const bool kept = m_keep.keeps(physical) || m_keep.keeps(given);
    if (m_selection.skipOpen)
        readOpenFiles();
    if (pause)
        pause(Step::Listed, physical);
    Status status;
    if (!readStatus(folder, name, &status))
        return errno == ENOENT ? Outcome::Gone : Outcome::Stays;
    if (!sameMount(status, m_root))
        return Outcome::Stays;
    const bool own = status.owner == m_uid;
    if (!S_ISDIR(status.mode)) {
        // A file only while its name stands for the file the folder's
        // listing gave: one that took the name since is no entry the walk
        // read, and its status, read just now, was not what selected it.
        if (status.id.inode != listed || !own || !selectedFile(status, name) || held(status))
            return Outcome::Stays;
        if (kept) {
            list(physical, false, true, status);
            return Outcome::Stays;
        }
        if (m_mode == Mode::List) {
            list(physical, false, false, status);
            return Outcome::Removed;
        }
        // Nothing between the status read and the removal but the tests of
        // what was read: no second read is needed to know the name's file.
        switch (removeFile(folder, name, nullptr)) {
        case Removal::Removed:
            list(physical, false, false, status);
            return Outcome::Removed;
        case Removal::Gone:
            return Outcome::Gone;
        case Removal::Changed:
            return Outcome::Stays;
        case Removal::Failed:
            noteFailure(sentence("could not remove %1", {shownPath(physical)}));
            return Outcome::Stays;
        }
        return Outcome::Stays;
    }
    if (pause)
        pause(Step::Statted, physical);
    const bool goes = own && selectedFolder(status, name);
    if (kept) {
        if (goes && !held(status))
            list(physical, true, true, status);
        return Outcome::Stays;
    }
    if (m_selection.maxDepth > 0 && depth + 2 > m_selection.maxDepth)
        return Outcome::Stays;
    Fd sub;
    mode_t restore = 0;
    if (!openForWalk(folder, name, status, physical, &sub, &restore))
        return Outcome::Stays;
    if (pause)
        pause(Step::FolderOpen, physical);
    const bool emptied = visit(sub.get(), physical, given, depth + 1);
    if (restore)
        ::fchmod(sub.get(), restore & 07777);
    if (!emptied || !goes || held(status))
        return Outcome::Stays;
    if (m_mode == Mode::List) {
        list(physical, true, false, status);
        return Outcome::Removed;
    }
    // The name must still stand for the folder just emptied.
    Status now;
    if (!readStatus(folder, name, &now) || !(now.id == status.id))
        return Outcome::Stays;
    if (::unlinkat(folder, name, AT_REMOVEDIR) != 0) {
        if (errno == ENOENT)
            return Outcome::Gone;
        noteFailure(sentence("could not remove %1", {shownPath(physical)}));
        return Outcome::Stays;
    }
    list(physical, true, false, status);
    return Outcome::Removed;
}

// Opens a folder for reading and makes sure it is the one visitEntry() looked at. On success the
// descriptor goes to out, and restore is non-zero if the caller must put a permission back after
// the walk; the caller starts it at 0.
bool Walk::openForWalk(int parent, const char *name, const Status &seen, const std::string &path,
                       Fd *out, mode_t *restore)
{
    const bool own = seen.owner == m_uid;
    Fd folder;
    if (m_selection.makeOpen && own && (seen.mode & 0700) != 0700) {
        // Opened first without reading it; then the folder opened, and no
        // other, gets the permission, through its own descriptor.
        Fd handle(::openat(parent, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        Status opened;
        if (!handle || !readStatus(handle.get(), "", &opened) || !(opened.id == seen.id))
            return false;
        const mode_t mode = opened.mode & 07777;
        // Listing needs read and search, removing needs write as well. A folder of mode 0050
        // becomes 0550 in a preview and 0750 in a run; one of mode 0500 is already enough for a
        // preview and is not touched.
        const mode_t wanted = mode | (m_mode == Mode::Remove ? 0700 : 0500);
        if (wanted != mode) {
            // fchmod() does not accept a descriptor opened with O_PATH, so the change goes through
            // its entry in /proc, which leads to the same folder.
            const std::string self = "/proc/self/fd/" + std::to_string(handle.get());
            if (::chmod(self.c_str(), wanted) != 0) {
                noteFailure(sentence("cannot read %1: left as it is", {shownPath(path)}));
                return false;
            }
            if (m_mode == Mode::List)
                *restore = mode | S_IFDIR; // marked, since a mode of 000 is restored too
        }
        // Opening "." from the handle reaches the folder already checked, without looking its name
        // up again.
        folder = Fd(::openat(handle.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    } else {
        folder = Fd(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    if (!folder) {
        // Only the user's own folders are reported as unreadable; other users' closed folders are
        // expected and passed over in silence.
        if ((errno == EACCES || errno == EPERM) && own)
            noteFailure(sentence("cannot read %1: left as it is", {shownPath(path)}));
        return false;
    }
    Status opened;
    // The name was looked up a second time for the opening, so the identity and the mount are
    // compared again on the open descriptor. On a mismatch any permission changed for a preview is
    // put back at once.
    if (!readStatus(folder.get(), "", &opened) || !(opened.id == seen.id) ||
        !sameMount(opened, m_root)) {
        if (*restore)
            ::fchmod(folder.get(), *restore & 07777);
        *restore = 0;
        return false;
    }
    *out = std::move(folder);
    return true;
}

// Every condition that is set must hold: an empty list of names admits any name, and a negative
// olderThan any age. Both the modification and the change time must be older than the limit. With
// now 1000 and olderThan 100, a file modified at 880 but changed at 950 stays, and so does one
// exactly 100 old.
bool Walk::selectedFile(const Status &status, const char *name) const
{
    if (m_selection.regularOnly && !S_ISREG(status.mode))
        return false;
    if (!m_selection.names.empty() && !matchesAny(m_selection.names, name, true))
        return false;
    if (m_selection.olderThan >= 0 && (m_selection.now - status.modified <= m_selection.olderThan ||
                                       m_selection.now - status.changed <= m_selection.olderThan))
        return false;
    return true;
}

// Says whether a folder may go once it is empty; it does not look at the contents. Only
// WhenSelected applies the names and the age, with the same bounds as for files.
bool Walk::selectedFolder(const Status &status, const char *name) const
{
    switch (m_selection.folders) {
    case Selection::Folders::Stay:
        return false;
    case Selection::Folders::WhenEmpty:
        return true;
    case Selection::Folders::WhenSelected:
        break;
    }
    if (!m_selection.names.empty() && !matchesAny(m_selection.names, name, true))
        return false;
    return m_selection.olderThan < 0 ||
           (m_selection.now - status.modified > m_selection.olderThan &&
            m_selection.now - status.changed > m_selection.olderThan);
}

void Walk::readOpenFiles()
{
    if (m_openRead)
        return;
    // What the user's processes hold open or work in, read once, before the
    // first entry's status, so that it never comes between a file's status
    // read and its removal. Other users' processes cannot be looked into,
    // and hold none of the user's files that could be told apart. This
    // walk's own folders are left out: it holds them open itself.
    m_openRead = true;
    const std::string walker = std::to_string(::getpid());
    DIR *processes = ::opendir("/proc");
    while (processes && (errno = 0, true)) {
        const dirent *entry = ::readdir(processes);
        if (!entry)
            break;
        if (entry->d_name[0] < '0' || entry->d_name[0] > '9' || walker == entry->d_name)
            continue;
        const std::string base = std::string("/proc/") + entry->d_name;
        struct stat self = {};
        if (::stat(base.c_str(), &self) != 0 || self.st_uid != m_uid)
            continue;
        struct stat held = {};
        if (::stat((base + "/cwd").c_str(), &held) == 0)
            m_open.insert({static_cast<unsigned long long>(held.st_dev), held.st_ino});
        DIR *descriptors = ::opendir((base + "/fd").c_str());
        while (descriptors) {
            const dirent *fd = ::readdir(descriptors);
            if (!fd)
                break;
            if (fd->d_name[0] == '.')
                continue;
            if (::stat((base + "/fd/" + fd->d_name).c_str(), &held) == 0)
                m_open.insert({static_cast<unsigned long long>(held.st_dev), held.st_ino});
        }
        if (descriptors)
            ::closedir(descriptors);
    }
    if (processes)
        ::closedir(processes);
}

bool Walk::held(const Status &status)
{
    if (!m_selection.skipOpen)
        return false;
    readOpenFiles();
    return m_open.count(status.id) > 0;
}

// Reports an entry and, unless it is kept, adds it to the totals. Kept entries are told only in a
// preview. A run calls this after the removal has succeeded, so the totals hold nothing that
// failed.
void Walk::list(std::string_view path, bool folder, bool kept, const Status &status)
{
    if (kept && m_mode != Mode::List)
        return;
    if (!kept)
        countFreed(status);
    if (onListed)
        onListed({path, folder, kept, folder ? 0 : status.size});
}

void Walk::countFreed(const Status &status)
{
    ++m_count;
    // Counts the space taken on disk in units of 512 bytes, not the length: a sparse file frees
    // less than its size.
    long long bytes = status.blocks * 512;
    if (!S_ISDIR(status.mode) && status.links > 1) {
        // The blocks are released with the last link: a preview sees every
        // link with the same count, a run sees it fall.
        const auto seen = ++m_linksSeen[status.id];
        if (seen < status.links)
            bytes = 0;
    }
    m_freed += bytes;
}

// Removes files given by their paths relative to the folder, without walking it. The selection is
// not consulted, but owner, mount and keep list are. A path that does not qualify is passed over
// silently, and the next one is tried.
void Walk::removeNamed(const OpenFolder &folder, const std::string &given,
                       const std::vector<std::string> &relatives)
{
    m_root = folder.status;
    for (const auto &relative : relatives) {
        // At most one folder level is accepted: "sub/cache.db" gives the folder "sub" and the name
        // "cache.db", while "a/b/c" gives "a/b", which contains a slash and is skipped.
        const auto slash = relative.rfind('/');
        const std::string name = slash == std::string::npos ? relative : relative.substr(slash + 1);
        Fd holder(::openat(folder.fd.get(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (slash != std::string::npos) {
            // A folder of the user's on the same mount, never through a link.
            const std::string up = relative.substr(0, slash);
            Status seen;
            Status opened;
            if (up.find('/') != std::string::npos || up == "." || up == ".." ||
                !readStatus(holder.get(), up.c_str(), &seen) || !S_ISDIR(seen.mode) ||
                seen.owner != m_uid || !sameMount(seen, m_root))
                continue;
            holder = Fd(
                ::openat(holder.get(), up.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            // The folder is compared by identity after opening, because its name could have come
            // to mean another one since the status was read.
            if (!holder || !readStatus(holder.get(), "", &opened) || !(opened.id == seen.id))
                continue;
        }
        if (name.empty() || name == "." || name == "..")
            continue;
        Status status;
        if (!holder || !readStatus(holder.get(), name.c_str(), &status) ||
            !(S_ISREG(status.mode) || S_ISLNK(status.mode)) || status.owner != m_uid ||
            !sameMount(status, m_root))
            continue;
        const std::string physical = folder.physical + '/' + relative;
        std::string shown = given;
        shown += '/';
        shown += relative;
        if (m_keep.keepsOrAbove(physical) || m_keep.keepsOrAbove(shown)) {
            list(physical, false, true, status);
            continue;
        }
        if (m_mode == Mode::List) {
            list(physical, false, false, status);
            continue;
        }
        switch (removeFile(holder.get(), name.c_str(), &status.id)) {
        case Removal::Removed:
            list(physical, false, false, status);
            break;
        case Removal::Failed:
            noteFailure(sentence("could not remove %1", {shownPath(physical)}));
            break;
        case Removal::Gone:
        case Removal::Changed:
            break;
        }
    }
}

// Empties the trash's files first, then expunged, and the descriptions in info last, since which
// descriptions may go depends on what is left in files. A missing subfolder is no failure. The
// walk's selection serves for the contents and is put back at the end.
void emptyTrash(Walk &walk, const OpenFolder &trash, const std::string &given, uid_t uid)
{
    const Selection contents = walk.selection();
    walk.recordTop = true;
    OpenFolder files;
    std::string why;
    std::unordered_set<std::string> gone;
    switch (openBelow(trash, "files", uid, &files, &why)) {
    case Opened::Yes:
        walk.run(files, given + "/files");
        // Copied now, because the run over expunged clears the walk's own record.
        gone = walk.goneTop();
        break;
    case Opened::Missing:
        break;
    case Opened::Refused:
    case Opened::Failed:
        // Its records are all that lets the entries be restored: they stay.
        walk.noteFailure(
            sentence("skipped %1/files: %2; the trash is left as it is", {shownPath(given), why}));
        return;
    }
    OpenFolder expunged;
    switch (openBelow(trash, "expunged", uid, &expunged, &why)) {
    case Opened::Yes:
        walk.run(expunged, given + "/expunged");
        break;
    case Opened::Missing:
        break;
    case Opened::Refused:
    case Opened::Failed:
        walk.noteFailure(sentence("skipped %1/expunged: %2", {shownPath(given), why}));
        break;
    }
    OpenFolder info;
    switch (openBelow(trash, "info", uid, &info, &why)) {
    case Opened::Yes:
        break;
    case Opened::Missing:
        return;
    case Opened::Refused:
    case Opened::Failed:
        walk.noteFailure(sentence("skipped %1/info: %2", {shownPath(given), why}));
        return;
    }
    const bool listing = walk.mode() == Walk::Mode::List;
    // A description stays while its entry does: one that is there now and
    // was not (in a preview: would not be) removed by the walk, also an
    // entry trashed meanwhile.
    walk.staysTop = [&](const std::string &name) {
        // "a.txt.trashinfo" describes the entry "a.txt". A name without the suffix, or nothing but
        // the suffix, describes no entry and is not held back here.
        static const std::string suffix = ".trashinfo";
        if (name.size() <= suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            return false;
        const std::string entry = name.substr(0, name.size() - suffix.size());
        Status status;
        // Without a files folder there is no descriptor, so no entry is there and no description
        // is held back.
        const bool there = files.fd && readStatus(files.fd.get(), entry.c_str(), &status);
        return there && !(listing && gone.count(entry));
    };
    // The descriptions are judged by a default selection: the names, ages and exclusions meant for
    // the contents do not apply to them.
    Selection records;
    walk.setSelection(records);
    walk.run(info, given + "/info");
    // The function refers to local variables here, so it must not outlive this call.
    walk.staysTop = nullptr;
    walk.recordTop = false;
    walk.setSelection(contents);
}

} // namespace purgely::sweep
