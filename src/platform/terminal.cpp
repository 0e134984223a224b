#include "platform/terminal.h"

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
    const bool hidden = ::tcgetattr(tty, &before) == 0;
    if (hidden) {
        termios quiet = before;
        quiet.c_lflag &= tcflag_t(~ECHO);
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    std::optional<QString> line = lineFrom(stream);
    if (hidden)
        ::tcsetattr(tty, TCSAFLUSH, &before);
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
