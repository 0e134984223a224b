#include "app/program.h"

#include "app/settingswarning.h"
#include "app/windowcatalog.h"
#include "startup/startupwindow.h"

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
