/*
 * Fills the window registry on construction and loads the first window on start.
 */
#include "app/program.h"

#include "app/windowcatalog.h"
#include "startup/startupwindow.h"

namespace purgely {

Program::Program()
{
    registerWindows(m_context);
}

void Program::start()
{
    m_windows.window(QString::fromLatin1(StartUpWindow::Name));
}

} // namespace purgely
