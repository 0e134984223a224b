#include "app/stoprequests.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace purgely {

namespace {

constexpr std::array kStopSignals{SIGTERM, SIGINT, SIGHUP};

// The self-pipe: the handler writes a byte, the event loop reads it.
int g_pipe[2] = {-1, -1};

extern "C" void noteStopSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds a request; nothing is lost by dropping this.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

void restoreDefaults()
{
    struct sigaction action
    {
    };
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : kStopSignals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace

StopRequests::StopRequests(WindowRegistry &windows, QObject *parent)
    : QObject(parent), m_windows(windows)
{
    Q_ASSERT(g_pipe[0] < 0);
    if (::pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        qWarning("Stop signals are not handled: no pipe for them");
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    struct sigaction action
    {
    };
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kStopSignals)
        ::sigaction(signal, &action, nullptr);
}

StopRequests::~StopRequests()
{
    if (g_pipe[0] < 0)
        return;
    restoreDefaults();
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void StopRequests::listen()
{
    if (g_pipe[0] < 0 || m_notifier)
        return;
    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &StopRequests::takeRequest);
    m_notifier = notifier;
    // A signal that came before is in the pipe already; the notifier tells of
    // it on the event loop's next round.
}

void StopRequests::takeRequest()
{
    char bytes[64];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    if (m_stopPending)
        return;
    m_stopPending = true;
    // Asked again while this one is still waiting (a hung handler, a box
    // that will not close): the signal does what it always does.
    restoreDefaults();
    closeWindows();
}

} // namespace purgely
