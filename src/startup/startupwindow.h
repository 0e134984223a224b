#pragma once

#include "app/windownames.h"
#include "platform/appwindow.h"

#include <QPixmap>

namespace purgely {

struct AppContext;

// The splash window. Its load step is the program's start-up sequence: it
// shows the splash unless it is disabled, holds it for two busy counts, opens
// the entry window and unloads itself.
class StartUpWindow : public AppWindow
{
    Q_OBJECT
public:
    static constexpr const char *Name = WindowName::StartUp;

    explicit StartUpWindow(AppContext &context);

protected:
    void loadWindow() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showSplash();

    AppContext &m_context;
    QPixmap m_picture;
};

// The busy count that holds the splash on screen: every step is performed,
// so the time it takes follows the machine's speed.
void busyCount(int limit);

} // namespace purgely
