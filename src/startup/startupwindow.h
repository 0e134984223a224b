#pragma once

#include "framework/appwindow.h"
#include "framework/windownames.h"

#include <QPixmap>

#include <chrono>

namespace purgely {

struct AppContext;

// The time a busy count goes by: a steady clock and a way to sleep. Tests give
// one of their own.
class HoldClock
{
public:
    virtual ~HoldClock() = default;
    virtual std::chrono::nanoseconds now() = 0;
    virtual void sleepFor(std::chrono::nanoseconds span) = 0;
};

HoldClock &systemHoldClock();

// How long the two busy counts hold the splash at the least: the counts alone
// end in a millisecond on today's machines, and the splash would only flicker.
struct SplashHolds
{
    std::chrono::milliseconds first{600};
    std::chrono::milliseconds second{300};
    HoldClock *clock = nullptr; // the system's when none is given
};

// The splash window. Its load step is the program's start-up sequence: it
// shows the splash unless it is disabled, holds it for two busy counts, opens
// the entry window and unloads itself.
class StartUpWindow : public AppWindow
{
    Q_OBJECT
public:
    static constexpr const char *Name = WindowName::StartUp;

    // Tests that do not look at the splash's time give zero holds.
    explicit StartUpWindow(AppContext &context, SplashHolds holds = {});

protected:
    void loadWindow() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showSplash();
    // Waits (handling no input) until the window server shows the window,
    // then draws it, so that it is really on screen during a count.
    static void drawOnScreen(QWidget *window);

    AppContext &m_context;
    SplashHolds m_holds;
    QPixmap m_picture;
};

// The busy count that holds the splash on screen: every step is performed,
// so the time it takes follows the machine's speed. When it ends before the
// minimum it sleeps the rest: no timer, no event handled, no processor burnt.
void busyCount(int limit, std::chrono::nanoseconds minimum = {},
               HoldClock &clock = systemHoldClock());

} // namespace purgely
