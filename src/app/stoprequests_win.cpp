#include "app/stoprequests.h"

namespace purgely {

// Windows has no stop signals; a session's end reaches the windows through
// the window system instead.
StopRequests::StopRequests(WindowRegistry &windows, QObject *parent)
    : QObject(parent), m_windows(windows)
{
}

StopRequests::~StopRequests() = default;

void StopRequests::listen() {}

void StopRequests::takeRequest()
{
    m_stopPending = true;
    closeWindows();
}

} // namespace purgely
