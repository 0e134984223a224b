#include "core/fs/boundedfile.h"

#include "core/fs/boundedfile_p.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace purgely {

namespace {

// Why a file of this type is not read.
Failure refusal(mode_t mode)
{
    if (S_ISDIR(mode))
        return Failure(QCoreApplication::translate("BoundedFile", "it is a folder, not a file"));
    if (S_ISFIFO(mode))
        return Failure(
            QCoreApplication::translate("BoundedFile", "it is a pipe, not a regular file"));
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return Failure(
            QCoreApplication::translate("BoundedFile", "it is a device, not a regular file"));
    if (S_ISSOCK(mode))
        return Failure(
            QCoreApplication::translate("BoundedFile", "it is a socket, not a regular file"));
    return Failure(QCoreApplication::translate("BoundedFile", "it is not a regular file"));
}

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

BoundedRead readBoundedFile(const QString &path, qint64 maxBytes)
{
    BoundedRead result;
    const QByteArray name = QFile::encodeName(path);

    // Look before opening: opening a device can do things of its own (a tape
    // rewinds, a terminal becomes ours), and a pipe would wait for a writer.
    struct stat before
    {
    };
    if (::stat(name.constData(), &before) != 0) {
        result.failure = Failure::fromSystem(errno);
        return result;
    }
    if (!S_ISREG(before.st_mode)) {
        result.failure = refusal(before.st_mode);
        return result;
    }

    // The path may have been swapped since: never wait in open(), and check
    // again what was really opened.
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        result.failure = Failure::fromSystem(errno);
        return result;
    }
    struct stat opened
    {
    };
    if (::fstat(file.get(), &opened) != 0) {
        result.failure = Failure::fromSystem(errno);
        return result;
    }
    if (!S_ISREG(opened.st_mode)) {
        result.failure = refusal(opened.st_mode);
        return result;
    }

    // One byte more than the bound tells whether anything was left out.
    const qint64 want = std::max<qint64>(0, maxBytes) + 1;
    result.bytes.resize(want);
    qint64 got = 0;
    while (got < want) {
        const ssize_t n = ::read(file.get(), result.bytes.data() + got, size_t(want - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            result.failure = Failure::fromSystem(errno);
            result.bytes.clear();
            return result;
        }
        if (n == 0)
            break;
        got += n;
    }
    result.bytes.truncate(got);
    if (got > maxBytes) {
        result.bytes.truncate(maxBytes);
        result.cut = true;
        cutAtTextBoundary(result.bytes);
    }
    return result;
}

} // namespace purgely
