#pragma once

#include <QFile>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

namespace purgely::test {

// Counts what happens to a file from now on, as the kernel reports it: how a
// test sees that a pipe or a device was never opened (rather than that an
// open happened to be refused afterwards), or how often a file was written.
// A link is followed to what it names. The kernel queues events as they
// happen, so counting waits for nothing.
class FileEvents
{
public:
    // mask: the IN_ events that count. For a folder, name limits them to
    // events about that entry.
    FileEvents(const QString &path, uint32_t mask, const QString &name = {})
        : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), m_mask(mask), m_name(name.toUtf8())
    {
        if (m_fd >= 0 && ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), mask) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FileEvents()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileEvents(const FileEvents &) = delete;
    FileEvents &operator=(const FileEvents &) = delete;

    bool isWatching() const { return m_fd >= 0; }
    int count()
    {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got = 0; m_fd >= 0 && (got = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                const QByteArray name = event->len ? QByteArray(event->name) : QByteArray();
                if ((event->mask & m_mask) && (m_name.isEmpty() || name == m_name))
                    ++m_count;
                at += ssize_t(sizeof(inotify_event)) + event->len;
            }
        }
        return m_count;
    }

private:
    int m_fd;
    uint32_t m_mask;
    QByteArray m_name;
    int m_count = 0;
};

} // namespace purgely::test
