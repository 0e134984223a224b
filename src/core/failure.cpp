#include "core/failure.h"

#include <cerrno>

namespace purgely {

namespace {

#ifndef Q_OS_WIN
// The errors that reach the user from the file system and from starting a
// program, marked for translation in the C library's own English words, so
// that a reason reads the same with or without a translation installed.
struct SystemReason
{
    int code;
    const char *text;
};

constexpr SystemReason kSystemReasons[] = {
    {EPERM, QT_TRANSLATE_NOOP("Failure", "Operation not permitted")},
    {ENOENT, QT_TRANSLATE_NOOP("Failure", "No such file or directory")},
    {EIO, QT_TRANSLATE_NOOP("Failure", "Input/output error")},
    {EBADF, QT_TRANSLATE_NOOP("Failure", "Bad file descriptor")},
    {EACCES, QT_TRANSLATE_NOOP("Failure", "Permission denied")},
    {EBUSY, QT_TRANSLATE_NOOP("Failure", "Device or resource busy")},
    {ENOTDIR, QT_TRANSLATE_NOOP("Failure", "Not a directory")},
    {EISDIR, QT_TRANSLATE_NOOP("Failure", "Is a directory")},
    {EINVAL, QT_TRANSLATE_NOOP("Failure", "Invalid argument")},
    {EMFILE, QT_TRANSLATE_NOOP("Failure", "Too many open files")},
    {ENOSPC, QT_TRANSLATE_NOOP("Failure", "No space left on device")},
    {EROFS, QT_TRANSLATE_NOOP("Failure", "Read-only file system")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("Failure", "File name too long")},
    {ELOOP, QT_TRANSLATE_NOOP("Failure", "Too many levels of symbolic links")},
};
#endif

} // namespace

Failure::Failure(const QString &reason)
    : m_reason(reason.isEmpty() ? tr("the reason is not known") : reason)
{
}

Failure Failure::fromSystem(int code)
{
#ifndef Q_OS_WIN
    for (const SystemReason &known : kSystemReasons) {
        if (known.code != code)
            continue;
        const QString translated = tr(known.text);
        if (translated != QLatin1String(known.text))
            return Failure(translated);
        break;
    }
#endif
    return Failure(qt_error_string(code));
}

} // namespace purgely
