#include "core/fs/wholefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace purgely {

namespace {

// A write past a file-size limit raises SIGXFSZ, which ends the program by
// default; ignored, the write fails with EFBIG and is told like any other.
void ignoreSizeLimitSignal()
{
    static const bool ignored = [] { return ::signal(SIGXFSZ, SIG_IGN) != SIG_ERR; }();
    Q_UNUSED(ignored);
}

bool writeAll(int file, const QByteArray &bytes)
{
    qsizetype at = 0;
    while (at < bytes.size()) {
        const ssize_t written = ::write(file, bytes.constData() + at, size_t(bytes.size() - at));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        at += written;
    }
    return true;
}

} // namespace

Failure replaceWholeFile(const QString &fileName, const QByteArray &bytes)
{
    ignoreSizeLimitSignal();
    const QByteArray path = QFile::encodeName(fileName);
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folderPath = slash > 0 ? path.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    const QByteArray name = path.mid(slash + 1);
    const int folder = ::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return Failure::fromSystem(errno);

    struct stat old = {};
    const bool hadOld = ::fstatat(folder, name.constData(), &old, 0) == 0 && S_ISREG(old.st_mode);
    QByteArray temporary;
    int file = -1;
    for (int attempt = 0; file < 0 && attempt < 16; ++attempt) {
        temporary = '.' + name + '.' +
                    QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".new";
        file = ::openat(folder, temporary.constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (file < 0 && errno != EEXIST)
            break;
    }
    if (file < 0) {
        const int code = errno;
        ::close(folder);
        return Failure::fromSystem(code);
    }
    struct stat written = {};
    bool whole = (!hadOld || ::fchmod(file, old.st_mode & 07777) == 0) && writeAll(file, bytes) &&
                 ::fsync(file) == 0 && ::fstat(file, &written) == 0;
    if (whole && written.st_size != bytes.size()) {
        errno = EIO;
        whole = false;
    }
    int code = errno;
    if (::close(file) != 0 && whole) {
        code = errno;
        whole = false;
    }
    if (whole && ::renameat(folder, temporary.constData(), folder, name.constData()) != 0) {
        code = errno;
        whole = false;
    }
    if (!whole)
        ::unlinkat(folder, temporary.constData(), 0);
    else
        ::fsync(folder); // the rename itself made durable; the data already is
    ::close(folder);
    return whole ? Failure() : Failure::fromSystem(code);
}

Failure appendToFile(const QString &fileName, qint64 oldSize, const QByteArray &bytes)
{
    ignoreSizeLimitSignal();
    // Looked at before it is opened (opening a device can do things of its
    // own), and opened never waiting for a writer: a pipe or a device swapped
    // in meanwhile is refused below without a byte written to it. A link to
    // the user's file is followed, as it is when the file is read.
    const QByteArray path = QFile::encodeName(fileName);
    struct stat looked = {};
    if (::stat(path.constData(), &looked) != 0)
        return Failure::fromSystem(errno);
    if (!S_ISREG(looked.st_mode))
        return Failure(QCoreApplication::translate("WholeFile", "it is not a regular file"));
    const int file =
        ::open(path.constData(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0)
        return Failure::fromSystem(errno);
    struct stat before = {};
    if (::fstat(file, &before) != 0) {
        const int code = errno;
        ::close(file);
        return Failure::fromSystem(code);
    }
    if (!S_ISREG(before.st_mode) || before.st_size != oldSize) {
        ::close(file);
        return Failure(
            S_ISREG(before.st_mode)
                ? QCoreApplication::translate("WholeFile", "it changed while it was read")
                : QCoreApplication::translate("WholeFile", "it is not a regular file"));
    }
    struct stat after = {};
    bool whole = writeAll(file, bytes) && ::fsync(file) == 0 && ::fstat(file, &after) == 0;
    if (whole && after.st_size != oldSize + bytes.size()) {
        errno = EIO;
        whole = false;
    }
    const int code = errno;
    if (!whole) {
        // Cutting back frees blocks and never needs any.
        if (::ftruncate(file, oldSize) == 0)
            ::fsync(file);
    }
    ::close(file);
    return whole ? Failure() : Failure::fromSystem(code);
}

} // namespace purgely
