#include "platform/terminal.h"

#include <csignal>
#include <cstdio>
#include <string>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>
#endif

namespace purgely {

namespace {

// One line from a stream, without its end; nothing at the end of input.
std::optional<QString> lineFrom(std::FILE *stream)
{
    std::string line;
    int c = 0;
    while ((c = std::fgetc(stream)) != EOF && c != '\n')
        line.push_back(char(c));
    if (c == EOF && line.empty())
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
}

#ifdef Q_OS_UNIX
// While a password is typed, the terminal's settings as they were before, so
// that a signal that ends the program (Ctrl+C at the prompt) gives the user
// back a terminal that shows what is typed.
int g_hiddenTty = -1;
termios g_shownSettings{};
const int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

extern "C" void restoreEchoAndEnd(int signal)
{
    if (g_hiddenTty >= 0)
        ::tcsetattr(g_hiddenTty, TCSAFLUSH, &g_shownSettings);
    // As if the program had not caught it: it ends (or stops) as it would have.
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Restores the terminal on every way out, for as long as it lives.
class HiddenEcho
{
public:
    HiddenEcho(int tty, const termios &before)
    {
        g_shownSettings = before;
        g_hiddenTty = tty;
        struct sigaction action
        {
        };
        action.sa_handler = restoreEchoAndEnd;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
            ::sigaction(kEndingSignals[i], &action, &m_before[i]);
        termios quiet = before;
        quiet.c_lflag &= tcflag_t(~ECHO);
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    ~HiddenEcho()
    {
        ::tcsetattr(g_hiddenTty, TCSAFLUSH, &g_shownSettings);
        for (std::size_t i = 0; i < std::size(kEndingSignals); ++i)
            ::sigaction(kEndingSignals[i], &m_before[i], nullptr);
        g_hiddenTty = -1;
    }
    HiddenEcho(const HiddenEcho &) = delete;
    HiddenEcho &operator=(const HiddenEcho &) = delete;

private:
    struct sigaction m_before[std::size(kEndingSignals)] = {};
};
#endif

} // namespace

std::optional<QString> readHiddenLine(const QString &prompt)
{
#ifdef Q_OS_UNIX
    // The terminal itself, not standard input: a password is never taken
    // from a pipe unasked.
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0)
        return std::nullopt;
    std::FILE *stream = ::fdopen(tty, "r+");
    if (!stream) {
        ::close(tty);
        return std::nullopt;
    }
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    termios before{};
    std::optional<QString> line;
    if (::tcgetattr(tty, &before) == 0) {
        const HiddenEcho hidden(tty, before);
        line = lineFrom(stream);
    } else {
        line = lineFrom(stream);
    }
    std::fclose(stream);
    return line;
#else
    Q_UNUSED(prompt);
    return std::nullopt;
#endif
}

std::optional<QString> readInputLine()
{
    return lineFrom(stdin);
}

} // namespace purgely
