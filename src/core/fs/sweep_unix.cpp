// The rule every removal in Purgely holds to (the README says the same):
//
// 1. A starting point (the home folder, an XDG base folder, a temporary
//    folder, a trash folder, a browser profile named by the browser's own
//    configuration) is opened from / one component at a time, never through
//    a path that may have changed since it was checked. A link on the way is
//    followed only while a starting point is opened, and only when the link
//    belongs to the user or to root, and so does the folder holding it, and
//    that folder cannot be written by others, or is sticky and the link is
//    the user's: the kernel's protected_symlinks test, applied whatever the
//    system's setting. The folder reached is the user's (a sticky folder of
//    root's, such as /tmp, for the temporary folders), never /, never a
//    folder above the home folder, and never the home folder itself except
//    for the files directly in it. A trash folder on another disk is itself
//    no link; a Firefox profile holds prefs.js or times.json.
// 2. Below a starting point no link is ever followed: every folder from it
//    down to a cleaned folder is a real folder of the user's, opened with
//    O_NOFOLLOW relative to the one above and checked by its device and inode
//    against what was read of it.
// 3. Below a cleaned folder every subfolder is opened the same way, relative
//    to the open folder above it, and entered only when it is the folder that
//    was read (device and inode) on the same mount (the mount id, so that a
//    bind mount of the same disk counts as another): a mount point and all
//    below it stay.
// 4. Only the user's own entries go, each with unlinkat() relative to the
//    open folder that holds it, a file only while its name still stands for
//    the file that was read: in a walk, the inode the folder's listing gave
//    it, whose status, read as the last step before the removal, is what
//    selected it; a folder only once nothing below it stays, and while its
//    name still stands for the folder emptied. A path on the keep list stays
//    with everything below it; a list that exists and cannot be read refuses
//    the run.
// 5. Permissions change only on what was opened (fchmod, or chmod of the
//    descriptor's own /proc entry), never through a path.
// 6. The same walk lists and removes: a preview and a run select the same
//    entries. What could not be read or removed of the user's is named and
//    makes the run fail; a folder the item never cleans is never opened.
// 7. Freed space counts the blocks really released: a file's blocks once its
//    last link goes.
// 8. The cookies item's edit of a database with kept sites renames and
//    removes through the helper too (sweepswap_unix.cpp, with its own rules
//    S1 to S10): the profile folder is opened as a starting point, the
//    changed copy gets the database's mode through its descriptor, and the
//    logs set aside, the copy's rename over the database and the removal of
//    what is left are done with renameat() and removeFile() on that open
//    folder. The scripts hold no command that removes, renames or changes a
//    mode.

#include "core/fs/sweep.h"
#include "core/fs/sweep_p.h"
#include "core/fs/sweeptext.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace purgely::sweep {

Fd::~Fd()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

Fd &Fd::operator=(Fd &&other) noexcept
{
    if (this != &other) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = other.release();
    }
    return *this;
}

int Fd::release()
{
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    return descriptor;
}

bool readStatus(int folder, const char *name, Status *status)
{
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (*name ? 0 : AT_EMPTY_PATH);
#if defined(__linux__) && defined(STATX_MNT_ID)
    struct statx read = {};
    if (::statx(folder, name, flags, STATX_BASIC_STATS | STATX_MNT_ID, &read) != 0)
        return false;
    status->id = {makedev(read.stx_dev_major, read.stx_dev_minor), read.stx_ino};
    status->mountId = (read.stx_mask & STATX_MNT_ID) ? read.stx_mnt_id : 0;
    status->mode = read.stx_mode;
    status->owner = read.stx_uid;
    status->links = read.stx_nlink;
    status->size = static_cast<long long>(read.stx_size);
    status->blocks = static_cast<long long>(read.stx_blocks);
    status->modified = read.stx_mtime.tv_sec;
    status->changed = read.stx_ctime.tv_sec;
#else
    struct stat read = {};
    if (::fstatat(folder, name, &read, flags & ~AT_NO_AUTOMOUNT) != 0)
        return false;
    status->id = {static_cast<unsigned long long>(read.st_dev), read.st_ino};
    status->mountId = 0;
    status->mode = read.st_mode;
    status->owner = read.st_uid;
    status->links = read.st_nlink;
    status->size = read.st_size;
    status->blocks = read.st_blocks;
    status->modified = read.st_mtime;
    status->changed = read.st_ctime;
#endif
    return true;
}

namespace {

constexpr int kFollowLimit = 40;

std::function<void(const std::string &)> g_openingPause;

std::vector<std::string> components(const std::string &path)
{
    std::vector<std::string> parts;
    std::string::size_type at = 0;
    while (at <= path.size()) {
        const auto slash = path.find('/', at);
        const auto end = slash == std::string::npos ? path.size() : slash;
        if (end > at)
            parts.push_back(path.substr(at, end - at));
        at = end + 1;
    }
    return parts;
}

std::string joined(const std::vector<std::string> &parts)
{
    std::string path;
    for (const auto &part : parts)
        path += '/' + part;
    return path.empty() ? "/" : path;
}

bool readLink(int folder, const char *name, std::string *target)
{
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = ::readlinkat(folder, name, buffer.data(), buffer.size());
        if (length < 0)
            return false;
        if (static_cast<size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<size_t>(length));
            *target = buffer;
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The kernel's protected_symlinks test: a link may be followed when it and
// the folder holding it are the user's or root's, and the folder is not
// writable by others, or is sticky and the link is the user's.
bool mayFollow(const Status &link, const Status &holder, uid_t uid)
{
    const bool linkTrusted = link.owner == uid || link.owner == 0;
    const bool holderTrusted = holder.owner == uid || holder.owner == 0;
    const bool shared = (holder.mode & (S_IWGRP | S_IWOTH)) != 0;
    const bool stickyOwn = (holder.mode & S_ISVTX) != 0 && link.owner == uid;
    return linkTrusted && holderTrusted && (!shared || stickyOwn);
}

Opened failed(std::string *why, const std::string &reason, Opened how = Opened::Refused)
{
    *why = reason;
    return how;
}

} // namespace

void setOpeningPause(std::function<void(const std::string &)> pause)
{
    g_openingPause = std::move(pause);
}

Opened openStart(const std::string &path, StartKind kind, uid_t uid, const OpenFolder *home,
                 OpenFolder *out, std::string *why)
{
    if (path.empty() || path.front() != '/')
        return failed(why, sentence("not an absolute path"));
    std::vector<std::string> pending = components(path);
    std::reverse(pending.begin(), pending.end());
    Fd at(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!at)
        return failed(why, std::strerror(errno), Opened::Failed);
    std::vector<std::string> physical;
    int followed = 0;
    while (!pending.empty()) {
        const std::string part = pending.back();
        pending.pop_back();
        if (part == ".")
            continue;
        if (part == "..") {
            // Physically up: the folder that holds the one reached, which
            // every component so far was checked to be a real folder of.
            if (!physical.empty()) {
                Fd up(::openat(at.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
                if (!up)
                    return failed(why, sentence("it cannot be reached"), Opened::Failed);
                at = std::move(up);
                physical.pop_back();
            }
            continue;
        }
        Status seen;
        if (!readStatus(at.get(), part.c_str(), &seen)) {
            if (errno == ENOENT || errno == ENOTDIR)
                return Opened::Missing;
            return failed(why, sentence("it cannot be reached"), Opened::Failed);
        }
        if (S_ISLNK(seen.mode)) {
            if (kind == StartKind::Exact && pending.empty())
                return failed(why, sentence("it is a symbolic link"));
            Status holder;
            if (!readStatus(at.get(), "", &holder) || !mayFollow(seen, holder, uid)) {
                physical.push_back(part);
                return failed(why, sentence("it is reached through %1, a link that another user "
                                            "could have laid",
                                            {joined(physical)}));
            }
            std::string target;
            if (++followed > kFollowLimit || !readLink(at.get(), part.c_str(), &target))
                return failed(why, sentence("its links cannot be followed"), Opened::Failed);
            if (!target.empty() && target.front() == '/') {
                at = Fd(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                physical.clear();
            }
            auto more = components(target);
            pending.insert(pending.end(), more.rbegin(), more.rend());
            continue;
        }
        if (!S_ISDIR(seen.mode))
            return Opened::Missing;
        if (g_openingPause)
            g_openingPause(joined(physical) + (physical.empty() ? "" : "/") + part);
        Fd next(::openat(at.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        Status opened;
        if (!next || !readStatus(next.get(), "", &opened) || !(opened.id == seen.id))
            return failed(why, sentence("it changed while it was checked"));
        at = std::move(next);
        physical.push_back(part);
    }
    if (physical.empty())
        return failed(why, sentence("it is the root folder"));
    const std::string reached = joined(physical);
    Status self;
    if (!readStatus(at.get(), "", &self))
        return failed(why, sentence("it cannot be reached"), Opened::Failed);
    if (kind != StartKind::Home && home) {
        if (self.id == home->status.id)
            return failed(why, sentence("it is the home folder itself"));
        if (home->physical.compare(0, reached.size() + 1, reached + '/') == 0)
            return failed(why, sentence("it leads to %1, above the home folder", {reached}));
    }
    if (self.owner != uid) {
        // Only a shared temporary folder of root's, sticky, may be another's.
        const bool sharedTemp = kind == StartKind::Own && self.owner == 0 && (self.mode & S_ISVTX);
        if (!sharedTemp)
            return failed(why, sentence("it is not owned by you"));
    }
    if (kind == StartKind::Firefox) {
        Status file;
        const auto real = [&](const char *name) {
            return readStatus(at.get(), name, &file) && S_ISREG(file.mode);
        };
        if (!real("prefs.js") && !real("times.json"))
            return failed(
                why, sentence("it holds no prefs.js or times.json, so it is no Firefox profile"));
    }
    out->fd = std::move(at);
    out->physical = reached;
    out->status = self;
    return Opened::Yes;
}

Opened openBelow(const OpenFolder &top, const std::string &relative, uid_t uid, OpenFolder *out,
                 std::string *why)
{
    Fd at(::openat(top.fd.get(), ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!at)
        return failed(why, sentence("it cannot be reached"), Opened::Failed);
    std::string physical = top.physical;
    Status status = top.status;
    for (const auto &part : components(relative)) {
        if (part == "." || part == "..")
            return failed(why, sentence("it is not a plain path"));
        physical += '/' + part;
        Status seen;
        if (!readStatus(at.get(), part.c_str(), &seen)) {
            if (errno == ENOENT || errno == ENOTDIR)
                return Opened::Missing;
            return failed(why, sentence("could not enter it"), Opened::Failed);
        }
        if (S_ISLNK(seen.mode))
            return failed(why, sentence("%1 is a symbolic link", {physical}));
        if (!S_ISDIR(seen.mode))
            return Opened::Missing;
        if (seen.owner != uid)
            return failed(why, sentence("%1 is not owned by you", {physical}));
        if (g_openingPause)
            g_openingPause(physical);
        Fd next(::openat(at.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        Status opened;
        if (!next || !readStatus(next.get(), "", &opened) || !(opened.id == seen.id))
            return failed(why, sentence("it changed while it was checked"));
        at = std::move(next);
        status = opened;
    }
    Fd readable(::openat(at.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!readable) {
        if (errno == EACCES || errno == EPERM)
            return failed(why, sentence("it cannot be read"), Opened::Failed);
        return failed(why, std::strerror(errno), Opened::Failed);
    }
    out->fd = std::move(readable);
    out->physical = physical;
    out->status = status;
    return Opened::Yes;
}

Fd openWithoutLinks(const std::string &path)
{
    if (path.empty() || path.front() != '/') {
        errno = EINVAL;
        return Fd();
    }
    Fd at(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (const auto &part : components(path)) {
        if (!at)
            break;
        at = Fd(::openat(at.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    return at;
}

Removal removeFile(int folder, const char *name, const Identity *expected)
{
    if (expected) {
        Status now;
        if (!readStatus(folder, name, &now))
            return errno == ENOENT ? Removal::Gone : Removal::Failed;
        if (!(now.id == *expected) || S_ISDIR(now.mode))
            return Removal::Changed;
    }
    // unlinkat() without AT_REMOVEDIR never removes a folder.
    if (::unlinkat(folder, name, 0) == 0)
        return Removal::Removed;
    if (errno == ENOENT)
        return Removal::Gone;
    if (errno == EISDIR || errno == EPERM) {
        Status now;
        if (readStatus(folder, name, &now) && S_ISDIR(now.mode))
            return Removal::Changed;
        errno = EPERM;
    }
    return Removal::Failed;
}

bool readToEnd(int descriptor, std::string *text)
{
    char buffer[1 << 16];
    for (ssize_t got; (got = ::read(descriptor, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        text->append(buffer, static_cast<size_t>(got));
    }
    return true;
}

bool KeepList::read(const std::string &file)
{
    // Never waiting for a writer: a pipe at the list's path is no list.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return errno == ENOENT || errno == ENOTDIR;
    const Fd opened(descriptor);
    struct stat status = {};
    if (::fstat(descriptor, &status) != 0)
        return false;
    if (!S_ISREG(status.st_mode)) {
        errno = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    std::string text;
    if (!readToEnd(descriptor, &text))
        return false;
    const std::string_view all(m_texts.emplace_back(std::move(text)));
    m_paths.reserve(static_cast<size_t>(std::count(all.begin(), all.end(), '\n')) + 1);
    for (size_t at = 0; at < all.size();) {
        size_t end = all.find('\n', at);
        if (end == std::string_view::npos)
            end = all.size();
        insert(all.substr(at, end - at));
        at = end + 1;
    }
    return true;
}

void KeepList::add(std::string_view line)
{
    insert(m_texts.emplace_back(line));
}

void KeepList::insert(std::string_view line)
{
    // An absolute path other than / itself; a trailing / means nothing.
    while (line.size() > 1 && line.back() == '/')
        line.remove_suffix(1);
    if (line.size() > 1 && line.front() == '/')
        m_paths.insert(line);
}

bool KeepList::keepsOrAbove(const std::string &path) const
{
    // Only absolute paths are kept; the walk up a relative one would never
    // reach the front.
    if (m_paths.empty() || path.empty() || path.front() != '/')
        return false;
    for (auto end = path.size(); end > 0; end = path.rfind('/', end - 1)) {
        if (keeps(std::string_view(path).substr(0, end)))
            return true;
        if (end == 0)
            break;
    }
    return false;
}

namespace {

// The bytes a path shows as they are; the others are escaped.
constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    for (int byte = 0x20; byte < 0x100; ++byte)
        plain[static_cast<size_t>(byte)] = byte != 0x7f && byte != '\\';
    return plain;
}();

bool plain(char c)
{
    return kPlain[static_cast<unsigned char>(c)];
}

// A size for people into `text`, which holds at least 32 bytes; its length.
size_t formatSize(long long bytes, char *text)
{
    // One decimal, rounded as printf's %.1f rounds the exact quotient (to
    // even on a tie), worked out in integers: the scripts gave sizes so.
    static const char *const units[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    char *end = text;
    int unit = 0;
    while (unit < 4 && bytes >> (10 * (unit + 1)) > 0)
        ++unit;
    if (unit == 0) {
        end = std::to_chars(end, text + 24, bytes).ptr;
    } else {
        const int shift = 10 * unit;
        const unsigned long long scaled = static_cast<unsigned long long>(bytes) * 10;
        unsigned long long tenths = scaled >> shift;
        const unsigned long long rest = scaled & ((1ULL << shift) - 1);
        const unsigned long long half = 1ULL << (shift - 1);
        if (rest > half || (rest == half && (tenths & 1)))
            ++tenths;
        end = std::to_chars(end, text + 24, tenths / 10).ptr;
        *end++ = '.';
        *end++ = static_cast<char>('0' + tenths % 10);
    }
    *end++ = ' ';
    for (const char *unitName = units[unit]; *unitName;)
        *end++ = *unitName++;
    return static_cast<size_t>(end - text);
}

} // namespace

void appendShownPath(std::string &out, std::string_view path)
{
    // Most paths need no escape: copied whole.
    if (std::all_of(path.begin(), path.end(), plain)) {
        out += path;
        return;
    }
    for (const char c : path) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += plain(c) ? c : '?';
    }
}

std::string shownPath(std::string_view path)
{
    std::string shown;
    appendShownPath(shown, path);
    return shown;
}

void appendListing(std::string &out, const Listed &entry, bool machine)
{
    char size[32];
    if (machine) {
        out += entry.kept ? "keep" : "remove";
        out += '\0';
        out.append(size,
                   static_cast<size_t>(std::to_chars(size, size + 32, entry.size).ptr - size));
        out += '\0';
        out += entry.path;
        out += '\0';
        return;
    }
    const size_t length = formatSize(entry.size, size);
    out += "  ";
    out.append(length < 10 ? 10 - length : 0, ' ');
    out.append(size, length);
    out += "  ";
    appendShownPath(out, entry.path);
    if (entry.folder)
        out += '/';
    if (entry.kept)
        out += sentence(" (kept)");
    else if (entry.note)
        out += sentence(" (%1)", {sentence(entry.note)});
    out += '\n';
}

std::string humanSize(long long bytes)
{
    char text[32];
    return {text, formatSize(bytes, text)};
}

} // namespace purgely::sweep
