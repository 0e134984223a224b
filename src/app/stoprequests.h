#pragma once

#include <QObject>

namespace purgely {

class WindowRegistry;

// Ends the program as closing its main window does when it is asked to stop
// from outside: the session ends (SIGHUP, SIGTERM at logout), `kill`, or
// Ctrl+C in a terminal (SIGINT). The signal only makes a note; the windows
// close later, in the event loop, through the same unload order as the main
// window's close box, so the finder saves its criteria as it does then.
// Before the main window was shown (at the password prompt) the open windows
// close, which ends the program as the prompt's close box does.
//
// A message box open at that moment is closed first, as its close box would
// (so a question is answered No), and the windows close once its handler has
// returned. On Windows, where these signals do not exist, it does nothing.
class StopRequests : public QObject
{
    Q_OBJECT
public:
    // One at a time: the signals have one handler per process.
    explicit StopRequests(WindowRegistry &windows, QObject *parent = nullptr);
    ~StopRequests() override;

    // Signals caught before this are acted on now; until then they wait
    // (the start-up sequence runs outside the event loop and is not cut).
    // Once one is taken, a second signal ends the program at once, as it
    // would have without this.
    void listen();

private:
    void takeRequest();
    void closeWindows();

    WindowRegistry &m_windows;
    QObject *m_notifier = nullptr;
    bool m_stopPending = false;
};

} // namespace purgely
