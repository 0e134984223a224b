// Finds and closes top-level windows on an X display by their title, as a
// window manager does, for the tests that drive the real program.
//
//   xwin wait-title TITLE TIMEOUT_MS   waits until a mapped window has the
//                                      title; prints its id
//   xwin wait-gone TITLE TIMEOUT_MS    waits until no mapped window has it
//   xwin close TITLE                   sends WM_DELETE_WINDOW, as a close box
//                                      does, to every mapped window with it
//   xwin selection NAME TIMEOUT_MS     prints the text of a selection, PRIMARY
//                                      (what is selected with the mouse) or
//                                      CLIPBOARD (what was copied)
//
// Exit status 0 on success, 1 on a timeout or when no window matched, 2 on a
// usage or display error.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// A window may go away between listing it and asking about it.
int ignoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

std::string netWmName(Display *display, Window window)
{
    const Atom property = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    std::string name;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        if (type == utf8 && format == 8)
            name.assign(reinterpret_cast<const char *>(data), count);
        XFree(data);
    }
    return name;
}

std::string wmName(Display *display, Window window)
{
    XTextProperty text{};
    std::string name;
    if (!XGetWMName(display, window, &text) || !text.value)
        return name;
    char **list = nullptr;
    int count = 0;
    if (Xutf8TextPropertyToTextList(display, &text, &list, &count) >= Success && list) {
        if (count > 0 && list[0])
            name = list[0];
        XFreeStringList(list);
    }
    XFree(text.value);
    return name;
}

bool isMapped(Display *display, Window window)
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

void collect(Display *display, Window parent, const std::string &title, std::vector<Window> &found)
{
    Window root = 0;
    Window up = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i) {
        const Window child = children[i];
        std::string name = netWmName(display, child);
        if (name.empty())
            name = wmName(display, child);
        if (name == title && isMapped(display, child))
            found.push_back(child);
        // A window manager, when there is one, puts clients inside frames.
        collect(display, child, title, found);
    }
    if (children)
        XFree(children);
}

std::vector<Window> windowsTitled(Display *display, const std::string &title)
{
    std::vector<Window> found;
    XGrabServer(display);
    collect(display, DefaultRootWindow(display), title, found);
    XUngrabServer(display);
    XSync(display, False);
    return found;
}

bool waitFor(Display *display, const std::string &title, long timeoutMs, bool present)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const std::vector<Window> found = windowsTitled(display, title);
        if (found.empty() != present) {
            if (present)
                std::printf("0x%lx\n", found.front());
            return true;
        }
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

int closeWindows(Display *display, const std::string &title)
{
    const std::vector<Window> found = windowsTitled(display, title);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    for (const Window window : found) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(deleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
    }
    XSync(display, False);
    return found.empty() ? 1 : 0;
}

// Asks the selection's owner for its text as UTF-8 and prints it.
int printSelection(Display *display, const std::string &name, long timeoutMs)
{
    const Atom selection = XInternAtom(display, name.c_str(), False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom target = XInternAtom(display, "XWIN_SELECTION", False);
    const Window requestor =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XConvertSelection(display, selection, utf8, target, requestor, CurrentTime);
    XFlush(display);

    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 1;
    for (bool answered = false; !answered && Clock::now() < deadline;) {
        while (!answered && XPending(display)) {
            XEvent event{};
            XNextEvent(display, &event);
            if (event.type != SelectionNotify)
                continue;
            answered = true;
            if (event.xselection.property == None)
                break; // nobody owns the selection, or it has no text
            Atom type = None;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char *data = nullptr;
            if (XGetWindowProperty(display, requestor, target, 0, 1 << 24, True, AnyPropertyType,
                                   &type, &format, &count, &after, &data) == Success &&
                data) {
                if (format == 8) {
                    std::fwrite(data, 1, count, stdout);
                    status = 0;
                }
                XFree(data);
            }
        }
        if (!answered)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XDestroyWindow(display, requestor);
    return status;
}

int usage()
{
    std::fputs("usage: xwin wait-title TITLE TIMEOUT_MS | wait-gone TITLE TIMEOUT_MS | "
               "close TITLE | selection PRIMARY|CLIPBOARD TIMEOUT_MS\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3)
        return usage();
    const std::string command = argv[1];
    const std::string title = argv[2];
    const bool waiting = command == "wait-title" || command == "wait-gone";
    const bool selection = command == "selection";
    if (((waiting || selection) && argc != 4) || (command == "close" && argc != 3) ||
        (!waiting && !selection && command != "close"))
        return usage();

    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "xwin: cannot open display %s\n", XDisplayName(nullptr));
        return 2;
    }
    XSetErrorHandler(ignoreErrors);

    int status = 0;
    if (waiting) {
        const long timeoutMs = std::strtol(argv[3], nullptr, 10);
        status = waitFor(display, title, timeoutMs, command == "wait-title") ? 0 : 1;
    } else if (selection) {
        status = printSelection(display, title, std::strtol(argv[3], nullptr, 10));
    } else {
        status = closeWindows(display, title);
    }
    XCloseDisplay(display);
    return status;
}
