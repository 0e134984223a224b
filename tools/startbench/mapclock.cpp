// Times how long a program takes from its start until its first window with a
// given title is mapped on the X display, then how much memory it holds once
// it has settled, and ends it.
//
//   mapclock TITLE SETTLE_MS -- PROGRAM [ARGUMENTS...]
//
// Prints "SECONDS RSS_KB CPU_SECONDS" on success, the last being the processor
// time all of the program's threads had used when the window was mapped (wall
// time alone says little on a machine shared with other work); exit status 1 when no such window
// came within 30 s, 2 on a usage or display error.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

// The title as the toolkit sets it for window managers, in UTF-8.
bool hasTitle(Display *display, Window window, const std::string &title)
{
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *value = nullptr;
    if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &value) != Success ||
        !value)
        return false;
    const bool same = title == std::string(reinterpret_cast<const char *>(value), count);
    XFree(value);
    return same;
}

long residentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// Nanoseconds on a processor, summed over the threads alive now.
long long processorNs(pid_t pid)
{
    long long total = 0;
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto &task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        long long onCpu = 0;
        if (schedstat >> onCpu)
            total += onCpu;
    }
    return total;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 5 || std::strcmp(argv[3], "--") != 0) {
        std::fputs("usage: mapclock TITLE SETTLE_MS -- PROGRAM [ARGUMENTS...]\n", stderr);
        return 2;
    }
    const std::string title = argv[1];
    const long settleMs = std::strtol(argv[2], nullptr, 10);
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return 2;
    XSetErrorHandler(ignoreErrors);
    // Without a window manager every top-level window is a child of the root.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[4], argv + 4);
        _exit(127);
    }

    bool mapped = false;
    const Clock::time_point deadline = start + std::chrono::seconds(30);
    Clock::time_point mappedAt;
    long long cpuNs = 0;
    while (!mapped && Clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && hasTitle(display, event.xmap.window, title)) {
                mappedAt = Clock::now();
                cpuNs = processorNs(child);
                mapped = true;
                break;
            }
        }
        if (!mapped)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }

    long rss = -1;
    if (mapped) {
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
        rss = residentKb(child);
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);
    if (!mapped)
        return 1;
    std::printf("%.4f %ld %.4f\n", std::chrono::duration<double>(mappedAt - start).count(), rss,
                double(cpuNs) / 1e9);
    return 0;
}
