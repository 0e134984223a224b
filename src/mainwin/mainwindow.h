#pragma once

#include "platform/appwindow.h"
#include "startup/windownames.h"

namespace purgely {

struct AppContext;

class MainWindow : public AppWindow
{
    Q_OBJECT
public:
    static constexpr const char *Name = WindowName::Main;

    explicit MainWindow(AppContext &context);

protected:
    void loadWindow() override;
    void unloadWindow() override;

private:
    AppContext &m_context;
};

} // namespace purgely
