/*
 * Sets up write-failure reports and the window catalogue on construction, before start() asks the
 * registry for the first window.
 */
#include "startup/program.h"

#include "startup/settingswarning.h"
#include "startup/startupwindow.h"
#include "startup/windowcatalog.h"

namespace purgely {

Program::Program()
{
    reportFailedWrites(m_settings, m_messages);
    registerWindows(m_context);
}

void Program::start()
{
    m_windows.window(QString::fromLatin1(StartUpWindow::Name));
}

} // namespace purgely
